#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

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
    gSep = QStringLiteral("◈");
  }
  void putRecord(const QString& text) {
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Brenvik", "Brenvik");
    s.setValue("Login/A", text);
  }
  QByteArray storeBytes() const {
    QFile f(store.settingsFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(LoginRecordTest, ReadingTable) {
  const QString sealed = *ProtectSecret(QStringLiteral("pa ss&1"));
  // Base64 that does not open for this user is taken as the password itself.
  const QString foreign = QString::fromLatin1(QByteArray(1, '\1').append(QByteArray(60, '\7')).toBase64());
  const QStringList none{"False", "False", "", ""};
  struct Case {
    const char* what;
    std::optional<QString> stored;
    QStringList fields;
    QString password;
  } cases[] = {
      {"absent", std::nullopt, none, ""},
      {"empty", QString(), none, ""},
      {"three fields", QStringLiteral("True◈True◈shop"), none, ""},
      {"five fields (remember off)", QStringLiteral("False◈True◈◈◈"), none, ""},
      {"ID holding the separator", QStringLiteral("True◈False◈sh◈op◈") + sealed, none, ""},
      {"protected password", QStringLiteral("True◈True◈shop◈") + sealed, {"True", "True", "shop", sealed}, "pa ss&1"},
      {"plain password", QStringLiteral("True◈False◈shop◈plain pw"), {"True", "False", "shop", "plain pw"}, "plain pw"},
      {"Base64 that does not open", QStringLiteral("True◈False◈shop◈") + foreign, {"True", "False", "shop", foreign}, foreign},
      {"flags as written by hand", QStringLiteral("false◈TRUE◈◈"), {"false", "TRUE", "", ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Brenvik", "Brenvik").remove("Login/A");
    if (c.stored) putRecord(*c.stored);
    const QStringList fields = ReadLoginRecord();
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(StoredPassword(fields.value(3)), c.password);
  }
}

TEST_F(LoginRecordTest, WrittenFormsAndTheirReadingAtTheNextStart) {
  const QString password = QStringLiteral("s3cr&t 비번");
  ASSERT_TRUE(WriteLoginRecord(true, true, QStringLiteral("매장1"), password));
  QStringList fields = ReadLoginRecord();
  ASSERT_EQ(fields.size(), 4);
  EXPECT_EQ(fields.mid(0, 3), (QStringList{"True", "True", QStringLiteral("매장1")}));
  EXPECT_NE(fields[3], password);
  EXPECT_EQ(StoredPassword(fields[3]), password);
  EXPECT_FALSE(storeBytes().contains(password.toUtf8()));
  EXPECT_FALSE(storeBytes().contains("s3cr"));

  ASSERT_TRUE(WriteLoginRecord(true, false, QStringLiteral("shop"), QString()));
  EXPECT_EQ(ReadLoginRecordText(), QStringLiteral("True◈False◈shop◈"));

  // Remember off: five fields, which the next start reads as no record at all.
  ASSERT_TRUE(WriteLoginRecord(false, true, QStringLiteral("shop"), password));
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

  ASSERT_TRUE(WriteLoginRecord(true, true, QStringLiteral("shop"), QStringLiteral("hunter2")));
  EXPECT_EQ(ReadLoginRecordText(), QStringLiteral("True◈True◈shop◈"));
  EXPECT_FALSE(storeBytes().contains("hunter2"));
  const QStringList log = logLines();
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].contains(QStringLiteral("비밀번호 없이"))) << log[0].toStdString();
  EXPECT_FALSE(log[0].contains("hunter2"));
}

}  // namespace
