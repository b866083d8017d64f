#include "display/announce/CappedSpeaker.h"

#include <algorithm>

#include "platform/Delay.h"

int32_t SpeechCapMs(const QString& text, SpeechCap cap) {
  const int64_t ms = int64_t(cap.baseMs) + int64_t(cap.perCharMs) * text.size();
  return int32_t(std::clamp<int64_t>(ms, 0, INT32_MAX));
}

void CappedSpeaker::speak(const QString& text, const SpeechAbandoned& abandoned) {
  const auto given = [&] { return abandoned && abandoned(); };
  if (text.isEmpty() || !engine_.usable() || given()) return;
  const std::shared_ptr<SpeechTicket> ticket = engine_.start(text);
  WaitUntil(SpeechCapMs(text, cap_), [&] { return ticket->finished() || given(); });
  if (!ticket->finished()) {
    ticket->cancel();
    engine_.stop(ticket);
  }
}
