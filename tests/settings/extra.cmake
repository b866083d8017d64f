# The round trip display → settings → display runs on a virtual X screen: a GoogleTest program
# of its own, started under xvfb-run with Qt's X platform. Its screen pictures go to
# build/settings-shots. Its server numbers start at 171, away from the other tests that start one.
add_executable(test_settings_OnScreen ${CMAKE_CURRENT_LIST_DIR}/OnScreenRoundTrip.cpp)
target_link_libraries(test_settings_OnScreen PRIVATE tessaro_settings tessaro_testkit Qt6::Test GTest::gtest GTest::gmock)
set_target_properties(test_settings_OnScreen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
add_test(NAME OnScreen.DisplaySettingsDisplay
  COMMAND xvfb-run -n 171 -a -s "-screen 0 2048x1152x24" env QT_QPA_PLATFORM=xcb $<TARGET_FILE:test_settings_OnScreen>)
set_tests_properties(OnScreen.DisplaySettingsDisplay PROPERTIES
  ENVIRONMENT "TESSARO_BIN_DIR=${TESSARO_BIN_DIR};TESSARO_SHOTS_DIR=${CMAKE_BINARY_DIR}/settings-shots"
  TIMEOUT 120)
