#include "display/announce/SpeechEngine.h"

#include "support/Delay.h"

void SpeechTicket::finish() {
  if (!finished_.exchange(true)) WakeWindowThread();
}
