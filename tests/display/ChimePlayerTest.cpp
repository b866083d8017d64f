// The real chime player on a machine without any audio server: whatever the file (ours, none,
// text, cut short), play() returns at once, the window thread goes on, and a later play and
// the player's end do not hang. (With a server, RealSoundTest hears the chime.)
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "TestKit.h"
#include "display/announce/ChimePlayer.h"
#include "platform/Delay.h"

namespace {

TEST(SoundEffectChimePlayer, WithoutAnAudioServerNoFileHoldsTheWindowThread) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Before anything in this process touches audio: a server that does not exist.
  qputenv("PULSE_SERVER", QFile::encodeName("unix:" + dir.path() + "/no-server"));
  const QString chime = BuildBinDir() + "/sound/DDD.wav";
  QFile ours(chime);
  ASSERT_TRUE(ours.open(QIODevice::ReadOnly));
  const QByteArray whole = ours.readAll();
  // Files that Qt's loader never finishes with (it would hang the next play), and others.
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {{"empty.wav", QByteArray()},
               {"text.wav", QByteArray("garbage\n")},
               {"cut-header.wav", whole.left(30)},
               {"cut-data.wav", whole.left(1000)},
               {"folder.wav", QByteArray()}};
  for (const auto& f : files) {
    if (QByteArray(f.name) == "folder.wav") {
      ASSERT_TRUE(QDir(dir.path()).mkdir(f.name));
      continue;
    }
    QFile out(dir.path() + "/" + f.name);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(f.bytes);
  }

  {
    SoundEffectChimePlayer player;
    QStringList plays = {chime, dir.path() + "/missing.wav"};
    for (const auto& f : files) plays << dir.path() + "/" + f.name << chime;
    for (const QString& file : plays) {
      QElapsedTimer wall;
      wall.start();
      player.play(file);
      // A hang is for ever; these bounds only need to be far above a slow machine's time.
      EXPECT_LT(wall.elapsed(), 3000) << file.toStdString();
      int ticks = 0;
      QTimer timer;
      QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
      timer.start(20);
      EXPECT_TRUE(WaitUntil(10000, [&] { return ticks >= 3; })) << "the window thread stands still after " << file.toStdString();
    }
  }  // and the player's end does not wait for ever either
}

}  // namespace
