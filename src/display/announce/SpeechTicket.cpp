/*
 * Marks a speech ticket finished and wakes the window thread once.
 */
#include "display/announce/SpeechEngine.h"

#include "platform/Delay.h"

void SpeechTicket::finish() {
  // The exchange lets only the first call wake the window thread.
  if (!finished_.exchange(true)) WakeWindowThread();
}
