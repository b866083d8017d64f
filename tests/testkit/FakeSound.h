#pragma once
// Stand-ins for the chime player and the speaker that play and say nothing but write what they
// were asked into one ordered log, stamped with the tick of the clock in force (a FakeClock in
// most tests), so a test can check what sounded, in which order and when.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "display/announce/ChimePlayer.h"
#include "display/announce/Speaker.h"
#include "support/Clock.h"

struct SoundEvent {
  QString kind;  // "chime", "speech", or "abandoned" (a speech whose caller gave it up)
  QString text;  // the WAV path, or the spoken text
  uint32_t tick = 0;
};

class SoundLog {
 public:
  void add(const QString& kind, const QString& text) { events.push_back({kind, text, GetTick()}); }
  // "kind: text" per event, in order: the easy thing to compare with a literal list.
  QStringList lines() const {
    QStringList out;
    for (const SoundEvent& e : events) out << e.kind + ": " + e.text;
    return out;
  }
  std::vector<SoundEvent> events;
};

class FakeChimePlayer final : public ChimePlayer {
 public:
  explicit FakeChimePlayer(SoundLog& log) : log_(log) {}
  void play(const QString& wavPath) override { log_.add(QStringLiteral("chime"), wavPath); }

 private:
  SoundLog& log_;
};

class FakeSpeaker final : public Speaker {
 public:
  explicit FakeSpeaker(SoundLog& log) : log_(log) {}
  // Runs inside speak(), after the speech was logged: what happens while the text is spoken
  // (advance a fake clock, click a button, run events). A caller that gave the speech up by
  // the end of it gets an "abandoned" entry.
  std::function<void(const QString& text)> whileSpeaking;

  void speak(const QString& text, const SpeechAbandoned& abandoned = {}) override {
    log_.add(QStringLiteral("speech"), text);
    if (whileSpeaking) whileSpeaking(text);
    if (abandoned && abandoned()) log_.add(QStringLiteral("abandoned"), text);
  }

 private:
  SoundLog& log_;
};
