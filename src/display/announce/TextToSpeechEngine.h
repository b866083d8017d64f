#pragma once
// The system's speech engine: a connection to speech-dispatcher (Qt's QTextToSpeech with a Korean
// voice where there is one, see TextToSpeechConnection.h), on a thread of its own, made anew when
// it stops working.
//
// Why a thread: the connection's constructor blocks while it fetches and parses the list of
// every voice from speech-dispatcher: 1.2 to 1.4 s here, minutes under AddressSanitizer, and more
// than 40 s has been seen on a machine without an audio server. Nothing of it runs on the
// window thread: making and dropping connections, the choice of voice and every call run on the
// engine's thread, and the window thread only hands texts over and reads atomic flags. Without
// an audio server the start took its usual time here, but a speech then never ended: the
// speaker's cap is what ends the wait.
//
// Why anew: speech-dispatcher may end (a crash, an update), and a connection whose
// speech-dispatcher has gone never connects again; it fails every text, with an error or without
// a word. A connection that fails a text (an error, or the text not begun within beginWithinMs)
// is dropped, and the new one starts a new speech-dispatcher as the first one did. The text gets
// the new connection at once if it has not had a new start yet, and is spoken through it;
// otherwise the next text does. So one text costs at most one new start. A machine without any
// speech waits for no start at all: with no engine installed none is tried, and an engine whose
// start failed is started anew in the background (restart()) while the speaker goes on without it.
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>

#include "display/announce/SpeechConnection.h"
#include "display/announce/SpeechEngine.h"
#include "display/announce/TextToSpeechConnection.h"

class TextToSpeechEngine final : public SpeechEngine {
 public:
  // Starts the thread and, on it, the first connection; returns at once. connect makes the
  // connections, on the engine's thread.
  explicit TextToSpeechEngine(SpeechConnector connect = ConnectTextToSpeech, int beginWithinMs = kBeginWithinMs);
  // Ends the engine and its thread, waiting at most kShutdownWaitMs; a thread still stuck in
  // the service after that is left to the process's end rather than waited for.
  ~TextToSpeechEngine() override;
  TextToSpeechEngine(const TextToSpeechEngine&) = delete;
  TextToSpeechEngine& operator=(const TextToSpeechEngine&) = delete;

  bool usable() const override;
  void restart() override;
  SpeechFault fault() const override;
  std::shared_ptr<SpeechTicket> start(const QString& text) override;
  void stop(const std::shared_ptr<SpeechTicket>& ticket) override;

  // Stops the text under way, if any, and waits at most capMs for the service to have stopped
  // it; returns at once when no text is under way. For the program's end at once: the speech
  // service is a process of its own and would speak the call to its end after the program had
  // gone. Window thread, as start().
  void silence(int capMs);

  // How long the latest start of a connection took, in ms; -1 while it is under way.
  int64_t startMs() const { return state_->startMs.load(); }

  static constexpr int kShutdownWaitMs = 2000;
  // A text began 50 to 200 ms after it was handed over here, under AddressSanitizer too; one not
  // begun ten times later has been lost by its connection.
  static constexpr int kBeginWithinMs = 2000;

 private:
  // Shared with the worker, which may outlive this object (see the destructor).
  struct State {
    std::atomic<bool> unusable{false};
    std::atomic<bool> installed{true};   // false once no engine at all was found: for good
    std::atomic<bool> restarting{false};  // a start asked by restart() is under way or waiting
    std::atomic<int64_t> startMs{-1};
    mutable std::mutex mutex;
    SpeechFault fault;  // under mutex
    void setFault(const SpeechFault& now) {
      const std::lock_guard<std::mutex> lock(mutex);
      fault = now;
    }
  };
  class Worker;
  std::shared_ptr<State> state_;
  QThread* thread_;
  Worker* worker_;  // lives on thread_
  std::weak_ptr<SpeechTicket> latest_;  // the text handed over last
};
