/*
 * Tests that ProtectSecret seals a string into Base64 text that only UnprotectSecret with the same
 * key file opens again, and that the key file and its folder are kept private. PerUserStore
 * supplies the data home and key file path used here. ProtectSecret creates the key when none
 * exists, while UnprotectSecret only reads it. Every failure, whether of the sealed text or of the
 * key file, shows as std::nullopt rather than as an error.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PerUserStore.h"
#include "platform/SecretProtection.h"

namespace {

// Reads the permission and special bits of the path itself, without following a link, so tests can
// compare them with 0700 or 0600.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return st.st_mode & 07777;
}

TEST(SecretProtection, SealsAndOpensForThisUserOnly) {
  PerUserStore store;
  const QString secret = QStringLiteral("p&ss=w+rd %비밀");
  const auto sealed = ProtectSecret(secret);
  ASSERT_TRUE(sealed.has_value());
  EXPECT_FALSE(sealed->contains(QStringLiteral("비밀")));
  EXPECT_FALSE(sealed->contains(QStringLiteral("p&ss")));
  EXPECT_NE(ProtectSecret(secret), sealed) << "every seal takes a fresh nonce";
  EXPECT_EQ(UnprotectSecret(*sealed), secret);
  EXPECT_EQ(UnprotectSecret(*ProtectSecret(QString())), QString());
  // Byte for byte, a leading U+FEFF included: it is part of the secret, not a byte-order mark.
  for (const QString& withMark : {QStringLiteral("\uFEFFpw"), QStringLiteral("\uFEFF"), QStringLiteral("\uFEFF\uFEFFx")})
    EXPECT_EQ(UnprotectSecret(*ProtectSecret(withMark)), withMark) << withMark.size();

  // Another user's key (here: a new key) opens nothing sealed before.
  ASSERT_TRUE(QFile::remove(store.keyFile()));
  EXPECT_EQ(UnprotectSecret(*sealed), std::nullopt);
  EXPECT_FALSE(QFile::exists(store.keyFile())) << "reading never makes a key";
  // Sealing again makes a fresh key, and the old seal still fails under it, so a lost key cannot
  // be made again.
  ASSERT_TRUE(ProtectSecret(QStringLiteral("x")).has_value());
  EXPECT_EQ(UnprotectSecret(*sealed), std::nullopt);
}

TEST(SecretProtection, FormsThatDoNotOpen) {
  PerUserStore store;
  // The seal is decoded to raw bytes so single bytes can be changed: one flipped bit in the last
  // byte must fail, and so must setting the first byte to 2.
  QByteArray raw = QByteArray::fromBase64(ProtectSecret(QStringLiteral("secret"))->toLatin1());
  QByteArray tampered = raw;
  tampered[tampered.size() - 1] = char(tampered[tampered.size() - 1] ^ 1);
  QByteArray otherVersion = raw;
  otherVersion[0] = 2;
  const QString cases[] = {
      QString(),
      QStringLiteral("secret"),                                    // plain text
      QStringLiteral("c2VjcmV0"),                                  // valid Base64, too short
      QString::fromLatin1(QByteArray(60, 'A')),                    // valid Base64 of zeros
      QString::fromLatin1(tampered.toBase64()),
      QString::fromLatin1(otherVersion.toBase64()),
      QString::fromLatin1(raw.toBase64()).insert(4, QStringLiteral("◈")),
  };
  for (const QString& c : cases) EXPECT_EQ(UnprotectSecret(c), std::nullopt) << c.toStdString();
  // The same bytes, re-encoded unchanged, still open, so each failure above comes from its change
  // alone.
  EXPECT_EQ(UnprotectSecret(QString::fromLatin1(raw.toBase64())), QStringLiteral("secret"));
}

TEST(SecretProtection, KeyFileIsPrivateToTheUser) {
  PerUserStore store;
  // A folder of ours that someone left open is narrowed before the key goes in.
  ASSERT_TRUE(QDir().mkpath(store.dataHome() + "/Brenvik"));
  ASSERT_EQ(::chmod(QFile::encodeName(store.dataHome() + "/Brenvik").constData(), 0755), 0);
  ASSERT_TRUE(ProtectSecret(QStringLiteral("x")).has_value());
  EXPECT_EQ(SecretKeyFilePath(), store.keyFile());
  EXPECT_EQ(ModeOf(store.dataHome() + "/Brenvik"), mode_t(0700));
  EXPECT_EQ(ModeOf(store.keyFile()), mode_t(0600));
  // Exactly 32 bytes in the key file and one entry in the folder show the key was written whole.
  EXPECT_EQ(QFileInfo(store.keyFile()).size(), 32);
  EXPECT_EQ(QDir(store.dataHome() + "/Brenvik").entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left";
}

TEST(SecretProtection, UnsafeKeyFilesAreNotUsed) {
  PerUserStore store;
  const auto sealed = ProtectSecret(QStringLiteral("x"));
  ASSERT_TRUE(sealed.has_value());
  const QByteArray key = QFile::encodeName(store.keyFile());

  // Readable by others: not trusted, and not replaced either.
  ASSERT_EQ(::chmod(key.constData(), 0644), 0);
  // A key file readable by others fails both ways: opening gives nullopt, and sealing refuses
  // instead of overwriting that file.
  EXPECT_EQ(UnprotectSecret(*sealed), std::nullopt);
  EXPECT_EQ(ProtectSecret(QStringLiteral("x")), std::nullopt);

  // A link in the key's place is never followed.
  const QString target = store.dataHome() + "/elsewhere.key";
  ASSERT_TRUE(QFile::rename(store.keyFile(), target));
  ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
  // The real key is moved away with private mode and a symbolic link put where it was, so only
  // following the link could make either call succeed.
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), key.constData()), 0);
  EXPECT_EQ(UnprotectSecret(*sealed), std::nullopt);
  EXPECT_EQ(ProtectSecret(QStringLiteral("x")), std::nullopt);

  // Neither is a key folder that is a link.
  ASSERT_TRUE(QFile::remove(store.keyFile()));
  // The key folder itself is replaced by a link to an empty folder, and sealing must fail without
  // writing a key through the link, which the still-empty target confirms.
  ASSERT_TRUE(QDir(store.dataHome() + "/Brenvik").removeRecursively());
  ASSERT_TRUE(QDir().mkpath(store.dataHome() + "/real"));
  ASSERT_EQ(::symlink(QFile::encodeName(store.dataHome() + "/real").constData(),
                      QFile::encodeName(store.dataHome() + "/Brenvik").constData()), 0);
  EXPECT_EQ(ProtectSecret(QStringLiteral("x")), std::nullopt);
  EXPECT_TRUE(QDir(store.dataHome() + "/real").isEmpty());
}

}  // namespace
