#pragma once
// Small fixtures shared by the tests: a temporary program folder, a settable clock, and a
// recorder for message boxes and the program's end.
#include <QByteArray>
#include <QDateTime>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <ostream>

#include "platform/Clock.h"
#include "platform/MessageBox.h"

// The build's bin/ folder (program, skin/, sound/): TESSARO_BIN_DIR, which CTest sets, or the
// folder beside the test executables.
QString BuildBinDir();

// Asks cond every 20 ms, up to capMs, without running events; true once it holds. For waits on
// other processes and threads.
bool PollFor(int capMs, const std::function<bool()>& cond);

// Whether p still runs. QProcess learns of an end only when asked, and no event loop runs
// during PollFor.
bool StillRunning(QProcess* p);

// Runs what the event loop would run next, the deletion of unloaded windows included, which
// happens only when no event delivery is under way (platform/EventDelivery.h): called from
// inside a handler, it deletes no window.
void RunPendingDeletions();

// Failure messages show texts as text, not as arrays of code units.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class FakeClock final : public Clock {
 public:
  uint32_t tickValue = 1000;
  QDateTime time = QDateTime(QDate(2026, 12, 14), QTime(9, 30, 15, 42));
  uint32_t tick() override { return tickValue; }
  QDateTime now() override { return time; }
};

// Every test case starts from a clean program: its own empty program folder, the shared state
// reset, message boxes and the program's end recorded instead of shown or done, and no
// double-click interval (a test's click right after a window shows is a person's later click).
class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The shared state of a program signed in to the test shop, as a call display reads it: the
  // service's address, the account, the window units, the display at the screen's left edge, the
  // built skin pictures and a sound folder inside the program folder.
  void signInToTestShop();

  QString folder() const { return dir_.path(); }
  QString pathOf(const QString& name) const { return dir_.path() + "/" + name; }
  QByteArray readFile(const QString& name) const;
  void writeFile(const QString& name, const QByteArray& bytes) const;
  // The lines of today's log of this suffix, split at CR LF, without the final empty piece.
  QStringList logLines(const QString& suffix = QString()) const;
  // Today's main log from its line `from` on, each line without its time stamp.
  QStringList logMessagesSince(qsizetype from) const;

  struct Box {
    QString text;
    MsgIcon icon;
  };
  std::vector<Box> boxes;
  int endCount = 0;

 private:
  QTemporaryDir dir_;
};
