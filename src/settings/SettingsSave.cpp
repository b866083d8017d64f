#include "settings/SettingsSave.h"

#include "config/ConfigKeys.h"
#include "config/Ini.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingTexts.h"
#include "state/ProgramState.h"
#include "text/Conversions.h"

namespace {
void Write(const char* key, const QString& value) { WriteINI(cfg::kSection, key, value, ConfigFilePath()); }
void Write(const char* key, int32_t value) { Write(key, QString::number(value)); }
}  // namespace

void StoreDialogValues(DialogValues& v) {
  if (v.layout >= 0 && v.layout <= 4) gScreenSize = v.layout;
  Write(cfg::ScreenSize, gScreenSize);
  Write(cfg::bottomtext, StoredText(SettingText::Bottom, v.bottomText));
  Write(cfg::calltext, StoredText(SettingText::LineCoded, v.callText));
  Write(cfg::alarmtext, StoredText(SettingText::LineCoded, v.alarmText));
  Write(cfg::alramsound, v.volume);
  Write(cfg::alramkind, v.alarmKind);
  // The two small layouts have no room for the in-preparation list.
  if (gScreenSize >= 3) v.preparation = 0;
  Write(cfg::visiblesb1, v.gridSize);
  const bool timeChosen = v.callTime >= 0 && v.callTime < int32_t(kCallTimeEntries.size());
  Write(cfg::calltime, timeChosen ? QString::fromUtf8(kCallTimeEntries[size_t(v.callTime)]) : QString());
  Write(cfg::visiblesb2, v.preparation);
  gUseDualMonitor = v.useDualMonitor ? -1 : 0;
  gLeftC = ToLong(v.leftC);
  gTopC = ToLong(v.topC);
  gLeftO = ToLong(v.leftO);
  gTopO = ToLong(v.topO);
  Write(cfg::UseDualMonitor, QString::fromLatin1(v.useDualMonitor ? "1" : "0"));
  Write(cfg::LeftC, gLeftC);
  Write(cfg::TopC, gTopC);
  Write(cfg::LeftO, gLeftO);
  Write(cfg::TopO, gTopO);
}

void StoreVolume(int32_t position) { Write(cfg::alramsound, position); }

void StoreImageFile(const QString& path) { Write(cfg::imagefile, path); }
