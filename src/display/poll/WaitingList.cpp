/*
 * Turns the service's waiting-list answer into fixed-size slot arrays, one record per slot and one
 * field at a time, and reads the notice switch from the loading answer. Any slot that receives no
 * record keeps its empty default.
 */
#include "display/poll/WaitingList.h"

#include "text/TaggedAnswer.h"

namespace {
QString FieldOrEmpty(const QString& record, const char* name) {
  return FieldValue(record, QLatin1String(name)).value_or(QString());
}
}  // namespace

WaitingList ReadWaitingList(const QString& answer) {
  WaitingList list;
  const QStringList preparation = RecordList(answer, QStringLiteral("menubrrs"));
  for (qsizetype k = 0; k < preparation.size() && k < kPreparationSlots; ++k)
    list.preparation[size_t(k)] = FieldOrEmpty(preparation[k], "phone");

  const QStringList called = RecordList(answer, QStringLiteral("menubrrs3"));
  // The loop stops at whichever ends first, the records or the slots. With 30 called records,
  // slots 0 to 24 fill and the rest are dropped; with 3 records, slots 3 to 24 stay empty.
  for (qsizetype k = 0; k < called.size() && k < kCalledSlots; ++k) {
    CalledEntry& entry = list.called[size_t(k)];
    entry.phone = FieldOrEmpty(called[k], "phone");
    entry.nums = FieldOrEmpty(called[k], "nums");
    entry.phone2 = FieldOrEmpty(called[k], "phone2");
  }

  const QStringList current = RecordList(answer, QStringLiteral("menubrrs2"));
  // Without any menubrrs2 record the call stays all empty, so isCurrent() is false.
  if (!current.isEmpty()) {
    list.call.phone = FieldOrEmpty(current.front(), "phone");
    list.call.num = FieldOrEmpty(current.front(), "num");
    list.call.nums = FieldOrEmpty(current.front(), "nums");
  }
  return list;
}

std::optional<bool> ReadNoticeSwitch(const QString& loadingAnswer) {
  const std::optional<QString> value = FieldValue(loadingAnswer, QStringLiteral("WaitDirectin"));
  if (!value) return std::nullopt;
  // The comparison is case-sensitive, so "y" and "Yes" both read as false.
  return *value == QLatin1String("Y");
}
