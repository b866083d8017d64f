/*
 * Prunes log files in the program folder. listMatching collects the regular, non-hidden files
 * whose names fit one pattern, and QuickSort orders them by ordinal name. 로그_파일_삭제 then deletes
 * from the front of that order until kLogFilesKept remain. Each stage runs through one
 * ErrorHandler, and deletion goes through the LogFileDeleter when one is installed.
 */
#include "log/LogRetention.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "log/ErrorHandler.h"
#include "platform/ProgramFolder.h"

namespace {
// Empty until SetLogFileDeleter installs a deleter; while it is empty, deleteFile unlinks the file
// directly.
LogFileDeleter gDeleter;

void deleteFile(const QString& path) {
  if (gDeleter) {
    gDeleter(path);
    return;
  }
  // Removing a name needs no write right on the file itself, so read-only logs go as well.
  if (::unlink(QFile::encodeName(path).constData()) != 0) throw SystemError(errno);
}

// The names of the ordinary, visible files of folder that match pattern, in directory order.
QStringList listMatching(const QString& folder, const QString& pattern) {
  const QByteArray dirPath = QFile::encodeName(folder);
  DIR* dir = ::opendir(dirPath.constData());
  if (!dir) throw SystemError(errno);
  QStringList names;
  // readdir returns null both at the end and on error, so errno is cleared before each call; a
  // nonzero value after the loop then means a read error.
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const QString name = QFile::decodeName(entry->d_name);
    if (name.startsWith(QLatin1Char('.')) || !MatchesLogPattern(name, pattern)) continue;
    struct stat st {};
    // Checked relative to the open folder without following links, so symbolic links and folders
    // are both skipped.
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      names.append(name);
    errno = 0;
  }
  const int readError = errno;
  ::closedir(dir);
  if (readError != 0) throw SystemError(readError);
  return names;
}
}  // namespace

QStringList LogRetentionPatterns() {
  return {QStringLiteral("??????.log"),          QStringLiteral("??????_XmlHttp.log"),
          QStringLiteral("??????_WinHttp.log"),  QStringLiteral("??????_WinHttp_1.log"),
          QStringLiteral("??????_WinHttp_2.log"), QStringLiteral("??????_WinHttp_3.log"),
          QStringLiteral("??????_WinHttp_4.log")};
}

bool MatchesLogPattern(const QString& name, const QString& pattern) {
  if (name.size() != pattern.size()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar p = pattern.at(i);
    if (p != QLatin1Char('?') && p.toCaseFolded() != name.at(i).toCaseFolded()) return false;
  }
  return true;
}

void SwapItems(QStringList& arr, int32_t a, int32_t b) { arr.swapItemsAt(a, b); }

void QuickSort(QStringList& arr, int32_t lo, int32_t hi) {
  // -2 selects the whole range; for an empty list hi becomes -1, and lo >= hi returns at once.
  if (lo == -2) lo = 0;
  if (hi == -2) hi = int32_t(arr.size()) - 1;
  if (lo >= hi) return;
  const QString pivot = arr.at((lo + hi) / 2);
  int32_t i = lo, j = hi;
  while (i <= j) {
    while (QString::compare(arr.at(i), pivot, Qt::CaseSensitive) < 0) ++i;
    while (QString::compare(arr.at(j), pivot, Qt::CaseSensitive) > 0) --j;
    if (i <= j) {
      SwapItems(arr, i, j);
      ++i;
      --j;
    }
  }
  QuickSort(arr, lo, j);
  QuickSort(arr, i, hi);
}

void 로그_파일_삭제(const QString& pattern) {
  ErrorHandler handler(QStringLiteral("lib_misc"), QStringLiteral("로그_파일_삭제"));
  const QString folder = ProgramFolder();
  QStringList names;
  if (!handler.run(10, [&] { names = listMatching(folder, pattern); })) return;
  // For example, 25 matches leave a surplus of 4, and the first four sorted names are deleted; 21
  // or fewer return before any sorting.
  if (names.size() <= kLogFilesKept) return;
  if (!handler.run(20, [&] { QuickSort(names, -2, -2); })) return;
  const qsizetype surplus = names.size() - kLogFilesKept;
  for (qsizetype k = 0; k < surplus; ++k) {
    const QString path = PathIn(folder, names.at(k));
    if (!handler.run(30, [&] { deleteFile(path); })) return;
  }
}

void SetLogFileDeleter(LogFileDeleter deleter) { gDeleter = std::move(deleter); }
