#pragma once
// The shop behind the demo service: customers join the waiting list, move to preparation, are
// called one at a time, and a call stays current until the call display acknowledges it. Time
// is passed in by the caller, so tests can drive the shop step by step. Not thread-safe: the
// server serialises access.
#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace demo {

struct ShopOptions {
  std::map<std::string, std::string> accounts;  // ID -> password
  std::string storeName = "데모 매장";
  int64_t paceMs = 8000;  // time between two events of the shop
  bool notice = false;    // the full-window notice picture is on
  uint32_t seed = 1;
};

struct Customer {
  int serial = 0;      // the entry's number at the service: "num" of a call, "checknum" of its ack
  std::string phone;   // the number text shown large
  std::string phone2;  // the alternative text for equal numbers
  int callId = 0;      // identifier of the call ("nums"), given when called
};

class ShopSimulation {
 public:
  explicit ShopSimulation(ShopOptions options);

  // The service's answers. nowMs is any steady millisecond count; the shop catches up with it
  // first. A wrong ID or password gets an answer without data.
  std::string login(const std::string& id, const std::string& password) const;
  std::string waitLoading(const std::string& id, const std::string& password, int64_t nowMs);
  std::string waitLoad(const std::string& id, const std::string& password, int64_t nowMs);
  std::string waitCheck(const std::string& id, const std::string& password, const std::string& checknum, int64_t nowMs);

  // One event of the shop: a customer joins; every second event the next customer in
  // preparation is called, unless a call is still waiting for its acknowledgement.
  void step();
  void advanceTo(int64_t nowMs);

  const std::deque<Customer>& preparing() const { return preparing_; }
  const std::deque<Customer>& called() const { return called_; }
  const Customer* currentCall() const { return hasCall_ ? &current_ : nullptr; }
  void setNotice(bool on) { options_.notice = on; }

  static constexpr size_t kMaxPreparing = 12;
  static constexpr size_t kMaxCalled = 30;

 private:
  bool accepts(const std::string& id, const std::string& password) const;
  Customer newCustomer();
  uint32_t random();

  ShopOptions options_;
  std::deque<Customer> preparing_;
  std::deque<Customer> called_;  // the latest call first
  Customer current_;
  bool hasCall_ = false;
  int nextSerial_ = 1;
  int nextCallId_ = 1;
  int steps_ = 0;
  bool clockStarted_ = false;
  int64_t lastStepMs_ = 0;
  uint32_t rng_;
};

// The answer to a request with a wrong ID or password.
inline constexpr const char* kNotAuthorised = "result[인증 실패]result";

}  // namespace demo
