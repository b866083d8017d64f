# The built program driven as a person would, each test case a CTest entry of its own, so they
# run side by side: on a virtual X screen of its own (xvfb-run) without a window manager
# (ProgramOnScreen.*), the same with openbox managing the windows (ProgramUnderWindowManager.*),
# and on Qt's offscreen platform for the case that needs no clicks (ProgramOffscreen.*).
tessaro_test_executable(test_startup_ProgramOnScreen tessaro_startup ${CMAKE_CURRENT_LIST_DIR}/ProgramOnScreenRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XClick.cpp)
find_package(X11 REQUIRED)
target_link_libraries(test_startup_ProgramOnScreen PRIVATE demo_service_lib X11::X11 X11::Xtst)
add_dependencies(test_startup_ProgramOnScreen Tessaro)
set(program_cases TheAutomaticLoginHandsOverToADisplayThatLivesOn CloseEndsTheIdleProgramAtOnce
    CloseEndsTheProgramDuringTheChimeAndDuringTheSpeech TheThirdFailedLoginEndsTheProgram SettingsRoundTripsKeepTheProgramAlive
    ADoubleClickOnTheSettingsButtonLeavesTheSettingsWindowOpen SpeechComesBackAfterTheSpeechServiceEnded)
# Each entry looks for a free X server number from a start of its own: xvfb-run -a alone lets two
# entries that start together take the same number, and the second then loses its screen when the
# first one's server ends.
set(server_number 200)
foreach(screen x openbox)
  set(cases ${program_cases})
  if(screen STREQUAL "x")
    set(prefix ProgramOnScreen)
  else()
    set(prefix ProgramUnderWindowManager)
    list(APPEND cases TheWindowManagersCloseEndsOrKeepsTheProgramAsEachWindowsOwnCloseDoes
         QuickSettingsRoundTripsDuringAnnouncementsLeaveNothingBehind)
  endif()
  foreach(case ${cases})
    add_test(NAME ${prefix}.${case}
      COMMAND xvfb-run -n ${server_number} -a -s "-screen 0 2048x1152x24" $<TARGET_FILE:test_startup_ProgramOnScreen>
              --gtest_filter=ProgramOnScreen.${case})
    math(EXPR server_number "${server_number} + 10")
    set_tests_properties(${prefix}.${case} PROPERTIES
      ENVIRONMENT "TESSARO_BIN_DIR=${TESSARO_BIN_DIR};TESSARO_SCREEN=${screen}" TIMEOUT 300)
  endforeach()
endforeach()
add_test(NAME ProgramOffscreen.TheAutomaticLoginHandsOverToADisplayThatLivesOn
  COMMAND $<TARGET_FILE:test_startup_ProgramOnScreen> --gtest_filter=ProgramOnScreen.TheAutomaticLoginHandsOverToADisplayThatLivesOn)
set_tests_properties(ProgramOffscreen.TheAutomaticLoginHandsOverToADisplayThatLivesOn PROPERTIES
  ENVIRONMENT "TESSARO_BIN_DIR=${TESSARO_BIN_DIR};TESSARO_SCREEN=offscreen" TIMEOUT 300)
