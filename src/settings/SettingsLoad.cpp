#include "settings/SettingsLoad.h"

#include "config/ConfigKeys.h"
#include "config/Ini.h"
#include "display/layout/DisplaySettings.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingTexts.h"
#include "state/ProgramState.h"
#include "text/Conversions.h"

namespace {
QString Read(const char* key) { return ReadINI(cfg::kSection, key, ConfigFilePath()); }
void Write(const char* key, const QString& value) { WriteINI(cfg::kSection, key, value, ConfigFilePath()); }

// The value of key, with `fallback` written first when it is empty.
QString ReadWithDefault(const char* key, const char* fallback) {
  if (Read(key).isEmpty()) Write(key, QString::fromUtf8(fallback));
  return Read(key);
}
}  // namespace

int32_t SliderPositionOf(const QString& stored) {
  const std::optional<double> value = ReadWholeNumber(stored);
  return (value && *value >= 0 && *value <= 100) ? int32_t(*value) : 0;
}

int32_t AlarmKindOf(const QString& stored) {
  const int32_t kind = std::max(ToLong(stored), 0);
  return kind < int32_t(kAlarmKindEntries.size()) ? kind : -1;
}

int32_t ListEntryOf(const QString& stored, int32_t count) {
  const std::optional<double> value = ReadWholeNumber(stored);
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
  const QString volume = Read(cfg::alramsound);
  if (volume.isEmpty()) {
    v.volume = 100;
    Write(cfg::alramsound, QStringLiteral("100"));
  } else {
    v.volume = SliderPositionOf(volume);
  }
  v.alarmKind = AlarmKindOf(Read(cfg::alramkind));
  v.gridSize = ListEntryOf(ReadWithDefault(cfg::visiblesb1, "0"), int32_t(kGridSizeEntries.size()));
  v.preparation = ListEntryOf(ReadWithDefault(cfg::visiblesb2, "1"), int32_t(kPreparationEntries.size()));
  // The default is written for the next opening; this one still shows no choice.
  const QString callTime = Read(cfg::calltime);
  if (callTime.isEmpty())
    Write(cfg::calltime, QStringLiteral("5초"));
  else
    v.callTime = CallTimeEntryOf(callTime);
  if (Read(cfg::calltext).isEmpty()) Write(cfg::calltext, QStringLiteral("호출되었습니다."));
  v.bottomText = Read(cfg::bottomtext);
  v.callText = ShownLineCodedText(Read(cfg::calltext));
  v.alarmText = ShownLineCodedText(Read(cfg::alarmtext));
  v.layout = LayoutOptionOf(gScreenSize);
  v.useDualMonitor = gUseDualMonitor != 0;
  v.leftC = QString::number(gLeftC);
  v.topC = QString::number(gTopC);
  v.leftO = QString::number(gLeftO);
  v.topO = QString::number(gTopO);
  return v;
}
