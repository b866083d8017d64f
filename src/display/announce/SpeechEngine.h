#pragma once
// The asynchronous half of speech, below the Speaker's capped wait: an engine starts a text
// and reports, from whatever thread it runs on, when it is done with it.
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

// One text handed to an engine.
class SpeechTicket {
 public:
  // Whether the engine is done with the text: spoken to its end, cut by a newer text, failed,
  // or dropped. Any thread.
  bool finished() const { return finished_.load(); }
  // Called by the engine from any thread (more than once is harmless); wakes the wait.
  void finish();

  // Whether the text was spoken to its end: heard.
  bool spoken() const { return spoken_.load(); }
  // Finishes a text that was spoken to its end.
  void finishSpoken() {
    spoken_.store(true);
    finish();
  }

  // Whether the speaker gave the text up (its cap passed, or the caller abandoned it). An
  // engine that has not begun the text yet drops it rather than speak it late.
  bool cancelled() const { return cancelled_.load(); }
  void cancel() { cancelled_.store(true); }

 private:
  std::atomic<bool> finished_{false};
  std::atomic<bool> spoken_{false};
  std::atomic<bool> cancelled_{false};
};

// What keeps an engine from speaking a call as it should.
enum class SpeechFaultKind : uint8_t {
  None,
  NoEngine,  // no engine, or it did not start or stopped working: nothing is spoken
  NoVoice,   // no Korean voice: spoken with another voice, or, with no voice at all, not spoken
};
struct SpeechFault {
  SpeechFaultKind kind = SpeechFaultKind::None;
  QString detail;  // what the engine said, and what it found
};

class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;
  // False while the engine is known not to work: no engine installed, or its latest start
  // failed; true while it works and while its first start is under way. Any thread.
  virtual bool usable() const = 0;
  // Starts an engine that is not usable anew, on its own thread, and returns at once: usable
  // again once that start succeeds. Nothing when no engine is installed, or while a start is
  // still under way. The speaker asks for it once for each text it could not hand over.
  virtual void restart() = 0;
  // The engine's latest fault; kind None while it starts and while all is well. Any thread.
  virtual SpeechFault fault() const = 0;
  // Hands text to the engine and returns at once. A text handed over while another one is
  // spoken cuts that one short (it finishes).
  virtual std::shared_ptr<SpeechTicket> start(const QString& text) = 0;
  // Stops the ticket's speech if it is still under way; returns at once.
  virtual void stop(const std::shared_ptr<SpeechTicket>& ticket) = 0;
};
