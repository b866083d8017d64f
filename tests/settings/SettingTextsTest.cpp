// The stored forms of the settings texts and the limit that a key read puts on them.
#include <gtest/gtest.h>

#include "TestKit.h"
#include "config/Configuration.h"
#include "settings/SettingTexts.h"

namespace {
const QString kCode = QStringLiteral("!$#crlf!$#");

TEST(SettingTexts, EveryLineBreakIsStoredOnOneLine) {
  const struct {
    SettingText kind;
    QString typed, stored;
  } cases[] = {
      {SettingText::LineCoded, "a\r\nb", "a" + kCode + "b"},
      {SettingText::LineCoded, "a\rb", "a" + kCode + "b"},
      {SettingText::LineCoded, "a\nb", "a" + kCode + "b"},
      {SettingText::LineCoded, "a\n\rb", "a" + kCode + kCode + "b"},   // LF, then a lone CR
      {SettingText::LineCoded, "a\r\r\nb", "a" + kCode + kCode + "b"}, // a lone CR, then CR LF
      {SettingText::LineCoded, "끝\n", "끝" + kCode},
      {SettingText::LineCoded, "", ""},
      {SettingText::Bottom, "a\r\nb", "a b"},
      {SettingText::Bottom, "a\rb\nc", "a b c"},
      {SettingText::Bottom, "a\n\nb", "a  b"},
      {SettingText::Bottom, "a" + kCode + "b", "a" + kCode + "b"},  // shown as stored, never decoded
  };
  for (const auto& c : cases) EXPECT_EQ(StoredText(c.kind, c.typed), c.stored) << c.typed.toStdString();
}

class SettingTextsFile : public ProgramFixture {};

TEST_F(SettingTextsFile, ATwoLineCallTextComesBackAsTwoLines) {
  ASSERT_TRUE(WriteSetting(cfg::calltext, StoredText(SettingText::LineCoded, QStringLiteral("첫 줄\n둘째 줄"))).written);
  // One line in the file, in code page 949.
  EXPECT_EQ(readFile("Mirodel.cfg"),
            "[Set]\r\ncalltext=" + QByteArray::fromHex("c3b920c1d921242363726c66212423b5d1c2b020c1d9") + "\r\n");
  EXPECT_EQ(ReadSettingLines(cfg::calltext), QStringLiteral("첫 줄\r\n둘째 줄"));
  // Cut at the first NUL (a file edited by hand may hold one); the code in capitals is no code.
  static const char kByHand[] = "[Set]\r\ncalltext=a!$#crlf!$#b\0c\r\nalarmtext=a!$#CRLF!$#b\r\n";
  writeFile("Mirodel.cfg", QByteArray(kByHand, sizeof kByHand - 1));
  EXPECT_EQ(ReadSettingLines(cfg::calltext), QStringLiteral("a\r\nb"));
  EXPECT_EQ(ReadSettingLines(cfg::alarmtext), QStringLiteral("a!$#CRLF!$#b"));
}

TEST(SettingTexts, BytesCountTheStoredForm) {
  EXPECT_EQ(StoredByteCount(SettingText::LineCoded, QStringLiteral("가\n나")), 14);  // 2 + 10 + 2
  EXPECT_EQ(StoredByteCount(SettingText::Bottom, QStringLiteral("가\n나")), 5);      // 2 + 1 + 2
  EXPECT_EQ(StoredByteCount(SettingText::LineCoded, QStringLiteral("a\r\nb")), 12);
}

TEST(SettingTexts, AnInsertionKeepsWhatFitsIn254Bytes) {
  const QString a250(250, 'a'), a253(253, 'a');
  const QString emoji = QStringLiteral("\U0001F600");  // two UTF-16 units
  const struct {
    SettingText kind;
    QString before, inserted, after;
    qsizetype kept;
  } cases[] = {
      // Hangul syllables are two bytes each and stay whole.
      {SettingText::Bottom, a250, "가나다", "", 2},
      {SettingText::Bottom, a253, "가", "", 0},
      {SettingText::Bottom, QString(100, 'x'), QString(40, QChar(0xAC00)), QString(100, 'x'), 27},
      // A line break counts as the ten bytes of its code, or as one blank in the bottom message.
      {SettingText::LineCoded, QString(244, 'a'), "\n", "", 1},
      {SettingText::LineCoded, QString(245, 'a'), "\n", "", 0},
      {SettingText::LineCoded, QString(244, 'a'), "\r\n", "", 2},
      {SettingText::LineCoded, QString(243, 'a'), "가\n", "", 1},
      {SettingText::Bottom, a253, "\n", "", 1},
      // The run ends before the first character that code page 949 lacks (each checked with
      // Python's cp949 codec and ICU's uconv): 😀 ¢ é ₩ ✓ ก. It holds € A2E6, ♥ A2BE, ① A8E7,
      // 中 F1E9, ￦ A3DC.
      {SettingText::Bottom, "x", QStringLiteral("€♥①中￦"), "y", 5},
      {SettingText::Bottom, "x", QStringLiteral("가") + emoji + QStringLiteral("나"), "y", 1},
      {SettingText::Bottom, "", QStringLiteral("a¢b"), "", 1},
      {SettingText::Bottom, "", QStringLiteral("aéb"), "", 1},
      {SettingText::Bottom, "", QStringLiteral("a₩b"), "", 1},
      {SettingText::Bottom, "", QStringLiteral("a✓b"), "", 1},
      {SettingText::Bottom, "", QStringLiteral("aกb"), "", 1},
      {SettingText::LineCoded, "", "a\n" + emoji, "", 2},
      {SettingText::Bottom, QString(252, 'a'), emoji + emoji, "", 0},
      {SettingText::Bottom, a253, "b" + emoji, "", 1},
      {SettingText::Bottom, a253, emoji + "b", "", 0},
      {SettingText::Bottom, "", QString(300, 'x') + emoji, "", 254},  // the length ends it first
      {SettingText::LineCoded, "", emoji + QString(100000, 'x'), "", 0},
      // A huge paste into an empty box.
      {SettingText::LineCoded, "", QString(100000, 'x'), "", 254},
      {SettingText::LineCoded, "", QString(1000, QChar(0xD7A3)), "", 127},
      // Nothing fits beside a text that is already too long.
      {SettingText::Bottom, QString(300, 'a'), "b", "", 0},
  };
  for (const auto& c : cases) {
    const QString text = c.before + c.inserted + c.after;
    const qsizetype kept = InsertedCharactersThatFit(c.kind, text, c.before.size(), c.inserted.size());
    EXPECT_EQ(kept, c.kept) << c.before.size() << " + " << c.inserted.left(8).toStdString();
  }
}
}  // namespace
