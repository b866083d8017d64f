#pragma once
// One connection to the system's speech service, as the speech engine's thread uses it: made,
// handed texts, stopped and dropped there and nowhere else. The program's connections are
// QTextToSpeech objects (TextToSpeechConnection.h); tests script their own.
#include <QString>
#include <functional>
#include <memory>

#include "display/announce/SpeechEngine.h"

class SpeechConnection {
 public:
  enum class State { Ready, Speaking, Error };

  virtual ~SpeechConnection() = default;
  // Whether it can speak at all; when not, fault() says why.
  virtual bool canSpeak() const = 0;
  // What keeps it from speaking as it should, found when it was made (kind None when nothing).
  virtual SpeechFault fault() const = 0;
  // Hands the text over and returns; a text under way is cut short.
  virtual void say(const QString& text) = 0;
  virtual void stop() = 0;
  // What the service said of its latest error.
  virtual QString errorDetail() const = 0;

  // Told of each change of state on the engine's thread, also from inside say() and stop():
  // Speaking when a text begins, Ready when it has ended or was cancelled, Error when the
  // service failed it.
  std::function<void(State)> stateChanged;
};

// Makes a connection, blocking while the service starts; nullptr when no speech engine is
// installed at all.
using SpeechConnector = std::function<std::unique_ptr<SpeechConnection>()>;
