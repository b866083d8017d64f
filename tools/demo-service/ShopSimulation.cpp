/*
 * Simulates a shop's queue: customers in preparation, a list of those already called, and at most
 * one current call awaiting confirmation. Time passes only through the timestamps given to the
 * three wait requests, which advance the queue one step per paceMs. Each request first checks the
 * account. login returns the store name, waitLoad lists the queue, and waitCheck confirms the
 * current call by its serial, which clears the way for the next call.
 */
#include "ShopSimulation.h"

#include <cstdio>

namespace demo {

// A seed of 0 is replaced by 1. The shop starts with five customers; the first three move to the
// called list, newest first, leaving two in preparation.
ShopSimulation::ShopSimulation(ShopOptions options) : options_(std::move(options)), rng_(options_.seed ? options_.seed : 1) {
  // A shop that has been open for a while: some customers called, some in preparation.
  for (int i = 0; i < 5; ++i) preparing_.push_back(newCustomer());
  for (int i = 0; i < 3; ++i) {
    Customer c = preparing_.front();
    preparing_.pop_front();
    c.callId = nextCallId_++;
    called_.push_front(c);
  }
}

// Performs a linear congruential step and returns the 24 bits above the state's lowest 8.
uint32_t ShopSimulation::random() {
  rng_ = rng_ * 1103515245u + 12345u;
  return (rng_ >> 8) & 0xFFFFFFu;
}

Customer ShopSimulation::newCustomer() {
  Customer c;
  c.serial = nextSerial_++;
  char buf[32];
  // Now and then two customers share the last four digits of their phone numbers, which the
  // display tells apart by the alternative text.
  if (!called_.empty() && random() % 6 == 0) {
    c.phone = called_[random() % called_.size()].phone;
  } else {
    // Otherwise the phone is four digits from 1000 to 9999.
    std::snprintf(buf, sizeof buf, "%04u", unsigned(1000 + random() % 9000));
    c.phone = buf;
  }
  // phone2 is a full number ending in phone. Example: random 42 and phone "1234" give
  // "010-0042-1234".
  std::snprintf(buf, sizeof buf, "010-%04u-", unsigned(random() % 10000));
  c.phone2 = buf + c.phone;
  return c;
}

bool ShopSimulation::accepts(const std::string& id, const std::string& password) const {
  const auto it = options_.accounts.find(id);
  return it != options_.accounts.end() && it->second == password;
}

void ShopSimulation::step() {
  ++steps_;
  // Adds a customer each step while fewer than kMaxPreparing wait.
  if (preparing_.size() < kMaxPreparing) preparing_.push_back(newCustomer());
  // Every second step, if no call is pending, the oldest preparing customer is called. That
  // customer goes to the front of the called list, which is trimmed to kMaxCalled.
  if (steps_ % 2 == 0 && !hasCall_ && !preparing_.empty()) {
    current_ = preparing_.front();
    preparing_.pop_front();
    current_.callId = nextCallId_++;
    hasCall_ = true;
    called_.push_front(current_);
    while (called_.size() > kMaxCalled) called_.pop_back();
  }
}

void ShopSimulation::advanceTo(int64_t nowMs) {
  // The first timestamp only starts the clock; no step happens.
  if (!clockStarted_) {
    clockStarted_ = true;
    lastStepMs_ = nowMs;
    return;
  }
  // After a long pause the shop does not replay every missed event.
  for (int i = 0; i < 50 && nowMs - lastStepMs_ >= options_.paceMs; ++i) {
    lastStepMs_ += options_.paceMs;
    step();
  }
  if (nowMs - lastStepMs_ >= options_.paceMs) lastStepMs_ = nowMs;
}

std::string ShopSimulation::login(const std::string& id, const std::string& password) const {
  // login checks the account but never advances the shop.
  if (!accepts(id, password)) return "result[로그인 실패: 아이디 또는 비밀번호가 맞지 않습니다.]result";
  return "result[성공]result\r\nstorename[" + options_.storeName + "]storename";
}

std::string ShopSimulation::waitLoading(const std::string& id, const std::string& password, int64_t nowMs) {
  // Rejected credentials return kNotAuthorised without advancing the clock.
  if (!accepts(id, password)) return kNotAuthorised;
  advanceTo(nowMs);
  return std::string("WaitDirectin[") + (options_.notice ? "Y" : "N") + "]WaitDirectin";
}

std::string ShopSimulation::waitLoad(const std::string& id, const std::string& password, int64_t nowMs) {
  if (!accepts(id, password)) return kNotAuthorised;
  advanceTo(nowMs);
  std::string answer;
  // Lists preparing customers first, then the called list newest first, then the current call with
  // its serial.
  for (const Customer& c : preparing_) answer += "<menubrrs>phone[" + c.phone + "]phone</menubrrs>\r\n";
  for (const Customer& c : called_)
    answer += "<menubrrs3>phone[" + c.phone + "]phone nums[" + std::to_string(c.callId) + "]nums phone2[" + c.phone2 +
              "]phone2</menubrrs3>\r\n";
  if (hasCall_)
    answer += "<menubrrs2>phone[" + current_.phone + "]phone num[" + std::to_string(current_.serial) + "]num nums[" +
              std::to_string(current_.callId) + "]nums</menubrrs2>\r\n";
  return answer;
}

std::string ShopSimulation::waitCheck(const std::string& id, const std::string& password, const std::string& checknum,
                                      int64_t nowMs) {
  if (!accepts(id, password)) return kNotAuthorised;
  advanceTo(nowMs);
  // checknum must equal the current call's serial in decimal. A match ends the call so that step()
  // may call the next customer; anything else, or no call at all, gives NG.
  if (hasCall_ && checknum == std::to_string(current_.serial)) {
    hasCall_ = false;
    return "result[OK]result";
  }
  return "result[NG]result";
}

}  // namespace demo
