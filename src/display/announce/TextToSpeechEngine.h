#pragma once
// The system's speech engine: Qt's QTextToSpeech through speech-dispatcher, with a Korean voice
// where there is one, on a thread of its own.
//
// Why a thread: the engine's constructor blocks while it fetches and parses the list of every
// voice from speech-dispatcher: 1.2 to 1.4 s here, minutes under AddressSanitizer, and more
// than 40 s has been seen on a machine without an audio server. Nothing of it runs on the
// window thread: the constructor, the choice of voice and every call run on the engine's
// thread, and the window thread only hands texts over and reads atomic flags. Without an
// audio server the start took its usual time here, but a speech then never ended: the
// speaker's cap is what ends the wait.
#include <QByteArray>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "display/announce/SpeechEngine.h"

class TextToSpeechEngine final : public SpeechEngine {
 public:
  // Starts the thread and, on it, the engine; returns at once.
  TextToSpeechEngine();
  // Ends the engine and its thread, waiting at most kShutdownWaitMs; a thread still stuck in
  // the engine's start after that is left to the process's end rather than waited for.
  ~TextToSpeechEngine() override;
  TextToSpeechEngine(const TextToSpeechEngine&) = delete;
  TextToSpeechEngine& operator=(const TextToSpeechEngine&) = delete;

  bool usable() const override;
  SpeechFault fault() const override;
  std::shared_ptr<SpeechTicket> start(const QString& text) override;
  void stop(const std::shared_ptr<SpeechTicket>& ticket) override;

  // How long the engine took to start, in ms; -1 while it is still starting.
  int64_t startMs() const { return state_->startMs.load(); }

  static constexpr int kShutdownWaitMs = 2000;

 private:
  // Shared with the worker, which may outlive this object (see the destructor).
  struct State {
    std::atomic<bool> unusable{false};
    std::atomic<int64_t> startMs{-1};
    mutable std::mutex mutex;
    SpeechFault fault;  // under mutex
    void setFault(SpeechFaultKind kind, const QString& detail) {
      const std::lock_guard<std::mutex> lock(mutex);
      fault = {kind, detail};
    }
  };
  class Worker;
  std::shared_ptr<State> state_;
  QThread* thread_;
  Worker* worker_;  // lives on thread_
};

// The locale variables of the environment, as setlocale(LC_ALL, "") reads them, that name a
// locale this machine lacks: "NAME=value" joined by ", ", or empty. Speech-dispatcher does not
// start under such a locale, so the engine's failure names them.
QString MissingLocales(const std::function<QByteArray(const char*)>& environment = [](const char* name) { return qgetenv(name); });
