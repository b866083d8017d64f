#include "platform/SecretProtection.h"

#include <sodium.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileDescriptorIo.h"

namespace {

constexpr unsigned char kFormatVersion = 1;
constexpr const char* kKeyFileName = "user.key";
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

QString DataHome() {
  // XDG says a relative value is to be ignored.
  const QByteArray xdg = qgetenv("XDG_DATA_HOME");
  if (xdg.startsWith('/')) return QString::fromLocal8Bit(xdg);
  QByteArray home = qgetenv("HOME");
  if (!home.startsWith('/')) {
    const passwd* pw = getpwuid(geteuid());
    if (!pw || !pw->pw_dir) return {};
    home = pw->pw_dir;
  }
  return QString::fromLocal8Bit(home) + QStringLiteral("/.local/share");
}

// Closes a descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Opens the key folder, making it when asked. The folder must be a real directory of this user;
// one of ours with a wider mode is narrowed to 0700.
int OpenKeyFolder(bool create) {
  const QString folder = SecretKeyFolder();
  if (folder.isEmpty()) return -1;
  const QByteArray path = QFile::encodeName(folder);
  if (create) {
    QDir().mkpath(DataHome());
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return -1;
  }
  const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The key is used only when it is a regular file of this user that nobody else can read.
bool LoadKey(int dirFd, Key& key) {
  Fd file(::openat(dirFd, kKeyFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.fd < 0) return false;
  struct stat st {};
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0 ||
      st.st_size != off_t(key.size()))
    return false;
  return ReadAll(file.fd, key.data(), key.size());
}

// Writes a fresh key under a temporary name and links it into place, so a reader never sees a
// half-written key and a key that another start made first wins.
bool CreateKey(int dirFd, Key& key) {
  randombytes_buf(key.data(), key.size());
  unsigned char tag[8];
  randombytes_buf(tag, sizeof tag);
  const QByteArray tmpName = QByteArray(kKeyFileName) + ".new-" + QByteArray(reinterpret_cast<const char*>(tag), sizeof tag).toHex();
  bool written = false;
  {
    Fd file(::openat(dirFd, tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.fd < 0) return false;
    written = ::fchmod(file.fd, 0600) == 0 && WriteAll(file.fd, key.data(), key.size()) && ::fsync(file.fd) == 0;
  }
  const bool linked = written && ::linkat(dirFd, tmpName.constData(), dirFd, kKeyFileName, 0) == 0;
  const int linkErrno = errno;
  ::unlinkat(dirFd, tmpName.constData(), 0);
  if (linked) return true;
  return written && linkErrno == EEXIST && LoadKey(dirFd, key);
}

bool ObtainKey(bool create, Key& key) {
  if (!SodiumReady()) return false;
  Fd dir(OpenKeyFolder(create));
  if (dir.fd < 0) return false;
  if (LoadKey(dir.fd, key)) return true;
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
  QByteArray out(int(1 + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size()), '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  bytes[0] = kFormatVersion;
  randombytes_buf(bytes + 1, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(bytes + 1 + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
                        size_t(message.size()), bytes + 1, key.data());
  sodium_memzero(key.data(), key.size());
  return QString::fromLatin1(out.toBase64());
}

std::optional<QString> UnprotectSecret(const QString& sealed) {
  for (const QChar c : sealed)
    if (c.unicode() > 0x7f) return std::nullopt;
  const auto decoded =
      QByteArray::fromBase64Encoding(sealed.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  const QByteArray& data = *decoded;
  constexpr qsizetype kOverhead = 1 + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  if (data.size() < kOverhead || static_cast<unsigned char>(data[0]) != kFormatVersion) return std::nullopt;
  Key key{};
  if (!ObtainKey(false, key)) return std::nullopt;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
  QByteArray message(int(data.size() - kOverhead), '\0');
  const bool opened =
      crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), bytes + 1 + crypto_secretbox_NONCEBYTES,
                                 size_t(data.size() - 1 - crypto_secretbox_NONCEBYTES), bytes + 1, key.data()) == 0;
  sodium_memzero(key.data(), key.size());
  if (!opened) return std::nullopt;
  return QString::fromUtf8(message);
}
