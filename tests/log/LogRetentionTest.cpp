/*
 * Tests 로그_파일_삭제 together with the name matching and sorting it relies on. For each log name
 * pattern, it keeps the 21 files whose names sort last and deletes the rest. Files are ordered by
 * name, not by when they were written. The fixture creates dated logs in shuffled order, so a test
 * cannot pass just because the files were made oldest first. SetLogFileDeleter lets a test make a
 * chosen deletion fail. gProgTest then decides whether that failure ends the run or is passed
 * over, and TearDown resets the deleter so a throwing one never reaches the next test.
 */
#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

#include "TestKit.h"
#include "state/ProgramState.h"
#include "log/ErrorHandler.h"
#include "log/LogRetention.h"

namespace {
class LogRetentionTest : public ProgramFixture {
 protected:
  void TearDown() override {
    SetLogFileDeleter({});
    ProgramFixture::TearDown();
  }
  // Log files of one suffix for the days 1..count of January 2025, created in shuffled order.
  QStringList makeLogs(int count, const QString& suffix = QString()) {
    QStringList names;
    // Each name is "2501", the day as two digits, the suffix and ".log". For example, day 3 with
    // "_WinHttp" gives "250103_WinHttp.log", so name order and day order agree.
    for (int day = 1; day <= count; ++day) names << QStringLiteral("2501%1%2.log").arg(day, 2, 10, QLatin1Char('0')).arg(suffix);
    QStringList shuffled = names;
    // Seeding the generator with the count makes each shuffle repeatable from run to run.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(count));
    for (const QString& n : shuffled) writeFile(n, "x");
    return names;
  }
  // Hidden files are listed too, so a test can see that they stay. Sorting by name lets the result
  // be compared with the sorted name lists.
  QStringList filesLeft() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_F(LogRetentionTest, KeepsTheNewest21OfAPattern) {
  // With 22 matching files only the first-sorted one, 250101.log, is over the limit and goes.
  const QStringList logs = makeLogs(22);
  로그_파일_삭제("??????.log");
  EXPECT_EQ(filesLeft(), logs.mid(1));
  로그_파일_삭제("??????.log");  // 21 left: nothing more goes
  EXPECT_EQ(filesLeft(), logs.mid(1));
  EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(LogRetentionTest, PatternsAreIndependentAndOnlyOrdinaryVisibleFilesCount) {
  // 21 main logs are exactly at the limit, while 25 WinHttp logs are four over. Every pattern is
  // counted on its own, so only the WinHttp ones lose files.
  const QStringList main = makeLogs(21);
  const QStringList http = makeLogs(25, "_WinHttp");
  // Neither a folder, nor a hidden file, nor a link counts or goes, even with an old name.
  ASSERT_TRUE(QDir(folder()).mkdir("240101.log"));
  writeFile(".40101.log", "hidden");
  ASSERT_TRUE(QFile::link(pathOf(main.first()), pathOf("240102.log")));
  for (const QString& pattern : LogRetentionPatterns()) 로그_파일_삭제(pattern);
  // The expected list keeps all 21 main logs, WinHttp days 5 to 25, and the three entries that are
  // not ordinary visible files.
  QStringList expected = main + http.mid(4) + QStringList{".40101.log", "240102.log"};
  expected.sort();
  EXPECT_EQ(filesLeft(), expected);
  EXPECT_TRUE(QFileInfo(pathOf("240101.log")).isDir());
}

TEST_F(LogRetentionTest, NamesWithoutADateCountAmongTheNewest) {
  const QStringList logs = makeLogs(21);
  // Letters sort after digits, so abcdef.log counts as the newest. That makes 22 matching files,
  // which pushes out 250101.log.
  writeFile("abcdef.log", "x");
  로그_파일_삭제("??????.log");
  EXPECT_FALSE(QFile::exists(pathOf(logs.first())));
  EXPECT_TRUE(QFile::exists(pathOf("abcdef.log")));
}

TEST_F(LogRetentionTest, ReadOnlyFilesAreDeletedToo) {
  const QStringList logs = makeLogs(23);
  // Two of the three surplus files are made read-only, and both are still deleted.
  for (const QString& n : logs.mid(0, 2)) QFile::setPermissions(pathOf(n), QFile::ReadOwner);
  로그_파일_삭제("??????.log");
  EXPECT_EQ(filesLeft(), logs.mid(2));
}

TEST_F(LogRetentionTest, AFailedDeletionStopsOutsideTestModeAndIsSkippedInTestMode) {
  for (const int32_t testMode : {0, -1}) {
    SCOPED_TRACE(testMode);
    // Files left by the previous run are removed, so each run starts from exactly 25 of this
    // suffix.
    for (const QString& n : filesLeft().filter("_WinHttp_1")) QFile::remove(pathOf(n));
    gProgTest = testMode;
    // Days 1 to 4 are due. The deleter below fails on day 2, the second file in sort order.
    const QStringList logs = makeLogs(25, "_WinHttp_1");  // the four oldest are due
    SetLogFileDeleter([&](const QString& path) {
      if (path.endsWith(logs.at(1))) throw SystemError(EBUSY);
      QFile::remove(path);
    });
    로그_파일_삭제("??????_WinHttp_1.log");
    // Outside test mode, day 1 goes, then the failure on day 2 ends the run, so days 2 to 25 stay.
    // In test mode, day 2 is passed over and days 3 and 4 still go.
    const QStringList expected = testMode ? QStringList{logs.at(1)} + logs.mid(4) : logs.mid(1);
    EXPECT_EQ(filesLeft().filter("_WinHttp_1"), expected);
  }
  const QStringList lines = logLines();
  ASSERT_EQ(lines.size(), 4);  // one error-log line of two lines per run
  EXPECT_TRUE(lines[0].endsWith("]e)lib_misc->로그_파일_삭제[Erl:=30, Eno:=70]")) << lines[0].toStdString();
  // The message line is the system's text for EBUSY, indented by three spaces.
  EXPECT_EQ(lines[1], "   " + QString::fromLocal8Bit(strerror(EBUSY)));
}

// A "?" stands for exactly one character, and the whole name must match. The comparison ignores
// case, so "LOG" and "winhttp" match their lower-case and mixed-case patterns.
TEST(LogPattern, QuestionMarkIsExactlyOneCharacter) {
  EXPECT_TRUE(MatchesLogPattern("250101.log", "??????.log"));
  EXPECT_TRUE(MatchesLogPattern("250101.LOG", "??????.log"));
  EXPECT_FALSE(MatchesLogPattern("25011.log", "??????.log"));
  EXPECT_FALSE(MatchesLogPattern("2501011.log", "??????.log"));
  EXPECT_FALSE(MatchesLogPattern("250101_WinHttp.log", "??????.log"));
  EXPECT_FALSE(MatchesLogPattern("250101_WinHttp_1.log", "??????_WinHttp.log"));
  EXPECT_TRUE(MatchesLogPattern("250101_winhttp_1.log", "??????_WinHttp_1.log"));
}

TEST(QuickSortTest, SortsOrdinallyAndHonoursBounds) {
  std::mt19937 rng(7);
  for (int n : {0, 1, 2, 3, 10, 101}) {
    QStringList arr;
    // Each value gets a "b" or "B" suffix, so equal numbers can differ only in letter case, which
    // tests the ordinal order.
    for (int k = 0; k < n; ++k) arr << QString::number(rng() % 50) + (k % 3 ? "b" : "B");
    QStringList expected = arr;
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    // Bounds of -2, -2 sort the whole list. The list is only sorted when it has items, and an
    // empty one is still checked to stay as it was.
    if (n > 0) QuickSort(arr, -2, -2);
    EXPECT_EQ(arr, expected) << n;
  }
  QStringList part{"d", "c", "b", "a", "Z"};
  // Bounds 1 and 3 sort only those three places, including both ends: "c", "b", "a" become "a",
  // "b", "c", while "d" and "Z" stay put.
  QuickSort(part, 1, 3);
  EXPECT_EQ(part, (QStringList{"d", "a", "b", "c", "Z"}));
  QuickSort(part, -2, -2);
  EXPECT_EQ(part, (QStringList{"Z", "a", "b", "c", "d"}));  // capitals first: by code value
}
}  // namespace
