// A file replaced as a whole: the new file takes the old one's place with its owner, group and
// mode, through links, and for good once the call returns.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "FileFaults.h"
#include "TestKit.h"
#include "platform/WholeFile.h"

namespace {
// While not null, the file system calls that make a replacement last: each fsync (the file or
// folder it syncs) and each rename, in order.
QStringList* gDurableSteps = nullptr;

QString FdPath(int fd) {
  char buffer[4096];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buffer, sizeof buffer);
  return n < 0 ? QStringLiteral("?") : QFile::decodeName(QByteArray(buffer, n));
}
}  // namespace

// The program's code is linked into this executable, so these stand in for the C library's own
// and hand each call on to it.
extern "C" int fsync(int fd) {
  static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
  if (gDurableSteps) gDurableSteps->append("fsync " + FdPath(fd));
  return real(fd);
}
extern "C" int rename(const char* from, const char* to) noexcept {
  static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
  if (gDurableSteps) gDurableSteps->append("rename " + QFile::decodeName(from) + " " + QFile::decodeName(to));
  return real(from, to);
}

namespace {
struct stat StatOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString() << ": " << std::strerror(errno);
  return st;
}

class WholeFileTest : public ProgramFixture {
 protected:
  bool replace(const QString& name, const QByteArray& content, QString* why = nullptr) {
    return ReplaceFileContent(pathOf(name), content, why);
  }
  void link(const QString& name, const QByteArray& to) {
    ASSERT_EQ(::symlink(to.constData(), QFile::encodeName(pathOf(name)).constData()), 0) << std::strerror(errno);
  }
  QString linkText(const QString& name) {
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(pathOf(name)).constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, n));
  }
  QStringList entries(const QString& sub = ".") {
    return QDir(pathOf(sub)).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // Mirodel.cfg as a shop left it, with its old content, owner, group and mode.
  void placeOld(uid_t uid, gid_t gid, mode_t mode) {
    writeFile("Mirodel.cfg", kOld);
    ASSERT_EQ(::chown(QFile::encodeName(pathOf("Mirodel.cfg")).constData(), uid, gid), 0);
    ASSERT_TRUE(SetMode(pathOf("Mirodel.cfg"), mode));
  }
  // The saved Mirodel.cfg holds the new content, with that owner, group and mode, and nothing is
  // left beside it; then it goes, for the next case.
  void expectNew(uid_t uid, gid_t gid, mode_t mode) {
    const struct stat st = StatOf(pathOf("Mirodel.cfg"));
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);
    EXPECT_EQ(st.st_mode, mode) << "octal " << std::oct << st.st_mode;
    EXPECT_EQ(readFile("Mirodel.cfg"), kNew);
    EXPECT_EQ(entries(), QStringList{"Mirodel.cfg"});
    ASSERT_TRUE(QFile::remove(pathOf("Mirodel.cfg")));
  }
  static constexpr const char* kOld = "[Set]\r\nLeftC=1\r\n";
  static constexpr const char* kNew = "[Set]\r\nLeftC=2\r\n";
};

// After a run as root, the shop's user can still save: the new file is the old one's owner's,
// with its group and every mode bit (set-group-ID and sticky included). A plain user cannot give
// a file away and keeps it, with the old mode.
TEST_F(WholeFileTest, TheNewFileKeepsOwnerGroupAndEveryModeBit) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const struct {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    bool asPlainUser;  // 65534
    uid_t newUid;
    gid_t newGid;
    mode_t newMode;
  } cases[] = {
      {65534, 65534, 02664, false, 65534, 65534, 0102664},
      {65534, 0, 04750, false, 65534, 0, 0104750},
      {0, 65534, 01640, false, 0, 65534, 0101640},
      {12345, 54321, 06775, false, 12345, 54321, 0106775},
      {0, 0, 0666, true, 65534, 65534, 0100666},
  };
  ASSERT_TRUE(SetMode(folder(), 0777));
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::number(c.mode, 8).toStdString());
    ASSERT_NO_FATAL_FAILURE(placeOld(c.uid, c.gid, c.mode));
    QString why;
    bool replaced;
    {
      std::optional<AsPlainUser> plainUser;
      if (c.asPlainUser) plainUser.emplace();
      replaced = replace("Mirodel.cfg", kNew, &why);
    }
    EXPECT_TRUE(replaced) << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(expectNew(c.newUid, c.newGid, c.newMode));
  }
}

// A plain user's save, by a child process that is nothing but that user: uid, primary group and
// supplementary groups. What the kernel refuses or clears for such a user is only seen there:
// the root that runs the tests may do everything, and a thread that only reaches files as
// another user keeps the process's groups. True when the child saved.
bool ReplacedByPlainUser(const QString& path, const QByteArray& content, uid_t uid, gid_t gid,
                         std::vector<gid_t> groups) {
  const pid_t child = ::fork();
  if (child == 0) {
    const bool dropped = ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
    ::_exit(dropped ? (ReplaceFileContent(path, content) ? 0 : 1) : 2);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "the child could not become uid " << uid;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A plain user keeps what the kernel lets him give: the group of a file he does not own, where he
// belongs to it (so the group's other accounts can still save), and the set-user-ID and
// set-group-ID bits of his own file, which a write by him clears from the file written.
TEST_F(WholeFileTest, APlainUsersSaveKeepsTheGroupAndTheSetIdBitsItMayGive) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may run a child as another user";
  constexpr uid_t kUser = 1234;
  constexpr gid_t kOwnGroup = 1234;
  constexpr gid_t kShopGroup = 5555;
  const struct {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    uid_t newUid;
    gid_t newGid;
    mode_t newMode;
  } cases[] = {
      {0, kShopGroup, 0664, kUser, kShopGroup, 0100664},
      {0, kShopGroup, 02775, kUser, kShopGroup, 0102775},
      {0, 4321, 0666, kUser, kOwnGroup, 0100666},  // a group he is not in: his own
      {kUser, kOwnGroup, 04640, kUser, kOwnGroup, 0104640},
      {kUser, kOwnGroup, 02750, kUser, kOwnGroup, 0102750},
      {kUser, kShopGroup, 02750, kUser, kShopGroup, 0102750},
      {kUser, kOwnGroup, 07777, kUser, kOwnGroup, 0107777},
  };
  ASSERT_TRUE(SetMode(folder(), 0777));
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::number(c.mode, 8).toStdString() + " " + QString::number(c.uid).toStdString() + ":" +
                 QString::number(c.gid).toStdString());
    ASSERT_NO_FATAL_FAILURE(placeOld(c.uid, c.gid, c.mode));
    EXPECT_TRUE(ReplacedByPlainUser(pathOf("Mirodel.cfg"), kNew, kUser, kOwnGroup, {kShopGroup}));
    ASSERT_NO_FATAL_FAILURE(expectNew(c.newUid, c.newGid, c.newMode));
  }
}

// A link at the name is where the shop keeps the file: its target gets the content, and is
// created when it is missing, the link itself staying a link. A target in a folder that does not
// exist fails, changing nothing.
TEST_F(WholeFileTest, ALinkIsFollowedToItsTargetEvenAMissingOne) {
  ASSERT_TRUE(QDir().mkpath(pathOf("kept")));
  writeFile("kept/old.cfg", "old");
  const QByteArray absoluteMissing = QFile::encodeName(pathOf("kept/absolute.cfg"));
  const struct {
    const char* name;
    QByteArray to;         // the link's own text
    const char* lastLink;  // the last link of a chain, when the first leads to another
    QByteArray lastTo;
    const char* holds;  // the file that gets the content; nullptr: the replacement fails
  } cases[] = {
      {"existing", "kept/old.cfg", nullptr, "", "kept/old.cfg"},
      {"dangling", "kept/new.cfg", nullptr, "", "kept/new.cfg"},
      {"chain", "second", "second", absoluteMissing, "kept/absolute.cfg"},
      {"no folder", "gone/new.cfg", nullptr, "", nullptr},
      {"loop", "loop", nullptr, "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    link(c.name, c.to);
    if (c.lastLink) link(c.lastLink, c.lastTo);
    QString why;
    const bool replaced = replace(c.name, "[Set]\r\n", &why);
    EXPECT_EQ(replaced, c.holds != nullptr) << why.toStdString();
    EXPECT_TRUE(S_ISLNK(StatOf(pathOf(c.name)).st_mode));
    EXPECT_EQ(linkText(c.name), QFile::decodeName(c.to));
    if (c.holds) {
      EXPECT_EQ(readFile(c.holds), "[Set]\r\n");
    }
  }
  EXPECT_EQ(entries("kept"), (QStringList{"absolute.cfg", "new.cfg", "old.cfg"}));
  QString why;
  EXPECT_FALSE(replace("no folder", "x", &why));
  EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(ENOENT)));
  EXPECT_FALSE(replace("loop", "x", &why));
  EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(ELOOP)));
  EXPECT_EQ(entries(), (QStringList{"chain", "dangling", "existing", "kept", "loop", "no folder", "second"}));
}

// The new file is synced before it takes the name, and its folder after: a power cut then leaves
// the old content or the new one under the name, never an empty file, never the old one back.
TEST_F(WholeFileTest, TheFileAndThenItsFolderAreSynced) {
  ASSERT_TRUE(QDir().mkpath(pathOf("kept")));
  writeFile("kept/Mirodel.cfg", "old");
  link("Mirodel.cfg", "kept/Mirodel.cfg");
  QStringList steps;
  gDurableSteps = &steps;
  const bool replaced = replace("Mirodel.cfg", "new");
  gDurableSteps = nullptr;
  EXPECT_TRUE(replaced);
  // Paths from the test's folder, the random part of the new file's name as "*".
  const QString canonical = QDir(folder()).canonicalPath();
  for (QString& s : steps) {
    s.replace(canonical + "/", "").replace(folder() + "/", "");
    s.replace(QRegularExpression("\\.[0-9a-f]+\\.new\\b"), ".*.new");
  }
  EXPECT_EQ(steps, (QStringList{"fsync kept/Mirodel.cfg.*.new", "rename kept/Mirodel.cfg.*.new kept/Mirodel.cfg",
                                "fsync kept"}));
  EXPECT_EQ(readFile("kept/Mirodel.cfg"), "new");
}
}  // namespace
