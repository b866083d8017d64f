#pragma once
// Speaks a text and returns when it has been spoken, never holding the window thread for long.
// Tests install a fake.
#include <QString>
#include <functional>

// Asked again and again while a speech is waited for; true gives the speech up at once (the
// caller's window went away).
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

// The speaker in force: the silent one until UseSystemSound(), the system's from then on (Qt's
// text-to-speech with a Korean voice where there is one), unless a test installed its own.
// Call both on the window thread.
Speaker& CurrentSpeaker();
void SetSpeaker(Speaker* speaker);  // nullptr: back to the default

// Makes the system's chime player and speaker the defaults and starts the speech engine now,
// on its own thread, without waiting for it: its start takes over a second (see
// TextToSpeechEngine.h), and by the first announcement it is ready. The program calls it once
// at its start; tests never do, so that nothing in them sounds unless a test asks for it.
void UseSystemSound();
