# The main road end to end on a real X screen: registered by hand, to run under xvfb-run, its
# server numbers starting at 120, away from the other entries that start one.
tessaro_test_executable(test_display_EndToEnd tessaro_startup ${CMAKE_CURRENT_LIST_DIR}/EndToEndRun.cpp)
target_link_libraries(test_display_EndToEnd PRIVATE demo_service_lib)
add_test(NAME EndToEnd.SignInThenACallAppearsIsAnnouncedAcknowledgedAndBlinks
         COMMAND xvfb-run -n 120 -a -s "-screen 0 2048x1152x24" $<TARGET_FILE:test_display_EndToEnd>)
set_tests_properties(EndToEnd.SignInThenACallAppearsIsAnnouncedAcknowledgedAndBlinks PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=xcb;TESSARO_BIN_DIR=${TESSARO_BIN_DIR};TESSARO_SHOT=${CMAKE_BINARY_DIR}/end-to-end-display.png"
  TIMEOUT 120)
