#pragma once
// The program's start: Main runs once before any window exists and hands over to the login
// window; from then on the program runs on window events and timers.
#include <QString>
#include <functional>

// Start-up in order: command line, single-copy check, window units, separator, folders, version,
// banner, placement keys, sibling restart, log retention, login window. A failing step writes
// the error-log line of StartUp->Main; outside test mode Main is then left at once.
void Main();

// Reads the command line into gProgTest ("-progtest") and gDeveloperMode ("-developermode"):
// the text after the program's path split at every single blank, each word compared without
// regard to case; other words are ignored.
void Main_Command_Argument_취득();

// The command-line text after the program's own path: the arguments joined by single blanks.
QString CommandLineText();
// Tests give the text; an empty function reads the real command line again.
void SetCommandLineSource(std::function<QString()> source);

// The login window provides the opener: it sets frmLogin's FirstActivate and shows the window
// modeless. Without an opener start-up shows nothing.
void SetLoginWindowOpener(std::function<void()> opener);

// "1.0.0.0 #19": major.minor.0.revision and the build mark.
QString VersionText();

// The message of a refused second copy.
inline const char* const kAlreadyRunningMessage = "이미 실행중이어서 종료합니다!";
// The reception program's executable name, under which start-up restarts the call display.
inline const char* const kReceptionProgramName = "Dorvask";
inline const char* const kCallDisplayProgramName = "Tessaro";
