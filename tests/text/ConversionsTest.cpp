#include <gtest/gtest.h>

#include "text/AnsiText.h"
#include "text/Conversions.h"

namespace {
struct LongCase {
  const char* text;
  int32_t expected;
};

TEST(ToLong, ReadsLenientNumbers) {
  const LongCase cases[] = {
      {"1,000", 1000},        {" 12abc", 12},        {"-", 0},
      {".", 0},               {"", 0},               {"true", -1},
      {"TRUE", -1},           {" true", 0},          {"false", 0},
      {"1.5", 2},             {"2.5", 2},            {"-2.5", -2},
      {"3.5", 4},             {"0.5", 0},            {"2.51", 3},
      {"2.50000001", 3},      {"12.5.3", 12},        {"1-2", 1},
      {"+-5", 0},             {"-.5", 0},            {"1e3", 1},
      {"3000000000", 0},      {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"2147483648", 0},      {"2147483647.5", 0},   {"\t5", 0},
      {" -300 ", -300},       {"1,280", 1280},       {"+1", 1},
      {"000000000000000042", 42}, {"99999999999999999999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ToLong(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(ToBoolean, ReadsFlags) {
  const char* trueTexts[] = {"True", "TRUE", "yes", "Y", "t", "1", "-1", "0.6"};
  const char* falseTexts[] = {"False", "no", "n", "abc", "", "0", "0.4", "0.5", " yes"};
  for (const char* t : trueTexts) EXPECT_EQ(ToBoolean(QString::fromUtf8(t)), -1) << t;
  for (const char* t : falseTexts) EXPECT_EQ(ToBoolean(QString::fromUtf8(t)), 0) << t;
}

TEST(TextHelpers, TrimNullAndLineBreakCode) {
  EXPECT_EQ(TrimNull(QStringLiteral("abc")), QStringLiteral("abc"));
  EXPECT_EQ(TrimNull(QString::fromUtf8("호출\0뒤", 8)), QString::fromUtf8("호출"));
  const QString twoLines = QStringLiteral("첫 줄\r\n둘째 줄");
  EXPECT_EQ(EncodeLineBreaks(twoLines), QStringLiteral("첫 줄!$#crlf!$#둘째 줄"));
  EXPECT_EQ(DecodeLineBreaks(EncodeLineBreaks(twoLines)), twoLines);
  // Only the pair is coded; a lone CR or LF stays as it is, and the code is case-sensitive.
  EXPECT_EQ(EncodeLineBreaks(QStringLiteral("a\rb\nc")), QStringLiteral("a\rb\nc"));
  EXPECT_EQ(DecodeLineBreaks(QStringLiteral("a!$#CRLF!$#b")), QStringLiteral("a!$#CRLF!$#b"));
}

TEST(AnsiText, Cp949RoundTripAndUnencodableCharacters) {
  const QString hangul = QStringLiteral("호출되었습니다.");
  const QByteArray bytes = ToAnsi(hangul);
  EXPECT_EQ(bytes.size(), 15);  // seven syllables of two bytes and one full stop
  EXPECT_EQ(FromAnsi(bytes), hangul);
  // A character the code page lacks becomes "?", whatever ICU would substitute.
  EXPECT_EQ(ToAnsi(QStringLiteral("a\U0001F600b")), QByteArray("a?b"));
  EXPECT_EQ(ToAnsi(QStringLiteral("x\u0E01y")), QByteArray("x?y"));
}

TEST(AnsiText, EveryHangulSyllableAndTheBackslash) {
  // 똠 and 힣 lie outside the older Korean standard; the Windows code page has them.
  EXPECT_EQ(ToAnsi(QStringLiteral("똠힣가")), QByteArray::fromHex("8c63c652b0a1"));
  EXPECT_EQ(FromAnsi(QByteArray::fromHex("8c63c652b0a1")), QStringLiteral("똠힣가"));
  // 0x5C is the backslash both ways, never the won sign.
  EXPECT_EQ(FromAnsi("C:\\skin"), QStringLiteral("C:\\skin"));
  EXPECT_EQ(ToAnsi(QStringLiteral("a\\b")), QByteArray("a\\b"));
}
}  // namespace
