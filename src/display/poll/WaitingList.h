#pragma once
// The waiting-list vocabulary of the web service: what its two polling answers carry.
//
// Loading answer (waitloading.php): the field WaitDirectin switches the full-window notice.
// Waiting-list answer (WaitLoad.php), three kinds of record:
//   <menubrrs>  in preparation, 10 slots: phone (the row's text)
//   <menubrrs3> called, 25 slots: phone (the big number), nums (the entry's identifier),
//               phone2 (the alternative text shown when two cells show the same number)
//   <menubrrs2> the current call, the first record only: phone (shown and spoken),
//               num (taken back by the acknowledgement), nums (the call's identifier)
// Record k goes to slot k; records beyond the last slot are dropped; a missing field reads as
// the empty text.
#include <QString>
#include <array>
#include <optional>

inline constexpr int kPreparationSlots = 10;
inline constexpr int kCalledSlots = 25;

struct CalledEntry {
  QString phone, nums, phone2;
};

struct CurrentCall {
  QString phone, num, nums;
  // A call is current only when it has both a number to show and a number to acknowledge.
  bool isCurrent() const { return !phone.isEmpty() && !num.isEmpty(); }
};

struct WaitingList {
  std::array<QString, kPreparationSlots> preparation;
  std::array<CalledEntry, kCalledSlots> called;
  CurrentCall call;
};

WaitingList ReadWaitingList(const QString& answer);

// The notice switch of a loading answer: true for exactly "Y", false for any other value (the
// empty one included), nothing when the answer lacks the field.
std::optional<bool> ReadNoticeSwitch(const QString& loadingAnswer);
