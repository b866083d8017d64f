/*
 * Turns the configuration file's stored texts and the shared placement state into the values the
 * settings window shows. LoadDialogValues reads each key afresh and passes it through the small
 * conversions above it, each of which maps a stored text to a slider position or a list index,
 * with -1 meaning no choice. Some keys get their fallback written before they are read, so the
 * order of reads and writes counts.
 */
#include "settings/SettingsLoad.h"

#include "config/Configuration.h"
#include "display/layout/DisplaySettings.h"
#include "state/ProgramState.h"
#include "text/Conversions.h"

int32_t SliderPositionOf(const QString& stored) {
  const std::optional<double> value = ReadWholeNumber(stored);
  return (value && *value >= 0 && *value <= 100) ? int32_t(*value) : 0;
}

int32_t AlarmKindOf(const QString& stored) {
  // A negative number is clamped to 0, the first entry; a number at or past the list's size gives
  // -1, no choice.
  const int32_t kind = std::max(ToLong(stored), 0);
  return kind < int32_t(kAlarmKindEntries.size()) ? kind : -1;
}

int32_t ListEntryOf(const QString& stored, int32_t count) {
  const std::optional<double> value = ReadWholeNumber(stored);
  // With count 3, "2" gives entry 2, while "3" or "-1" gives -1.
  return (value && *value >= 0 && *value < count) ? int32_t(*value) : -1;
}

int32_t CallTimeEntryOf(const QString& stored) {
  for (size_t i = 0; i < kCallTimeEntries.size(); ++i)
    if (stored == QString::fromUtf8(kCallTimeEntries[i])) return int32_t(i);
  return -1;
}

int32_t LayoutOptionOf(int32_t screenSize) { return (screenSize >= 0 && screenSize <= 4) ? screenSize : -1; }

DialogValues LoadDialogValues() {
  DialogValues v;
  const QString volume = ReadSetting(cfg::alramsound);
  // An empty key shows full volume, and its fallback goes into the file for the next opening.
  if (volume.isEmpty()) {
    v.volume = 100;
    WriteFallback(cfg::alramsound);
  } else {
    v.volume = SliderPositionOf(volume);
  }
  v.alarmKind = AlarmKindOf(ReadSetting(cfg::alramkind));
  v.gridSize = ListEntryOf(ReadSettingOrWriteFallback(cfg::visiblesb1), int32_t(kGridSizeEntries.size()));
  v.preparation = ListEntryOf(ReadSettingOrWriteFallback(cfg::visiblesb2), int32_t(kPreparationEntries.size()));
  // The fallback is written for the next opening; this one still shows no choice.
  const QString callTime = ReadSetting(cfg::calltime);
  if (callTime.isEmpty())
    WriteFallback(cfg::calltime);
  else
    v.callTime = CallTimeEntryOf(callTime);
  // The fallback is written before calltext is read below, so this opening reads back the text
  // just written.
  if (ReadSetting(cfg::calltext).isEmpty()) WriteFallback(cfg::calltext);
  v.bottomText = ReadSetting(cfg::bottomtext);
  v.callText = ReadSettingLines(cfg::calltext);
  v.alarmText = ReadSettingLines(cfg::alarmtext);
  v.layout = LayoutOptionOf(gScreenSize);
  // Any nonzero state value counts as on; the close stores -1 for on.
  v.useDualMonitor = gUseDualMonitor != 0;
  v.leftC = QString::number(gLeftC);
  v.topC = QString::number(gTopC);
  v.leftO = QString::number(gLeftO);
  v.topO = QString::number(gTopO);
  return v;
}
