#pragma once
// Speech of the call display: a text spoken aloud by the platform's text-to-speech, as one
// synchronous call that never holds the window thread for long.
#include <QString>
#include <functional>

// Asked again and again while a speech is waited for; true gives the speech up at once (the
// caller's window went away, the program is ending).
using SpeechAbandoned = std::function<bool()>;

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Speaks text and returns when it has been spoken, or when its cap has passed (see
  // CappedSpeaker), or as soon as abandoned() holds, or at once when no speech engine is
  // usable or the text is empty. Window events and program timers run throughout the wait, as
  // in Delay(): any handler may run inside, so check your window afterwards. A speech that is
  // cut short is stopped.
  virtual void speak(const QString& text, const SpeechAbandoned& abandoned = {}) = 0;
};

// The speaker in force: the system speaker (Qt's text-to-speech, with a Korean voice where
// there is one) unless a test installed its own. SetSpeaker(nullptr) goes back to the system
// speaker. Call both on the window thread.
Speaker& CurrentSpeaker();
void SetSpeaker(Speaker* speaker);

// Starts the system speaker's engine now, on its own thread, without waiting for it: its start
// takes over a second (see TextToSpeechEngine.h). Call early (at program start) so that the
// first announcement finds it ready; the first CurrentSpeaker() does the same otherwise.
void StartSpeechEngine();
