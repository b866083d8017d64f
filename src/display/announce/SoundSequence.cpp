/*
 * Plays a text as a chain of sound files. Each play and each wait is one numbered step of the
 * handler, and the first step that fails ends the sequence.
 */
#include "display/announce/SoundSequence.h"

#include "display/announce/ChimePlayer.h"
#include "log/ErrorHandler.h"
#include "platform/Delay.h"
#include "platform/ProgramFolder.h"
#include "state/ProgramState.h"

int32_t CharacterPauseMs(QChar character) {
  if (character == QLatin1Char('4')) return 450;
  if (character == QLatin1Char('6')) return 300;
  return 400;
}

bool PlaySound(const QString& text, int32_t gapMs) {
  if (text.isEmpty()) return true;
  ErrorHandler handler(QStringLiteral("frmAlarm"), QStringLiteral("PlaySound"));
  auto play = [](const QString& file) { CurrentChimePlayer().play(PathIn(gSoundPath, file)); };
  int32_t line = 0;
  // Steps are numbered from 1 in the order they run. The silence is 1 and its two waits are 2 and
  // 3, then each character takes three steps, so the first character's file is step 4.
  auto step = [&](const std::function<void()>& statement) { return handler.run(++line, statement); };
  if (!step([&] { play(QString::fromUtf8(kSilenceFile)); })) return false;
  if (!step([] { Delay(10); })) return false;
  if (!step([&] { Delay(gapMs); })) return false;
  for (const QChar character : text) {
    if (!step([&] { play(QString(character) + QStringLiteral(".wav")); })) return false;
    if (!step([&] { Delay(CharacterPauseMs(character)); })) return false;
    if (!step([&] { Delay(gapMs); })) return false;
  }
  return step([&] { play(QString::fromUtf8(kClosingFile)); });
}
