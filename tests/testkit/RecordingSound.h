#pragma once
// The chime and the voice as tests see them: every play and every spoken text is recorded with
// the tick it came at. The voice takes speakMs to speak (letting window events run meanwhile),
// and a hook runs at each chime and at the start of each speech.
#include <QString>
#include <functional>
#include <vector>

#include "display/announce/ChimePlayer.h"
#include "display/announce/Speaker.h"
#include "platform/Clock.h"
#include "platform/Delay.h"

class RecordingSound final : public ChimePlayer, public Speaker {
 public:
  struct Event {
    QString what;  // "chime", "speech", "spoken" or "abandoned"
    QString text;  // the file played or the text spoken
    uint32_t tick;
  };
  std::vector<Event> events;
  int32_t speakMs = 0;
  std::function<void()> onChime, onSpeech;

  RecordingSound() {
    SetChimePlayer(this);
    SetSpeaker(this);
  }
  ~RecordingSound() override {
    SetChimePlayer(nullptr);
    SetSpeaker(nullptr);
  }

  void play(const QString& wavPath) override {
    events.push_back({QStringLiteral("chime"), wavPath, GetTick()});
    if (onChime) onChime();
  }
  void speak(const QString& text, const SpeechAbandoned& abandoned = {}) override {
    events.push_back({QStringLiteral("speech"), text, GetTick()});
    if (onSpeech) onSpeech();
    // A speech given up by its caller ends there, as the real speaker stops it.
    const bool givenUp = WaitUntil(speakMs, [&] { return abandoned && abandoned(); });
    events.push_back({givenUp ? QStringLiteral("abandoned") : QStringLiteral("spoken"), text, GetTick()});
  }

  std::vector<QString> texts(const QString& what) const {
    std::vector<QString> found;
    for (const Event& e : events)
      if (e.what == what) found.push_back(e.text);
    return found;
  }
};
