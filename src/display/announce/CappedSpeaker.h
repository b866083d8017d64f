#pragma once
// A Speaker on top of an asynchronous SpeechEngine: hands the text over and waits for its end,
// letting window events run, but never longer than a cap that grows with the text, up to a
// ceiling.
//
// A call that is not spoken still goes on (it is shown and acknowledged), so the main log is the
// only place that tells why the shop hears nothing: one line for each cause the first time it
// stops a speech, not one for every call. A cause is the engine's fault, its kind with its
// detail (see SpeechFault), or a speech ended by its cap, whatever the cap's figure was. When a
// call is heard again after the log told of a silence, one line says so, and from then on each
// cause is news again: a speech-dispatcher that ends again is told again.
#include <QString>
#include <cstdint>
#include <set>
#include <utility>

#include "display/announce/Announcement.h"
#include "display/announce/SpeechEngine.h"
#include "display/announce/Speaker.h"

// The cap of one speech: baseMs + perCharMs for each character (UTF-16 code unit) of the text.
// The figures come from espeak-ng's Korean voice through speech-dispatcher, measured from the
// call to the end of the speech: "1234 ! ! " 2.9 s, "9999  9999 ! ! " 4.9 s,
// "12  34 ! ! 호출되었습니다." 3.7 s, a 39-character announcement 7.5 s, a 78-character one
// 12.6 s (about 1.5 s of pauses and start, then 150 to 200 ms a Hangul syllable and up to
// 420 ms a digit, since numbers are read as words). The cap is 1.5 to 2.3 times those, and
// also covers an engine that is still starting (1.2 to 1.4 s). It never passes ceilingMs, which
// keeps a whole announcement within kAnnouncementCeilingMs however long the number is.
struct SpeechCap {
  int32_t baseMs = 3000;
  int32_t perCharMs = 300;
  int32_t ceilingMs = kSpeechCeilingMs;
};
int32_t SpeechCapMs(const QString& text, SpeechCap cap = {});

// The lines of the engine's faults that one speaker writes at the most, and as many of speeches
// ended by their cap. The details come from a small fixed set (the engine's own messages, which
// name at most the machine's voices, languages and speech modules, and the locale variables of
// the process), and a cause is told again only after speech was heard again, so a real run stays
// far below it; the bound keeps an engine whose detail changed at every call, or one that fails
// every other call, from writing a line for every call.
inline constexpr size_t kMaxSpeechFaultLines = 8;

class CappedSpeaker final : public Speaker {
 public:
  explicit CappedSpeaker(SpeechEngine& engine, SpeechCap cap = {}) : engine_(engine), cap_(cap) {}
  void speak(const QString& text, const SpeechAbandoned& abandoned = {}) override;

 private:
  void logEngineFault();
  void logCap(int32_t capMs);
  void writeLine(const QString& message);
  // What each speech that was not given up ends with: heard, or not.
  void heard();
  void notHeard();

  SpeechEngine& engine_;
  SpeechCap cap_;
  // The causes told since speech was last heard after a silence.
  std::set<std::pair<SpeechFaultKind, QString>> faultsLogged_;
  bool capLogged_ = false;
  size_t faultLines_ = 0, capLines_ = 0;  // over the speaker's life
  bool wroteSinceHeard_ = false;          // a line since a call was last heard
  bool silenceTold_ = false;              // a call was not heard, and the log said why
};
