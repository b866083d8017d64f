#include "display/announce/CappedSpeaker.h"

#include <algorithm>

#include "log/Log.h"
#include "platform/Delay.h"

int32_t SpeechCapMs(const QString& text, SpeechCap cap) {
  const int64_t ms = int64_t(cap.baseMs) + int64_t(cap.perCharMs) * text.size();
  return int32_t(std::clamp<int64_t>(ms, 0, std::max(cap.ceilingMs, 0)));
}

namespace {
const QString kLinePrefix = QStringLiteral("w)Speaker->speak: ");
}  // namespace

void CappedSpeaker::speak(const QString& text, const SpeechAbandoned& abandoned) {
  const auto given = [&] { return abandoned && abandoned(); };
  if (text.isEmpty() || given()) return;
  logEngineFault();
  if (!engine_.usable()) return;
  const int32_t capMs = SpeechCapMs(text, cap_);
  const std::shared_ptr<SpeechTicket> ticket = engine_.start(text);
  WaitUntil(capMs, [&] { return ticket->finished() || given(); });
  // An engine that was still starting may have failed meanwhile.
  logEngineFault();
  if (ticket->finished()) return;
  ticket->cancel();
  engine_.stop(ticket);
  if (!given() && !capLogged_) {
    capLogged_ = true;
    WriteLog(kLinePrefix + QStringLiteral("음성이 %1ms 안에 끝나지 않아 끊었습니다 (같은 일은 다시 기록하지 않습니다)").arg(capMs));
  }
}

void CappedSpeaker::logEngineFault() {
  const SpeechFault fault = engine_.fault();
  QString cause;
  switch (fault.kind) {
    case SpeechFaultKind::None:
      return;
    case SpeechFaultKind::NoEngine:
      cause = QStringLiteral("음성 엔진을 쓸 수 없어 호출을 읽지 않습니다: ");
      break;
    case SpeechFaultKind::NoVoice:
      cause = QStringLiteral("한국어 음성이 없습니다: ");
      break;
  }
  if (faultsLogged_.size() >= kMaxSpeechFaultLines || !faultsLogged_.emplace(fault.kind, fault.detail).second) return;
  const bool last = faultsLogged_.size() == kMaxSpeechFaultLines;
  WriteLog(kLinePrefix + cause + fault.detail + (last ? QStringLiteral(" (음성 엔진의 문제는 더 기록하지 않습니다)") : QString()));
}
