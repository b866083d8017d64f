#pragma once
// A text played character by character from sound files: a silence first, then one file per
// character ("<character>.wav") with a pause after each, then a closing file. Waits let window
// events run. Nothing in the program calls it: it is there for a sound folder that holds one
// file per character.
#include <QString>
#include <cstdint>

inline constexpr const char* kSilenceFile = "묵음.wav";
inline constexpr const char* kClosingFile = "준비.wav";

// How long a character's sound is given before the next one: 450 ms for "4", 300 ms for "6",
// 400 ms for every other character.
int32_t CharacterPauseMs(QChar character);

// Plays text through the chime player from the sound folder (gSoundPath), gapMs more pause after
// each sound but the last. True when the sequence ran to its end or text was empty; false when an
// error ended it (the error-log line of frmAlarm->PlaySound is written; in test mode the
// sequence goes on).
bool PlaySound(const QString& text, int32_t gapMs);
