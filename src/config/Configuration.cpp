/*
 * Ties the key table to the INI reader and writer: every call passes section Set and
 * ConfigFilePath's path, so each read sees the file as it stands now.
 */
#include "config/Configuration.h"

#include "platform/ProgramFolder.h"
#include "text/Conversions.h"

QString ReadSetting(const cfg::Key& key) {
  return ReadINI(QString::fromLatin1(cfg::kSection), QString::fromLatin1(key.name), ConfigFilePath());
}

// The NUL cut comes first, so nothing after a NUL is ever decoded.
QString ReadSettingLines(const cfg::Key& key) { return DecodeLineBreaks(TrimNull(ReadSetting(key))); }

IniWriteResult WriteSetting(const cfg::Key& key, const QString& value) {
  return WriteINI(QString::fromLatin1(cfg::kSection), QString::fromLatin1(key.name), value, ConfigFilePath());
}

IniWriteResult WriteSetting(const cfg::Key& key, int32_t value) { return WriteSetting(key, QString::number(value)); }

IniWriteResult WriteFallback(const cfg::Key& key) { return WriteSetting(key, QString::fromUtf8(key.fallback)); }

QString ReadSettingOrWriteFallback(const cfg::Key& key) {
  const QString stored = ReadSetting(key);
  // Only an empty value brings in the fallback; a stored "0" is kept as it is.
  if (!stored.isEmpty()) return stored;
  WriteFallback(key);
  return ReadSetting(key);
}
