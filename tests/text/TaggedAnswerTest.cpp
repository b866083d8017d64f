#include <gtest/gtest.h>
#include <time.h>

#include "text/TaggedAnswer.h"

namespace {
// Processor time of this thread: what a reader costs, whatever else the machine is busy with.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

using std::nullopt;
using std::optional;

struct FieldCase {
  const char* what;
  QString text;
  QString name;
  optional<QString> expected;
};

TEST(FieldValue, ReadingRules) {
  const FieldCase cases[] = {
      {"plain field", "result[성공]result storename[카페 테사로]storename", "storename", QStringLiteral("카페 테사로")},
      {"blanks and line breaks belong to the value", "x[ a\r\nb \n]x", "x", QStringLiteral(" a\r\nb \n")},
      {"missing opening marker", "storename[a]storename", "WaitDirectin", nullopt},
      {"empty text", "", "phone", nullopt},
      {"case differs", "Storename[a]Storename", "storename", nullopt},
      {"empty value is a value", "WaitDirectin[]WaitDirectin", "WaitDirectin", QString("")},
      {"no closing marker runs to the end", "a phone[1234 and more", "phone", QStringLiteral("1234 and more")},
      {"no closing marker runs to the next opening marker", "phone[12 x phone[34]phone", "phone",
       QStringLiteral("12 x ")},
      {"num before nums", "num[5]num nums[77]nums", "num", QStringLiteral("5")},
      {"nums of the same record", "num[5]num nums[77]nums", "nums", QStringLiteral("77")},
      {"nums first, num still found", "nums[77]nums num[5]num", "num", QStringLiteral("5")},
      {"phone not found inside phone2", "phone2[1234-1]phone2 phone[1234]phone", "phone", QStringLiteral("1234")},
      {"phone2 read on its own", "phone[1234]phone phone2[1234-1]phone2", "phone2", QStringLiteral("1234-1")},
      {"phone alone: ]phone2 does not count as its close", "phone2[9]phone2", "phone", nullopt},
      {"num without close runs into ]nums", "num[5 nums[77]nums", "num", QStringLiteral("5 nums[77")},
      {"first of two fields", "storename[A]storename storename[B]storename", "storename", QStringLiteral("A")},
  };
  for (const FieldCase& c : cases) EXPECT_EQ(FieldValue(c.text, c.name), c.expected) << c.what;
}

TEST(RecordList, CutsRecordsInOrder) {
  const QString closed = "head <menubrrs>phone[1]phone</menubrrs> mid <menubrrs>phone[2]phone</menubrrs> tail";
  EXPECT_EQ(RecordList(closed, "menubrrs"), QStringList({"phone[1]phone", "phone[2]phone"}));

  const QString open = "head <menubrrs>phone[1]phone<menubrrs>phone[2]phone";
  EXPECT_EQ(RecordList(open, "menubrrs"), QStringList({"phone[1]phone", "phone[2]phone"}));

  EXPECT_TRUE(RecordList("", "menubrrs").isEmpty());
  EXPECT_TRUE(RecordList("<menubrrs3>phone[1]phone</menubrrs3><menubrrs2>x</menubrrs2>", "menubrrs").isEmpty());
  // Kinds do not mix, in either direction.
  const QString mixed = "<menubrrs>a</menubrrs><menubrrs3>b</menubrrs3><menubrrs2>c</menubrrs2><menubrrs3>d";
  EXPECT_EQ(RecordList(mixed, "menubrrs"), QStringList({"a"}));
  EXPECT_EQ(RecordList(mixed, "menubrrs3"), QStringList({"b", "d"}));
  EXPECT_EQ(RecordList(mixed, "menubrrs2"), QStringList({"c"}));
  // An empty record is a record.
  EXPECT_EQ(RecordList("<menubrrs></menubrrs>", "menubrrs"), QStringList({""}));
}

TEST(RecordList, MoreRecordsThanSlotsKeepTheirOrder) {
  QString text;
  for (int i = 1; i <= 12; ++i) text += QStringLiteral("<menubrrs>phone[%1]phone</menubrrs>").arg(i);
  const QStringList records = RecordList(text, "menubrrs");
  ASSERT_EQ(records.size(), 12);
  // A reader with ten slots takes the first ten; the eleventh and twelfth are the ones it drops.
  for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(FieldValue(records[slot], "phone"), QString::number(slot + 1));
}

// The literal procedure: eleven passes of "replace CR CR by CR, then LF LF by LF".
QString CollapseByPasses(QString text) {
  for (int pass = 0; pass < 11; ++pass) {
    text.replace(QStringLiteral("\r\r"), QStringLiteral("\r"));
    text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
  }
  return text;
}

TEST(CollapseLineBreaks, ShortensRunsOnly) {
  EXPECT_EQ(CollapseLineBreaks("a\n\n\nb"), "a\nb");
  EXPECT_EQ(CollapseLineBreaks("a\r\n\r\nb"), "a\r\n\r\nb");
  EXPECT_EQ(CollapseLineBreaks(QString(3000, '\n')), "\n\n");
  EXPECT_EQ(CollapseLineBreaks("x\r\r\r\r\n\n y"), "x\r\n y");
  EXPECT_EQ(CollapseLineBreaks(""), "");

  const int runs[] = {1, 2, 3, 2047, 2048, 2049, 4096, 4097, 6145};
  for (int n : runs) {
    const QString text = "a" + QString(n, '\r') + "b" + QString(n, '\n') + QString(n + 1, '\r') + "c";
    EXPECT_EQ(CollapseLineBreaks(text), CollapseByPasses(text)) << n;
  }
}

TEST(TaggedAnswer, FiveMegabyteAnswersAreReadQuickly) {
  // Shapes that make a careless reader quadratic: many records without end tags, many opening
  // markers without closing ones, long mixed runs of line breaks.
  QString records;
  while (records.size() < 5'000'000) records += QStringLiteral("<menubrrs>phone[1234");
  QString fields;
  while (fields.size() < 5'000'000) fields += QStringLiteral("phone[1 ");
  QString breaks;
  while (breaks.size() < 5'000'000) breaks += QStringLiteral("\r\r\n\n\n\r\nx");

  const double start = ThreadCpuMs();
  EXPECT_EQ(RecordList(records, "menubrrs").size(), 5'000'000 / 20);
  EXPECT_EQ(FieldValue(fields, "phone"), QStringLiteral("1 "));
  EXPECT_EQ(FieldValue(fields + "x[", "x"), QString(""));
  EXPECT_LT(CollapseLineBreaks(breaks).size(), breaks.size());
  // About 0.2 s here (1 s under the sanitizers); a quadratic reader takes minutes.
  EXPECT_LT(ThreadCpuMs() - start, 20000.0) << "a quadratic reader takes minutes here";
}
}  // namespace
