/*
 * Writes the values the settings window shows into the configuration file and the shared program
 * state, and reports a close whose writes failed. StoreDialogValues passes every key through one
 * KeyWriter. That writer keeps going after a failure and hands back the first failed result. The
 * single-key stores beside it write at once and return nothing.
 */
#include "settings/SettingsSave.h"

#include "config/Configuration.h"
#include "log/Log.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingTexts.h"
#include "state/ProgramState.h"
#include "text/Conversions.h"

namespace {
// Writes the keys one after another; a key that fails does not stop the next one, and the first
// failure is kept for the report.
class KeyWriter {
 public:
  template <class Value>
  void operator()(const cfg::Key& key, const Value& value) {
    const IniWriteResult written = WriteSetting(key, value);
    // Only the first failure is kept: once result_ holds one, later failures leave it as it is.
    if (!written.written && result_.written) result_ = written;
  }
  IniWriteResult result() const { return result_; }

 private:
  IniWriteResult result_{true, QString()};
};
}  // namespace

IniWriteResult StoreDialogValues(DialogValues& v) {
  KeyWriter write;
  // An index outside 0..4 leaves the layout in use unchanged, and ScreenSize is written with that
  // unchanged layout.
  if (v.layout >= 0 && v.layout <= 4) gScreenSize = v.layout;
  write(cfg::ScreenSize, gScreenSize);
  write(cfg::bottomtext, StoredText(SettingText::Bottom, v.bottomText));
  write(cfg::calltext, StoredText(SettingText::LineCoded, v.callText));
  write(cfg::alarmtext, StoredText(SettingText::LineCoded, v.alarmText));
  write(cfg::alramsound, v.volume);
  write(cfg::alramkind, v.alarmKind);
  // The two small layouts have no room for the in-preparation list.
  if (gScreenSize >= 3) v.preparation = 0;
  write(cfg::visiblesb1, v.gridSize);
  const bool timeChosen = v.callTime >= 0 && v.callTime < int32_t(kCallTimeEntries.size());
  write(cfg::calltime, timeChosen ? QString::fromUtf8(kCallTimeEntries[size_t(v.callTime)]) : QString());
  write(cfg::visiblesb2, v.preparation);
  // The state takes -1 for on, while the file gets "1".
  gUseDualMonitor = v.useDualMonitor ? -1 : 0;
  // The position texts go through ToLong first, so the file holds the same numbers as the state.
  gLeftC = ToLong(v.leftC);
  gTopC = ToLong(v.topC);
  gLeftO = ToLong(v.leftO);
  gTopO = ToLong(v.topO);
  write(cfg::UseDualMonitor, QString::fromLatin1(v.useDualMonitor ? "1" : "0"));
  write(cfg::LeftC, gLeftC);
  write(cfg::TopC, gTopC);
  write(cfg::LeftO, gLeftO);
  write(cfg::TopO, gTopO);
  return write.result();
}

void ReportUnsavedSettings(const IniWriteResult& failure) {
  const QString file = ConfigFilePath();
  WriteLog(QStringLiteral("w)frmSetting->Form_Unload: 설정을 저장하지 못했습니다: ") + file + QStringLiteral(" (") +
           failure.reason + QLatin1Char(')'));
  ShowMessage(QString::fromUtf8(kSettingsNotSavedMessage) + QLatin1Char('\n') + file, MsgIcon::Critical);
}

void StoreVolume(int32_t position) { WriteSetting(cfg::alramsound, position); }

void StoreImageFile(const QString& path) { WriteSetting(cfg::imagefile, path); }
