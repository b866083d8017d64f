/*
 * Seals and opens texts with a per-user libsodium secretbox key kept in user.key inside a private
 * folder under the XDG data home. ProtectSecret obtains the key, creating it if needed, prefixes a
 * version byte and a random nonce to the box, and Base64-encodes the result. OpenSecret checks the
 * form before touching the key and opens with a key it never creates. Key loading refuses a key
 * file that is a link, not a regular file, owned by another user, open to group or others, or of
 * the wrong size. Key buffers are wiped with sodium_memzero after sealing or opening.
 */
#include "platform/SecretProtection.h"

#include <sodium.h>

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileDescriptorIo.h"
#include "platform/PrivateFolder.h"

namespace {

// OpenSecret treats any other first byte as NotSealed.
constexpr unsigned char kFormatVersion = 1;
constexpr const char* kKeyFileName = "user.key";
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

bool SodiumReady() {
  // The static local runs sodium_init once, so a failure stays a failure for the whole process.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

QString DataHome() {
  // XDG says a relative value is to be ignored.
  const QByteArray xdg = qgetenv("XDG_DATA_HOME");
  // Falls back to an absolute HOME, else the passwd home of the effective user; empty when there
  // is no passwd entry.
  if (xdg.startsWith('/')) return QString::fromLocal8Bit(xdg);
  QByteArray home = qgetenv("HOME");
  if (!home.startsWith('/')) {
    const passwd* pw = getpwuid(geteuid());
    if (!pw || !pw->pw_dir) return {};
    home = pw->pw_dir;
  }
  return QString::fromLocal8Bit(home) + QStringLiteral("/.local/share");
}

// The key is used only when it is a regular file of this user that nobody else can read. Why it
// is refused goes to *why.
bool LoadKey(int dirFd, Key& key, QString* why) {
  const QString path = SecretKeyFilePath();
  auto refuse = [&](const QString& reason) {
    if (why) *why = reason;
    return false;
  };
  // O_NOFOLLOW makes a link fail with ELOOP, which gets its own reason; O_NONBLOCK keeps a FIFO
  // from blocking the open before fstat rejects it.
  FileDescriptor file(::openat(dirFd, kKeyFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (file.fd < 0) {
    const int err = errno;
    if (err == ENOENT) return refuse(QStringLiteral("열쇠 파일 %1 이(가) 없습니다").arg(path));
    if (err == ELOOP) return refuse(QStringLiteral("열쇠 파일 %1 이(가) 심볼릭 링크입니다").arg(path));
    return refuse(QStringLiteral("열쇠 파일 %1 을(를) 열 수 없습니다 (%2)").arg(path, QString::fromLocal8Bit(std::strerror(err))));
  }
  struct stat st {};
  // fstat on the open descriptor checks the very file that is then read, not whatever the name
  // points to later.
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
    return refuse(QStringLiteral("열쇠 파일 %1 이(가) 일반 파일이 아닙니다").arg(path));
  if (st.st_uid != ::geteuid())
    return refuse(QStringLiteral("열쇠 파일 %1 의 주인이 이 사용자가 아닙니다 (uid %2)").arg(path).arg(st.st_uid));
  // Any group or other bit refuses: 0640 fails, while 0600 and 0400 pass.
  if ((st.st_mode & 077) != 0)
    return refuse(QStringLiteral("열쇠 파일 %1 의 권한이 %2 입니다 (다른 사용자가 읽을 수 없어야 합니다)").arg(path, OctalMode(st.st_mode)));
  if (st.st_size != off_t(key.size()))
    return refuse(QStringLiteral("열쇠 파일 %1 의 크기가 %2바이트입니다 (%3바이트여야 합니다)").arg(path).arg(qlonglong(st.st_size)).arg(key.size()));
  if (!ReadAll(file.fd, key.data(), key.size())) return refuse(QStringLiteral("열쇠 파일 %1 을(를) 읽을 수 없습니다").arg(path));
  return true;
}

// Writes a fresh key under a temporary name and links it into place, so a reader never sees a
// half-written key and a key that another start made first wins.
bool CreateKey(int dirFd, Key& key) {
  randombytes_buf(key.data(), key.size());
  unsigned char tag[8];
  randombytes_buf(tag, sizeof tag);
  // Gives user.key.new- plus 16 hex digits, so starts running at the same time do not collide, and
  // O_EXCL refuses a name already taken.
  const QByteArray tmpName = QByteArray(kKeyFileName) + ".new-" + QByteArray(reinterpret_cast<const char*>(tag), sizeof tag).toHex();
  bool written = false;
  {
    FileDescriptor file(::openat(dirFd, tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.fd < 0) return false;
    // fchmod sets exactly 0600 whatever the umask was, and fsync puts the content on disk before
    // the name appears.
    written = ::fchmod(file.fd, 0600) == 0 && WriteAll(file.fd, key.data(), key.size()) && ::fsync(file.fd) == 0;
  }
  // Unlike rename, linkat fails with EEXIST rather than replacing, so a key already in place is
  // never overwritten.
  const bool linked = written && ::linkat(dirFd, tmpName.constData(), dirFd, kKeyFileName, 0) == 0;
  // errno is saved before unlinkat, which could change it.
  const int linkErrno = errno;
  ::unlinkat(dirFd, tmpName.constData(), 0);
  if (linked) return true;
  // On EEXIST another start linked first, and its key is loaded, so both use the same key.
  return written && linkErrno == EEXIST && LoadKey(dirFd, key, nullptr);
}

bool ObtainKey(bool create, Key& key, QString* why = nullptr) {
  if (!SodiumReady()) {
    if (why) *why = QStringLiteral("libsodium을 시작할 수 없습니다");
    return false;
  }
  FileDescriptor dir(OpenPrivateFolder(SecretKeyFolder(), create, why));
  if (dir.fd < 0) return false;
  if (LoadKey(dir.fd, key, why)) return true;
  // A key file is created only when nothing stands at the name, so a refused file (wrong mode,
  // say) is left alone.
  if (!create || ::faccessat(dir.fd, kKeyFileName, F_OK, AT_SYMLINK_NOFOLLOW) == 0) return false;
  return CreateKey(dir.fd, key);
}

}  // namespace

QString SecretKeyFolder() {
  const QString home = DataHome();
  return home.isEmpty() ? QString() : home + QStringLiteral("/Brenvik");
}

QString SecretKeyFilePath() {
  const QString folder = SecretKeyFolder();
  return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(kKeyFileName);
}

std::optional<QString> ProtectSecret(const QString& plain) {
  Key key{};
  if (!ObtainKey(true, key)) {
    sodium_memzero(key.data(), key.size());
    return std::nullopt;
  }
  const QByteArray message = plain.toUtf8();
  // The layout is version, then nonce, then MAC plus ciphertext; a 5-byte UTF-8 text gives
  // 1+24+16+5 = 46 bytes.
  QByteArray out(int(1 + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size()), '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  bytes[0] = kFormatVersion;
  randombytes_buf(bytes + 1, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(bytes + 1 + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
                        size_t(message.size()), bytes + 1, key.data());
  sodium_memzero(key.data(), key.size());
  // Base64 is ASCII, so Latin-1 holds it without loss.
  return QString::fromLatin1(out.toBase64());
}

OpenedSecret OpenSecret(const QString& field) {
  OpenedSecret result;
  // Non-ASCII characters cannot be Base64, and toLatin1 would mangle them.
  for (const QChar c : field)
    if (c.unicode() > 0x7f) return result;
  const auto decoded =
      QByteArray::fromBase64Encoding(field.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return result;
  const QByteArray& data = *decoded;
  constexpr qsizetype kOverhead = 1 + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  // A field that fails these checks stays NotSealed; from here on, each early return reports
  // NotOpened.
  if (data.size() < kOverhead || static_cast<unsigned char>(data[0]) != kFormatVersion) return result;
  result.state = SecretState::NotOpened;
  Key key{};
  if (!ObtainKey(false, key, &result.reason)) return result;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
  QByteArray message(int(data.size() - kOverhead), '\0');
  const bool opened =
      crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), bytes + 1 + crypto_secretbox_NONCEBYTES,
                                 size_t(data.size() - 1 - crypto_secretbox_NONCEBYTES), bytes + 1, key.data()) == 0;
  sodium_memzero(key.data(), key.size());
  if (!opened) {
    result.reason = QStringLiteral("이 사용자의 열쇠(%1)로 열리지 않습니다 (다른 열쇠로 봉인되었거나 손상되었습니다)").arg(SecretKeyFilePath());
    return result;
  }
  // Byte for byte: a leading U+FEFF is part of the secret, not a byte-order mark to drop.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  result.text = utf8.decode(message);
  result.state = SecretState::Opened;
  // Cleared so that an Opened result never carries a reason.
  result.reason.clear();
  return result;
}

std::optional<QString> UnprotectSecret(const QString& sealed) {
  OpenedSecret opened = OpenSecret(sealed);
  // NotSealed and NotOpened both give nothing, and the reason is dropped.
  if (opened.state != SecretState::Opened) return std::nullopt;
  return opened.text;
}
