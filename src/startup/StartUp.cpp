/*
 * Runs start-up as a chain of numbered steps under one ErrorHandler, filling the shared program
 * state before any window opens. The command line, screen units, folders and placement keys come
 * first. The sibling restart and log retention follow, and the login opener installed through
 * SetLoginWindowOpener runs last.
 */
#include "startup/StartUp.h"

#include <QCoreApplication>
#include <QStringList>

#include "state/ProgramState.h"
#include "platform/SingleCopy.h"
#include "startup/WindowUnits.h"
#include "text/Conversions.h"
#include "log/ErrorHandler.h"
#include "config/Configuration.h"
#include "log/Log.h"
#include "log/LogRetention.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramFolder.h"
#include "sibling/SiblingRestart.h"

namespace {
// Empty until a test installs a source; then CommandLineText returns its text instead of the real
// arguments.
std::function<QString()> gCommandLineSource;
std::function<void()> gLoginOpener;

constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 0;
}  // namespace

QString CommandLineText() {
  if (gCommandLineSource) return gCommandLineSource();
  // Drops the program path: the arguments "/opt/app", "-progtest", "x" give "-progtest x".
  return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

void SetCommandLineSource(std::function<QString()> source) { gCommandLineSource = std::move(source); }
void SetLoginWindowOpener(std::function<void()> opener) { gLoginOpener = std::move(opener); }

QString VersionText() {
  return QStringLiteral("%1.%2.0.%3 #19").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

void Main_Command_Argument_취득() {
  ErrorHandler handler(QStringLiteral("StartUp"), QStringLiteral("Main_Command_Argument_취득"), QString(),
                       QStringLiteral("E)"));
  QString text;
  // Outside test mode a failing read returns; in test mode the text stays empty and no word is
  // seen.
  if (!handler.run(10, [&] { text = CommandLineText(); })) return;
  // Split at every single blank: two blanks give an empty word; an empty line gives none.
  const QStringList words = text.isEmpty() ? QStringList() : text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
  for (const QString& word : words) {
    const bool goOn = handler.run(20, [&] {
      const QString lower = word.toLower();
      // Lowered first, so "-ProgTest" also sets the flag; -1 is the state's true.
      if (lower == QLatin1String("-progtest"))
        gProgTest = -1;
      else if (lower == QLatin1String("-developermode"))
        gDeveloperMode = -1;
    });
    if (!goOn) return;
  }
}

void Main() {
  ErrorHandler handler(QStringLiteral("StartUp"), QStringLiteral("Main"));
  // Each statement runs under the handler; outside test mode the first failure leaves Main.
  const auto step = [&handler](int32_t line, const std::function<void()>& statement) { return handler.run(line, statement); };

  if (!step(10, [] { Main_Command_Argument_취득(); })) return;

  bool refused = false;
  if (!step(20, [&] { refused = AnotherCopyRunning(); })) return;
  // A second copy shows the message, logs it and ends the program without running any later step.
  if (refused) {
    const QString text = QString::fromUtf8(kAlreadyRunningMessage);
    ShowMessage(text, MsgIcon::Critical);
    WriteLog(text);
    EndProgramNow();
    return;
  }

  // Each factor is its own statement: a screen that cannot be read leaves it at 0 in test mode.
  if (!step(30, [] { gTwipsPerPixelX = TwipsPerPixel(CurrentScreenDpi().x); })) return;
  if (!step(31, [] { gTwipsPerPixelY = TwipsPerPixel(CurrentScreenDpi().y); })) return;
  if (!step(40, [] { gSep = QStringLiteral("◈"); })) return;
  if (!step(50, [] { gSkinPath = PathIn(ProgramFolder(), QStringLiteral("skin")); })) return;
  if (!step(51, [] { gSoundPath = PathIn(ProgramFolder(), QStringLiteral("sound")); })) return;
  if (!step(60, [] { gVersion = VersionText(); })) return;
  if (!step(70, [] { WriteLog(QString(40, QLatin1Char('='))); })) return;
  if (!step(71, [] { WriteLog(QStringLiteral("Version: ") + gVersion); })) return;

  // Only a setting that reads as 1 turns dual-monitor mode on (-1); every other value leaves it 0.
  if (!step(80, [] { gUseDualMonitor = ToLong(ReadSetting(cfg::UseDualMonitor)) == 1 ? -1 : 0; })) return;
  if (!step(81, [] {
        const QString leftC = ReadSetting(cfg::LeftC);
        // Only LeftC has a default: an empty setting gives 1024 instead of being converted.
        gLeftC = leftC.isEmpty() ? 1024 : ToLong(leftC);
      }))
    return;
  if (!step(82, [] { gTopC = ToLong(ReadSetting(cfg::TopC)); })) return;
  if (!step(83, [] { gLeftO = ToLong(ReadSetting(cfg::LeftO)); })) return;
  if (!step(84, [] { gTopO = ToLong(ReadSetting(cfg::TopO)); })) return;

  // Needs gUseDualMonitor from step 80, since RestartSibling does nothing while it is 0.
  if (!step(90, [] { RestartSibling(kReceptionProgramName, kCallDisplayProgramName); })) return;

  // Every pattern runs as step 100, so the error-log line names 100 whichever pattern failed.
  for (const QString& pattern : LogRetentionPatterns())
    if (!step(100, [&] { 로그_파일_삭제(pattern); })) return;

  // The result of the last step is not checked, since nothing follows it.
  step(110, [] {
    if (gLoginOpener) gLoginOpener();
  });
}
