/*
 * Tests the remembered-login record, stored as Login/A in the user's INI settings. The record is
 * four fields joined by gSep: a remember flag, a log-in-by-itself flag, the shop ID and the
 * password. WriteLoginRecord seals the password with ProtectSecret, which uses a per-user key
 * file. ReadLoginRecord returns the four fields, or "False", "False", "", "" when the record is
 * absent or has any other field count. StoredPassword then opens the password field. It returns
 * nullopt, and logs why, when the field is in the sealed form but its key is refused.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "PerUserStore.h"
#include "TestKit.h"
#include "login/LoginRecord.h"
#include "state/ProgramState.h"
#include "platform/SecretProtection.h"

namespace {

class LoginRecordTest : public ProgramFixture {
 protected:
  PerUserStore store;
  void SetUp() override {
    ProgramFixture::SetUp();
    // The separator must be set before any record is read or written, because both split and join
    // on it.
    gSep = QStringLiteral("◈");
  }
  // Writes raw text to the same settings store the code reads, to stand in for records made by
  // hand.
  void putRecord(const QString& text) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Brenvik", "Brenvik");
    s.setValue("Login/A", text);
  }
  // Reads the store's raw bytes, so a test can check that the password never appears in plain
  // form.
  QByteArray storeBytes() const {
    QFile f(store.settingsFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(LoginRecordTest, ReadingTable) {
  const QString sealed = *ProtectSecret(QStringLiteral("pa ss&1"));
  // In the sealed form (version 1, long enough), but sealed with no key of this user: no password.
  const QString foreign = QString::fromLatin1(QByteArray(1, '\1').append(QByteArray(60, '\7')).toBase64());
  // Base64, but not in the sealed form: a password that happens to look so.
  const QString otherForm = QString::fromLatin1(QByteArray(1, '\2').append(QByteArray(60, '\7')).toBase64());
  const QStringList none{"False", "False", "", ""};
  struct Case {
    const char* what;
    std::optional<QString> stored;
    QStringList fields;
    std::optional<QString> password;
  } cases[] = {
      {"absent", std::nullopt, none, ""},
      {"empty", QString(), none, ""},
      {"three fields", QStringLiteral("True◈True◈shop"), none, ""},
      {"five fields (remember off)", QStringLiteral("False◈True◈◈◈"), none, ""},
      {"ID holding the separator", QStringLiteral("True◈False◈sh◈op◈") + sealed, none, ""},
      {"protected password", QStringLiteral("True◈True◈shop◈") + sealed, {"True", "True", "shop", sealed}, "pa ss&1"},
      {"plain password", QStringLiteral("True◈False◈shop◈plain pw"), {"True", "False", "shop", "plain pw"}, "plain pw"},
      {"sealed form that does not open", QStringLiteral("True◈False◈shop◈") + foreign, {"True", "False", "shop", foreign},
       std::nullopt},
      {"Base64 not in the sealed form", QStringLiteral("True◈False◈shop◈") + otherForm,
       {"True", "False", "shop", otherForm}, otherForm},
      {"flags as written by hand", QStringLiteral("false◈TRUE◈◈"), {"false", "TRUE", "", ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a store without Login/A. That way an absent record is really absent,
    // and not left over from the previous case.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Brenvik", "Brenvik").remove("Login/A");
    if (c.stored) putRecord(*c.stored);
    const QStringList fields = ReadLoginRecord();
    EXPECT_EQ(fields, c.fields);
    // A sealed field opens to its password. Plain or merely Base64-looking text is returned as it
    // stands, and an empty field gives an empty password.
    EXPECT_EQ(StoredPassword(fields.value(3)), c.password);
  }
}

TEST_F(LoginRecordTest, WrittenFormsAndTheirReadingAtTheNextStart) {
  const QString password = QStringLiteral("s3cr&t 비번");
  ASSERT_TRUE(WriteLoginRecord(true, true, QStringLiteral("매장1"), password));
  QStringList fields = ReadLoginRecord();
  ASSERT_EQ(fields.size(), 4);
  EXPECT_EQ(fields.mid(0, 3), (QStringList{"True", "True", QStringLiteral("매장1")}));
  // The stored field is the sealed form, so it differs from the password but opens back to it.
  EXPECT_NE(fields[3], password);
  EXPECT_EQ(StoredPassword(fields[3]), password);
  EXPECT_FALSE(storeBytes().contains(password.toUtf8()));
  EXPECT_FALSE(storeBytes().contains("s3cr"));

  ASSERT_TRUE(WriteLoginRecord(true, false, QStringLiteral("shop"), QString()));
  // An empty password leaves an empty last field and a trailing separator.
  EXPECT_EQ(ReadLoginRecordText(), QStringLiteral("True◈False◈shop◈"));

  // Remember off: five fields, which the next start reads as no record at all.
  ASSERT_TRUE(WriteLoginRecord(false, true, QStringLiteral("shop"), password));
  // With remember off, the ID and password are not written. The five fields written are read back
  // as no record.
  EXPECT_EQ(ReadLoginRecordText(), QStringLiteral("False◈True◈◈◈"));
  EXPECT_EQ(ReadLoginRecord(), (QStringList{"False", "False", "", ""}));
  EXPECT_FALSE(storeBytes().contains("shop"));
}

TEST_F(LoginRecordTest, PasswordThatCannotBeProtectedIsLeftOut) {
  // The key folder's place is taken by a file: no key can be made.
  QFile blocker(store.dataHome() + "/Brenvik");
  ASSERT_TRUE(QDir().mkpath(store.dataHome()));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  // The write still reports success. It drops the password and clears the log-in-by-itself flag,
  // as the next line checks.
  ASSERT_TRUE(WriteLoginRecord(true, true, QStringLiteral("shop"), QStringLiteral("hunter2")));
  // Without its password the record does not log in by itself: that would fail at every start.
  EXPECT_EQ(ReadLoginRecordText(), QStringLiteral("True◈False◈shop◈"));
  EXPECT_FALSE(storeBytes().contains("hunter2"));
  const QStringList log = logLines();
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].contains(QStringLiteral("비밀번호 없이"))) << log[0].toStdString();
  EXPECT_TRUE(log[0].contains(QStringLiteral("자동 로그인을 끄고"))) << log[0].toStdString();
  EXPECT_FALSE(log[0].contains("hunter2"));

  // An empty password needs no protecting: automatic login stays as asked.
  ASSERT_TRUE(WriteLoginRecord(true, true, QStringLiteral("shop"), QString()));
  EXPECT_EQ(ReadLoginRecordText(), QStringLiteral("True◈True◈shop◈"));
}

// Why the key was refused is what the main log says when a remembered password does not open.
TEST_F(LoginRecordTest, SealedPasswordWhoseKeyIsRefusedIsNoPasswordAndTheLogSaysWhy) {
  const QString field = *ProtectSecret(QStringLiteral("pw"));
  QFile keyFile(store.keyFile());
  ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
  const QByteArray key = keyFile.readAll();
  keyFile.close();
  const QByteArray keyPath = QFile::encodeName(store.keyFile());
  const QString elsewhere = store.dataHome() + "/elsewhere.key";
  // The key is rewritten first and then its mode is set with chmod, so the mode is exactly the one
  // given.
  auto putKey = [&](const QByteArray& bytes, mode_t mode) {
    QFile f(store.keyFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    ASSERT_EQ(::chmod(keyPath.constData(), mode), 0);
  };
  const struct {
    const char* what;
    std::function<void()> damage;
    const char* reason;
  } cases[] = {
      {"readable by others", [&] { putKey(key, 0644); }, "의 권한이 0644 입니다"},
      {"too long", [&] { putKey(key + "x", 0600); }, "의 크기가 33바이트입니다 (32바이트여야 합니다)"},
      {"missing", [&] {}, "이(가) 없습니다"},
      {"a link", [&] {
         QFile target(elsewhere);
         ASSERT_TRUE(target.open(QIODevice::WriteOnly));
         target.write(key);
         target.close();
         ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0600), 0);
         ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), keyPath.constData()), 0);
       }, "이(가) 심볼릭 링크입니다"},
      {"another user's (needs root)", [&] {
         putKey(key, 0600);
         // Only root can hand the file to uid 4242. For other users the case is set up but not
         // checked, as the loop's skip shows.
         if (::geteuid() == 0) {
           ASSERT_EQ(::chown(keyPath.constData(), 4242, gid_t(-1)), 0);
         }
       }, "의 주인이 이 사용자가 아닙니다 (uid 4242)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(keyPath.constData());
    // Today's main log is removed, so each case finds exactly the one line its own refusal writes.
    QFile::remove(pathOf(CurrentClock().now().toString("yyMMdd") + ".log"));
    c.damage();
    if (std::string(c.what).find("root") != std::string::npos && ::geteuid() != 0) continue;
    EXPECT_EQ(StoredPassword(field), std::nullopt);
    const QStringList log = logLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("w)LoginRecord->StoredPassword: 기억된 비밀번호를 열 수 없어")));
    EXPECT_TRUE(log[0].contains(store.keyFile() + " " + QString::fromUtf8(c.reason))) << log[0].toStdString();
  }
  // With its key back the same field opens again: the record was never given up.
  ::unlink(keyPath.constData());
  putKey(key, 0600);
  // Restoring the key with mode 0600 opens the same field again, so a refused key does not change
  // the stored record.
  EXPECT_EQ(StoredPassword(field), QStringLiteral("pw"));
}

// The record is the user's alone, whatever the umask or the modes its file and folder had.
TEST_F(LoginRecordTest, RecordIsWritten0600InA0700Folder) {
  const QString folder = store.configHome() + "/Brenvik";
  auto modeOf = [](const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode & 07777;
  };
  // A zero umask would leave files as open as the code asks for. The expected modes therefore come
  // from the code, not from the mask.
  const mode_t oldMask = ::umask(0);
  ASSERT_TRUE(WriteLoginRecord(true, false, QStringLiteral("shop"), QString()));  // a store that was not there
  EXPECT_EQ(modeOf(folder), 0700u);
  EXPECT_EQ(modeOf(store.settingsFile()), 0600u);

  // Both modes are loosened before the second write. The write must tighten them back, not just
  // set them at creation.
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(store.settingsFile()).constData(), 0666), 0);
  ASSERT_TRUE(WriteLoginRecord(true, false, QStringLiteral("shop2"), QString()));
  ::umask(oldMask);
  EXPECT_EQ(modeOf(folder), 0700u);
  EXPECT_EQ(modeOf(store.settingsFile()), 0600u);
  EXPECT_EQ(ReadLoginRecordText(), QStringLiteral("True◈False◈shop2◈"));
}

}  // namespace
