#include <QCryptographicHash>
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

// Code page 949 as the configuration file and the logs hold it, byte for byte.
TEST(AnsiText, WritesAndReadsCodePage949) {
  const struct {
    QString text;
    QByteArray bytes;
  } cases[] = {
      {QStringLiteral("똠양꿍"), QByteArray::fromHex("8C63 BEE7 B2E1")},
      {QStringLiteral("skin\\0001.gif"), QByteArray("skin") + '\x5C' + "0001.gif"},
      // Syllables outside the 2,350 of KS X 1001, which the smaller tables lose.
      {QStringLiteral("햏 뷁 믜 퓝 쀍"), QByteArray::fromHex("C164 20 94EE 20 92DE 20 BF87 20 97CD")},
      {QStringLiteral("가힣"), QByteArray::fromHex("B0A1 C652")},
      {QStringLiteral("호출되었습니다."), QByteArray::fromHex("C8A3 C3E2 B5C7 BEFA BDC0 B4CF B4D9 2E")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToAnsi(c.text), c.bytes) << c.text.toStdString();
    EXPECT_EQ(FromAnsi(c.bytes), c.text) << c.text.toStdString();
  }
}

TEST(AnsiText, EveryHangulSyllableGoesThereAndBack) {
  QString all;
  for (char16_t c = 0xAC00; c <= 0xD7A3; ++c) all += QChar(c);
  ASSERT_EQ(all.size(), 11172);
  const QByteArray bytes = ToAnsi(all);
  EXPECT_EQ(bytes.size(), 2 * 11172);
  EXPECT_FALSE(bytes.contains('?'));
  // The SHA-256 of the code page's bytes for U+AC00..U+D7A3 in order, as Python's cp949 codec,
  // glibc's iconv and ICU's uconv all write them.
  EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(),
            QByteArray("9d355925bccc44ae41885b4e53eb25cf5f2f5f52000c586e3b8cd938791447bd"));
  EXPECT_EQ(FromAnsi(bytes), all);
}

TEST(AnsiText, EachCharacterTheCodePageLacksBecomesOneQuestionMark) {
  const QChar high(0xD800), low(0xDC00);
  const struct {
    QString text;
    QByteArray bytes;
  } cases[] = {
      {QStringLiteral("a\U0001F600b"), "a?b"},  // a surrogate pair is one character
      {QStringLiteral("x\u0E01y"), "x?y"},
      {QString(high) + "x", "?x"},  // half a pair takes nothing with it
      {QString("a") + high, "a?"},
      {QString(low) + "x", "?x"},
      {QString(high) + QStringLiteral("\U0001F600") + "x", "??x"},
      {QString(high) + QStringLiteral("똠"), QByteArray::fromHex("3F 8C63")},
  };
  for (const auto& c : cases) EXPECT_EQ(ToAnsi(c.text), c.bytes) << c.text.toStdString();
}

// Checked with Python's cp949 codec and ICU's uconv: the code page holds € ♥ ① 中 ￦ and lacks
// 😀 ¢ é ₩ ก.
TEST(AnsiText, HoldableLengthEndsBeforeTheFirstCharacterTheCodePageLacks) {
  const QChar high(0xD800);
  const struct {
    QString text;
    qsizetype held;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {QStringLiteral("€♥①中￦똠"), 6},
      {QStringLiteral("가😀나"), 1},
      {QStringLiteral("ab¢"), 2},
      {QStringLiteral("aé"), 1},
      {QStringLiteral("₩"), 0},
      {QStringLiteral("xกy"), 1},
      {QString(high) + "x", 0},
      {QStringLiteral("똠") + high, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiHoldableLength(c.text), c.held) << c.text.toStdString();
}

TEST(AnsiText, HoldableCharactersLeaveOutEachOneTheCodePageLacks) {
  const QChar high(0xD800);
  const struct {
    QString text;
    qsizetype most;
    QString kept;
  } cases[] = {
      {QStringLiteral("주문 👍 완료"), 100, QStringLiteral("주문  완료")},
      {QStringLiteral("¢€é♥₩①กx"), 100, QStringLiteral("€♥①x")},
      {QString(high) + "x" + high, 100, "x"},
      {QStringLiteral("a😀bc"), 2, "ab"},      // units kept, not units read
      {QStringLiteral("😀😀a"), 1, "a"},
      {QStringLiteral("ab"), 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AnsiHoldableCharacters(c.text, c.most), c.kept) << c.text.toStdString();
}

// The encoder's error report is what turns a missing character into "?": it has to come again
// for the last of many, each among characters that are there.
TEST(AnsiText, MissingCharactersAreFoundAfterManyCalls) {
  QString text;
  QByteArray expected;
  for (int i = 0; i < 500; ++i) {
    text += QStringLiteral("똠\u0E01a\U0001F600");
    expected += QByteArray::fromHex("8C63 3F 61 3F");
  }
  for (int round = 0; round < 3; ++round) EXPECT_EQ(ToAnsi(text), expected) << round;
}

TEST(AnsiText, ACharacterCutOffAtTheEndReadsAsOneReplacementCharacter) {
  const QString replacement{QChar(QChar::ReplacementCharacter)};
  const struct {
    QByteArray bytes;
    QString text;
  } cases[] = {
      {QByteArray::fromHex("B0"), replacement},
      {QByteArray::fromHex("61 B0"), "a" + replacement},
      {QByteArray::fromHex("8C63 8C"), QStringLiteral("똠") + replacement},
      {QByteArray::fromHex("B0A1"), QStringLiteral("가")},
      {QByteArray(), QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(FromAnsi(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

TEST(AnsiText, KoreanCharsetLabelsNameCodePage949) {
  // The last four are labels ICU itself maps to Korean tables that lack 똠.
  for (const char* name : {"euc-kr", "EUC-KR", "ks_c_5601-1987", "cp949", "windows-949", " korean ", "ibm-949", "x-IBM949",
                           "5601", "ibm-970"})
    EXPECT_TRUE(IsAnsiCodePageName(name)) << name;
  // iso-2022-kr is an encoding of its own (7 bits, with escapes), read by its own name.
  for (const char* name : {"utf-8", "iso-8859-1", "shift_jis", "", "euc-jp", "gbk", "big5", "iso-2022-kr", "no-such-set"})
    EXPECT_FALSE(IsAnsiCodePageName(name)) << name;
}
}  // namespace
