/*
 * Hands one text to the engine and waits, letting window events run, until its ticket finishes,
 * its cap passes or the caller gives up. Each speech not given up ends in heard() or notHeard(),
 * and the log lines written in between decide whether a later heard call writes one recovery line.
 */
#include "display/announce/CappedSpeaker.h"

#include <algorithm>

#include "log/Log.h"
#include "platform/Delay.h"

int32_t SpeechCapMs(const QString& text, SpeechCap cap) {
  // Computed in 64 bits so that no text overflows: with the defaults, 3000 + 300 × 200 characters
  // = 63000 ms, clamped to the ceiling of 57500.
  const int64_t ms = int64_t(cap.baseMs) + int64_t(cap.perCharMs) * text.size();
  return int32_t(std::clamp<int64_t>(ms, 0, std::max(cap.ceilingMs, 0)));
}

namespace {
const QString kLinePrefix = QStringLiteral("w)Speaker->speak: ");
}  // namespace

void CappedSpeaker::speak(const QString& text, const SpeechAbandoned& abandoned) {
  const auto given = [&] { return abandoned && abandoned(); };
  // A speech given up ends without heard() or notHeard(), since it says nothing of the engine.
  if (text.isEmpty() || given()) return;
  logEngineFault();
  if (!engine_.usable()) {
    // Nothing can be spoken now. The engine starts anew in the background, for a later call;
    // this one does not wait for it.
    engine_.restart();
    return notHeard();
  }
  const int32_t capMs = SpeechCapMs(text, cap_);
  const std::shared_ptr<SpeechTicket> ticket = engine_.start(text);
  WaitUntil(capMs, [&] { return ticket->finished() || given(); });
  // An engine that was still starting may have failed meanwhile.
  logEngineFault();
  if (ticket->spoken()) return heard();
  // A ticket still open is cancelled before it is stopped, so an engine that has not begun it
  // drops it.
  if (!ticket->finished()) {
    ticket->cancel();
    engine_.stop(ticket);
    if (!given()) logCap(capMs);
  }
  if (!given()) notHeard();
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
  // A cause already told since the last recovery writes nothing, and past the bound nothing is
  // written or remembered.
  if (faultLines_ >= kMaxSpeechFaultLines || !faultsLogged_.emplace(fault.kind, fault.detail).second) return;
  const bool last = ++faultLines_ == kMaxSpeechFaultLines;
  writeLine(cause + fault.detail + (last ? QStringLiteral(" (음성 엔진의 문제는 더 기록하지 않습니다)") : QString()));
}

void CappedSpeaker::logCap(int32_t capMs) {
  if (capLogged_ || capLines_ >= kMaxSpeechFaultLines) return;
  capLogged_ = true;
  ++capLines_;
  writeLine(QStringLiteral("음성이 %1ms 안에 끝나지 않아 끊었습니다 (같은 일은 다시 기록하지 않습니다)").arg(capMs));
}

void CappedSpeaker::writeLine(const QString& message) {
  WriteLog(kLinePrefix + message);
  wroteSinceHeard_ = true;
}

void CappedSpeaker::heard() {
  if (silenceTold_) {
    writeLine(QStringLiteral("음성이 다시 나와 호출을 읽습니다"));
    faultsLogged_.clear();
    capLogged_ = false;
  }
  silenceTold_ = false;
  wroteSinceHeard_ = false;
}

void CappedSpeaker::notHeard() { silenceTold_ = silenceTold_ || wroteSinceHeard_; }
