/*
 * Implements the shared test helpers and the ProgramFixture around each test. SetUp resets the
 * shared state, points the program folder at the fixture's temporary folder, clears the clock, and
 * sends message boxes and the program's end into boxes and endCount. TearDown undoes each of these
 * and resets the state again. The log readers name today's log from the CurrentClock date, so they
 * follow whatever clock the test set.
 */
#include "TestKit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStyleHints>
#include <QThread>

#include "state/ProgramState.h"
#include "text/AnsiText.h"
#include "platform/EventDelivery.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramFolder.h"

QString BuildBinDir() {
  // An empty variable counts as unset.
  const QString bin = qEnvironmentVariable("TESSARO_BIN_DIR");
  return bin.isEmpty() ? QCoreApplication::applicationDirPath() + "/../bin" : bin;
}

bool PollFor(int capMs, const std::function<bool()>& cond) {
  QElapsedTimer wall;
  wall.start();
  while (!cond()) {
    // The cap is checked only after cond fails, so cond is asked at least once even with capMs 0,
    // and the wait can overrun capMs by up to one 20 ms sleep.
    if (wall.elapsed() >= capMs) return false;
    QThread::msleep(20);
  }
  return true;
}

bool StillRunning(QProcess* p) {
  // A zero timeout lets QProcess notice a child that has ended, without blocking.
  if (p->state() == QProcess::Running) p->waitForFinished(0);
  return p->state() == QProcess::Running;
}

void RunPendingDeletions() {
  QCoreApplication::sendPostedEvents();
  // A plain sendPostedEvents skips deferred deletes, so they are sent separately before the
  // program's own waiting deletions.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  DeleteWaitingObjectsIfIdle();
}

void ProgramFixture::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  ResetProgramState();
  SetProgramFolder(dir_.path());
  SetExecutableBaseName(QStringLiteral("Tessaro"));
  SetClock(nullptr);
  // A test clicks a window's controls as soon as the window shows, where a person's click comes
  // later: with no double-click interval, no such click counts as the second of a double click.
  QGuiApplication::styleHints()->setMouseDoubleClickInterval(0);
  SetMessageHandler([this](const QString& text, MsgIcon icon) { boxes.push_back({text, icon}); });
  SetEndProgramHandler([this] { ++endCount; });
}

void ProgramFixture::TearDown() {
  QGuiApplication::styleHints()->setMouseDoubleClickInterval(-1);  // the platform's own again
  SetMessageHandler({});
  SetEndProgramHandler({});
  SetClock(nullptr);
  SetProgramFolder(QString());
  SetExecutableBaseName(QString());
  ResetProgramState();
}

void ProgramFixture::signInToTestShop() {
  gBaseURL = QStringLiteral("http://shop.test");
  gLoginID = QStringLiteral("shop");
  gLoginPW = QStringLiteral("1234");
  gTwipsPerPixelX = gTwipsPerPixelY = 15;
  gLeftC = 0;
  gSkinPath = BuildBinDir() + "/skin";
  gSoundPath = pathOf("sound");
}

QByteArray ProgramFixture::readFile(const QString& name) const {
  QFile f(pathOf(name));
  // A missing or unreadable file reads as empty.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void ProgramFixture::writeFile(const QString& name, const QByteArray& bytes) const {
  QFile f(pathOf(name));
  // A failed open ends only writeFile, and the test goes on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QStringList ProgramFixture::logLines(const QString& suffix) const {
  // With a FakeClock left at its default time and no suffix, this names 261214.log.
  const QString name = CurrentClock().now().toString(QStringLiteral("yyMMdd")) + suffix + QStringLiteral(".log");
  QStringList lines = FromAnsi(readFile(name)).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines;
}

QStringList ProgramFixture::logMessagesSince(qsizetype from) const {
  QStringList messages;
  // A line without ']' is kept whole, since indexOf gives -1 and mid(0) is the entire line.
  for (const QString& line : logLines().mid(from)) messages << line.mid(line.indexOf(QLatin1Char(']')) + 1);
  return messages;
}
