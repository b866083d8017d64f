#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "FileFaults.h"
#include "TestKit.h"
#include "config/Ini.h"
#include "platform/ProgramFolder.h"
#include "text/AnsiText.h"
#include "text/Conversions.h"

namespace {
class IniTest : public ProgramFixture {
 protected:
  QString cfg() const { return ConfigFilePath(); }
  QString read(const QString& key, const QString& section = cfg::kSection) const { return ReadINI(section, key, cfg()); }
  IniWriteResult write(const QString& key, const QString& value, const QString& section = cfg::kSection) const {
    return WriteINI(section, key, value, cfg());
  }
  void writeCfg(const QByteArray& bytes) const { writeFile("Mirodel.cfg", bytes); }
  QByteArray cfgBytes() const { return readFile("Mirodel.cfg"); }
};

// A configuration as a shop's computer holds it, byte for byte: code page 949, CR LF, names
// in mixed case, a second section.
QByteArray Cp949Fixture() {
  return "[Set]\r\ncalltext=" +
         // 호출되었습니다.!$#crlf!$#카운터로 와 주세요
         QByteArray::fromHex("C8A3 C3E2 B5C7 BEFA BDC0 B4CF B4D9 2E") + "!$#crlf!$#" +
         QByteArray::fromHex("C4AB BFEE C5CD B7CE 20 BFCD 20 C1D6 BCBC BFE4") + "\r\nScreenSize=2\r\nbottomtext=" +
         QByteArray::fromHex("BFC0 B4C3 B5B5 20 C1C1 C0BA 20 C7CF B7E7") +  // 오늘도 좋은 하루
         "\r\nalarmtext=" + QByteArray::fromHex("8C63 BEE7 B2E1") +        // 똠양꿍
         "\r\nimagefile=" + '\x5C' + QByteArray::fromHex("BBE7 C1F8") + '\x5C' + "0001.gif" +  // \사진\0001.gif
         "\r\n\r\n[Other]\r\nLeftC=5\r\n";
}

TEST_F(IniTest, ReadsCp949ValuesExactly) {
  writeCfg(Cp949Fixture());
  EXPECT_EQ(read(cfg::calltext.name), QStringLiteral("호출되었습니다.!$#crlf!$#카운터로 와 주세요"));
  EXPECT_EQ(DecodeLineBreaks(read(cfg::calltext.name)), QStringLiteral("호출되었습니다.\r\n카운터로 와 주세요"));
  EXPECT_EQ(read(cfg::bottomtext.name), QStringLiteral("오늘도 좋은 하루"));
  EXPECT_EQ(read(cfg::alarmtext.name), QStringLiteral("똠양꿍"));
  EXPECT_EQ(read(cfg::imagefile.name), QStringLiteral("\\사진\\0001.gif"));
  EXPECT_EQ(read(cfg::ScreenSize.name), QStringLiteral("2"));
  EXPECT_EQ(read(cfg::LeftC.name, "Other"), QStringLiteral("5"));
}

TEST_F(IniTest, MissingFileSectionOrKeyReadsEmpty) {
  EXPECT_EQ(read(cfg::ScreenSize.name), QString());  // no file
  writeCfg(Cp949Fixture());
  EXPECT_EQ(read(cfg::ScreenSize.name, "Nowhere"), QString());
  EXPECT_EQ(read(cfg::LeftC.name), QString());  // only in another section
  EXPECT_EQ(read(cfg::alramsound.name), QString());
}

TEST_F(IniTest, ProfileSyntax) {
  writeCfg("ScreenSize=9\n"                 // before any section: belongs to none
           "  [ sEt ]  \n"
           "  screensize  =  3  \n"         // LF only, blanks around name and value
           "calltime=\"10\xC3\xCA\"\n"      // quotes around a CP949 value
           "bottomtext='a'b\n"              // a quote without its partner at the end stays
           "alarmtext=\"x'\n"               // unmatched quotes stay
           "visiblesb1= \"  spaced  \" \n"  // blanks inside the quotes stay
           "junk line without equals\n"
           "SCREENSIZE=4\n"                 // a later duplicate loses
           "[set]\n"
           "LeftC=100\n"                    // a second section of the same name is searched too
           "ScreenSize=5\n");
  EXPECT_EQ(read(cfg::ScreenSize.name), QStringLiteral("3"));
  EXPECT_EQ(read(cfg::calltime.name), QStringLiteral("10초"));
  EXPECT_EQ(read(cfg::bottomtext.name), QStringLiteral("'a'b"));
  EXPECT_EQ(read(cfg::alarmtext.name), QStringLiteral("\"x'"));
  EXPECT_EQ(read(cfg::visiblesb1.name), QStringLiteral("  spaced  "));
  EXPECT_EQ(read(cfg::LeftC.name), QStringLiteral("100"));
  EXPECT_EQ(read(cfg::ScreenSize.name, " SET "), QStringLiteral("3"));
}

TEST_F(IniTest, ReadStopsAt254BytesWithoutSplittingACharacter) {
  const QByteArray ascii(300, 'x');
  // "a" then 127 syllables: 255 bytes, so byte 254 is the lead byte of the last syllable.
  const QString hangul = QStringLiteral("a") + QString(127, QChar(0xD638));  // 호
  const QByteArray ho = QByteArray::fromHex("C8A3").repeated(127);
  writeCfg("[Set]\r\nbottomtext=" + ascii + "\r\ncalltext=a" + ho + "\r\nalarmtext=" + ho + "\r\n");
  EXPECT_EQ(read(cfg::bottomtext.name), QString::fromLatin1(ascii.left(254)));
  EXPECT_EQ(read(cfg::calltext.name), hangul.left(127));   // the cut syllable is dropped whole
  EXPECT_EQ(read(cfg::alarmtext.name).size(), 127);        // exactly 254 bytes: nothing is dropped
}

TEST_F(IniTest, FirstWriteCreatesFileSectionAndKey) {
  const IniWriteResult result = write(cfg::calltext.name, QStringLiteral("호출되었습니다."));
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.reason, QString());
  write(cfg::imagefile.name, QStringLiteral("\\똠양꿍\\a.gif"));
  EXPECT_EQ(cfgBytes(), "[Set]\r\ncalltext=" + QByteArray::fromHex("C8A3 C3E2 B5C7 BEFA BDC0 B4CF B4D9 2E") +
                            "\r\nimagefile=" + '\x5C' + QByteArray::fromHex("8C63 BEE7 B2E1") + '\x5C' + "a.gif\r\n");
  EXPECT_EQ(read(cfg::calltext.name), QStringLiteral("호출되었습니다."));
  EXPECT_EQ(read(cfg::calltext.name).size(), 8);
}

TEST_F(IniTest, UpdateKeepsEveryOtherLineAndAppendsNewKeysToTheirSection) {
  writeCfg("; shop\r\n[Set]\r\nLeftC=1024\r\nscreensize=0\r\n\r\n[Other]\r\nx=1\r\n");
  write(cfg::ScreenSize.name, "3");                    // existing key, other case: updated in place
  write(cfg::TopC.name, "-20");                        // new key: end of its section, before the blank line
  write("Key", "v", "New");                       // new section: end of file
  write(cfg::calltext.name, "");                       // an empty value is written as empty
  EXPECT_EQ(cfgBytes(),
            "; shop\r\n[Set]\r\nLeftC=1024\r\nscreensize=3\r\nTopC=-20\r\ncalltext=\r\n\r\n"
            "[Other]\r\nx=1\r\n[New]\r\nKey=v\r\n");
  EXPECT_EQ(read(cfg::TopC.name), QStringLiteral("-20"));
  EXPECT_EQ(read(cfg::calltext.name), QString());
}

TEST_F(IniTest, LfFileIsRewrittenWithCrLf) {
  writeCfg("[Set]\nLeftC=1\nTopC=2");  // no line end after the last line either
  write(cfg::LeftC.name, "7");
  EXPECT_EQ(cfgBytes(), QByteArray("[Set]\r\nLeftC=7\r\nTopC=2\r\n"));
}

TEST_F(IniTest, RawLineBreaksAndNulCannotPlantAKey) {
  static const char kRaw[] = "hello\r\nScreenSize=4\nLeftC=9\rx\0y";
  write(cfg::bottomtext.name, QString::fromUtf8(kRaw, sizeof kRaw - 1));
  EXPECT_EQ(read(cfg::ScreenSize.name), QString());
  EXPECT_EQ(read(cfg::LeftC.name), QString());
  EXPECT_EQ(read(cfg::bottomtext.name), QStringLiteral("hello  ScreenSize=4 LeftC=9 x y"));
  EXPECT_EQ(cfgBytes().count('\n'), 2);
}

// A name with a line break in it would plant lines of its own: such a write is refused whole.
TEST_F(IniTest, SectionOrKeyNameWithALineBreakOrNulWritesNothing) {
  writeCfg("[Set]\r\nLeftC=1\r\n");
  static const char kNul[] = "Left\0C";
  const struct {
    QString section, key;
  } cases[] = {
      {"Set", "TopC\r\nScreenSize"},
      {"Set", "TopC\nScreenSize"},
      {"Set", "TopC\rScreenSize"},
      {"Set", QString::fromLatin1(kNul, sizeof kNul - 1)},
      {"New]\r\n[Set", "ScreenSize"},
      {"New\n", "x"},
      {QString::fromLatin1(kNul, sizeof kNul - 1), "x"},
  };
  for (const auto& c : cases) WriteINI(c.section, c.key, "4", cfg());
  EXPECT_EQ(cfgBytes(), QByteArray("[Set]\r\nLeftC=1\r\n"));
  EXPECT_EQ(read(cfg::ScreenSize.name), QString());
}

TEST_F(IniTest, UnencodableCharactersAreWrittenAsQuestionMarks) {
  write(cfg::bottomtext.name, QStringLiteral("a\U0001F600b\u0E01c"));
  EXPECT_EQ(read(cfg::bottomtext.name), QStringLiteral("a?b?c"));
}

TEST_F(IniTest, WriteReplacesTheFileInsteadOfRewritingItInPlace) {
  writeCfg("[Set]\r\nLeftC=1\r\n");
  QFile before(pathOf("Mirodel.cfg"));
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  write(cfg::LeftC.name, "2");
  // A reader that had the old file open still sees it whole: the new content went to another
  // file that then took the name, so no moment exists where the name holds a truncated file.
  EXPECT_EQ(before.readAll(), QByteArray("[Set]\r\nLeftC=1\r\n"));
  EXPECT_EQ(read(cfg::LeftC.name), QStringLiteral("2"));
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Mirodel.cfg"});
}

// A write that cannot be done says why, in the system's words, and leaves the folder as it was:
// the old file whole, no new file beside it. Each case has a program folder of its own.
TEST_F(IniTest, AWriteThatFailsSaysWhyAndChangesNothing) {
  const QByteArray old = "[Set]\r\nLeftC=1\r\n";
  enum class Holds { Nothing, Folder, OldFile };  // what stands at the configuration file's name
  const struct {
    const char* folder;
    Holds holds;
    mode_t folderMode, fileMode;
    bool asPlainUser;
    rlim_t sizeLimit;  // 0: none
    int error;
  } cases[] = {
      {"missing", Holds::Nothing, 0, 0, false, 0, ENOENT},  // the folder is missing too
      {"a folder at its name", Holds::Folder, 0755, 0755, false, 0, EISDIR},
      {"read-only file", Holds::OldFile, 0777, 0444, true, 0, EACCES},
      {"read-only folder", Holds::OldFile, 0555, 0666, true, 0, EACCES},
      // Rewritten whole, a file that cannot be read would lose every other key.
      {"unreadable file", Holds::OldFile, 0777, 0222, true, 0, EACCES},
      // The writing itself fails part way, as on a full disk.
      {"file size limit", Holds::OldFile, 0755, 0644, false, 64, EFBIG},
  };
  ASSERT_TRUE(SetMode(folder(), 0755));  // a plain user may look into the cases' folders
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const QString f = pathOf(c.folder), file = f + "/Mirodel.cfg";
    if (c.holds == Holds::Folder) {
      ASSERT_TRUE(QDir().mkpath(file));
    }
    if (c.holds == Holds::OldFile) {
      ASSERT_TRUE(QDir().mkpath(f));
      writeFile(QString(c.folder) + "/Mirodel.cfg", old);
      ASSERT_TRUE(SetMode(file, c.fileMode));
    }
    if (c.holds != Holds::Nothing) {
      ASSERT_TRUE(SetMode(f, c.folderMode));
    }
    IniWriteResult result;
    {
      std::optional<AsPlainUser> plainUser;
      if (c.asPlainUser) plainUser.emplace();
      std::optional<FileSizeLimit> limit;
      if (c.sizeLimit) limit.emplace(c.sizeLimit);
      result = WriteINI(cfg::kSection, cfg::bottomtext.name, QString(100, 'x'), file);
    }
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.reason, QString::fromLocal8Bit(std::strerror(c.error)));
    const QStringList left = QDir(f).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, c.holds == Holds::Nothing ? QStringList() : QStringList{"Mirodel.cfg"});
    if (c.holds != Holds::Nothing) {
      ASSERT_TRUE(SetMode(f, 0755));
    }
    if (c.holds == Holds::OldFile) {
      ASSERT_TRUE(SetMode(file, 0644));
      EXPECT_EQ(readFile(QString(c.folder) + "/Mirodel.cfg"), old);
    }
    if (c.holds == Holds::Folder) {
      EXPECT_TRUE(QFileInfo(file).isDir());
    }
  }
}

// Whatever is written reads back as it was given: a value that the read would trim or unquote
// goes inside a pair of quotes, which the read drops again; every other value stays as it is.
TEST_F(IniTest, ValuesReadBackExactlyAsWritten) {
  const QByteArray closed = QByteArray::fromHex("bfc0b4c320c8deb9ab");  // 오늘 휴무
  const QString a253(253, 'a');
  const struct {
    QString value;
    QByteArray stored;
  } cases[] = {
      {QStringLiteral("\"오늘 휴무\""), "\"\"" + closed + "\"\""},
      {QStringLiteral("오늘 휴무"), closed},
      {"a ", "\"a \""},
      {" a", "\" a\""},
      {"\ta", "\"\ta\""},
      {" ", "\" \""},
      {"'x'", "\"'x'\""},
      {"\"\"", "\"\"\"\""},
      {"\" a \"", "\"\" a \"\""},
      {"\"", "\""},              // a lone quote is no pair
      {"\"a'", "\"a'"},          // nor are two different ones
      {"a \"b\"", "a \"b\""},  // quotes that do not enclose the value
      {"", ""},
      {a253 + " ", "\"" + a253.toLatin1() + " \""},  // 254 bytes within its quotes: read whole
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    ASSERT_TRUE(write(cfg::bottomtext.name, c.value).written);
    EXPECT_EQ(cfgBytes(), "[Set]\r\nbottomtext=" + c.stored + "\r\n");
    EXPECT_EQ(read(cfg::bottomtext.name), c.value);
  }
}
}  // namespace
