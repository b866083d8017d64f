#include "display/announce/ChimePlayer.h"

#include <QFile>
#include <QUrl>

#include "display/announce/CompleteWav.h"

namespace {
// Far more than any chime; a larger file is not read (nor played).
constexpr qint64 kMaxWavBytes = 16 * 1024 * 1024;

bool IsPlayableFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxWavBytes) return false;
  return IsCompleteWav(file.read(kMaxWavBytes));
}
}  // namespace

void SoundEffectChimePlayer::play(const QString& wavPath) {
  effect_.stop();
  // See CompleteWav.h: a file cut short would hang QSoundEffect's loader, and with it us.
  if (!IsPlayableFile(wavPath)) return;
  const QUrl url = QUrl::fromLocalFile(wavPath);
  // A file that loaded is kept and replays at once. Setting the same source again would not
  // reload it, so one that failed to load is cleared and loaded afresh.
  if (effect_.source() != url || effect_.status() == QSoundEffect::Error) {
    effect_.setSource(QUrl());
    effect_.setSource(url);
  }
  // Playing before the file has loaded is fine: the effect starts once it has.
  effect_.play();
}
