# The built program on a virtual X screen, driven with real X input: each test case is a CTest
# entry of its own under xvfb-run, so they run side by side on servers of their own.
tessaro_test_executable(test_startup_ProgramOnScreen tessaro_startup ${CMAKE_CURRENT_LIST_DIR}/ProgramOnScreenRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XClick.cpp)
find_package(X11 REQUIRED)
target_link_libraries(test_startup_ProgramOnScreen PRIVATE demo_service_lib X11::X11 X11::Xtst)
add_dependencies(test_startup_ProgramOnScreen Tessaro)
foreach(case CloseEndsTheIdleProgramAtOnce CloseEndsTheProgramDuringTheChimeAndDuringTheSpeech
             TheThirdFailedLoginEndsTheProgram SettingsRoundTripsKeepTheProgramAlive)
  add_test(NAME ProgramOnScreen.${case}
    COMMAND xvfb-run -a -s "-screen 0 2048x1152x24" $<TARGET_FILE:test_startup_ProgramOnScreen> --gtest_filter=ProgramOnScreen.${case})
  set_tests_properties(ProgramOnScreen.${case} PROPERTIES
    ENVIRONMENT "TESSARO_BIN_DIR=${TESSARO_BIN_DIR}" TIMEOUT 300)
endforeach()
