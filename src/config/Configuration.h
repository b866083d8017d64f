#pragma once
// Reading and writing the settings: each key of the table in ConfigKeys.h, in section Set of the
// configuration file beside the executable (ConfigFilePath), read afresh at every call.
#include <QString>
#include <cstdint>

#include "config/ConfigKeys.h"
#include "config/Ini.h"

// The stored value; "" when the key, the section or the file is missing.
QString ReadSetting(const cfg::Key& key);

// calltext and alarmtext as the program shows and speaks them: the stored value up to its first
// NUL, each line-break code a CR LF.
QString ReadSettingLines(const cfg::Key& key);

IniWriteResult WriteSetting(const cfg::Key& key, const QString& value);
IniWriteResult WriteSetting(const cfg::Key& key, int32_t value);  // in decimal

// Writes the key's fallback value (ConfigKeys.h).
IniWriteResult WriteFallback(const cfg::Key& key);

// The stored value; when it is empty, the key's fallback is written first and the key read again
// (so a write that failed gives "").
QString ReadSettingOrWriteFallback(const cfg::Key& key);
