#pragma once
// The per-user settings store: Brenvik/Brenvik.ini under the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config). It holds the login record and the hosts that have answered
// a login over https, so only this user may read it: every save leaves the file 0600 in a 0700
// folder, whatever the umask or the modes they had before.
#include <QSettings>

class UserSettings {
 public:
  UserSettings();
  QSettings& settings() { return settings_; }
  // Writes the changes made through settings(); whether the store took them.
  bool save();

 private:
  QSettings settings_;
};
