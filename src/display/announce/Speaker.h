#pragma once
// Speaks a text and returns when it has been spoken. Tests install a fake.
#include <QString>

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void speak(const QString& text) = 0;
};

Speaker& CurrentSpeaker();
void SetSpeaker(Speaker* speaker);  // nullptr: the real one
