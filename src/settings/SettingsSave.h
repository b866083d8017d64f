#pragma once
// What closing the settings window stores: every setting it shows written to the configuration
// file in a fixed order (ScreenSize, bottomtext, calltext, alarmtext, alramsound, alramkind,
// visiblesb1, calltime, visiblesb2, UseDualMonitor, LeftC, TopC, LeftO, TopO), and the layout,
// dual-monitor mode and window positions put into the shared program state, where the next call
// display takes them from.
#include <QString>
#include <cstdint>

#include "config/Ini.h"
#include "settings/DialogValues.h"

// A layout index of 3 or more is always stored with no in-preparation list: values.preparation
// becomes 0 then. Lists without a choice are stored as "-1", calltime as the empty text. Every
// key is tried, whatever became of the one before; the result is that of the first write that
// failed, or a written one.
IniWriteResult StoreDialogValues(DialogValues& values);

// A close whose writes failed tells it once: one line in the main log naming the configuration
// file and the reason, and a message box of kSettingsNotSavedMessage and the file's name.
void ReportUnsavedSettings(const IniWriteResult& failure);
inline const char* const kSettingsNotSavedMessage = "설정을 저장하지 못했습니다.";

// A mouse click on the volume slider stores its position at once (a failure there is told by the
// close, which stores the volume again).
void StoreVolume(int32_t position);

// The take-out reception program, under whose executable name the close restarts the take-out
// call display program beside it in dual-monitor mode.
inline const char* const kTakeOutReceptionName = "Pellinor";
inline const char* const kTakeOutDisplayName = "Quorvane";

// The hidden image chooser stores the file it was given (the empty text after a cancel).
void StoreImageFile(const QString& path);
