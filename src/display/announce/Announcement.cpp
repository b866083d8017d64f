#include "display/announce/Announcement.h"

#include "config/ConfigKeys.h"
#include "config/Configuration.h"
#include "display/announce/ChimePlayer.h"
#include "display/announce/Speaker.h"
#include "platform/Delay.h"
#include "platform/ProgramFolder.h"
#include "state/ProgramState.h"
#include "text/Conversions.h"

QString SpokenText(const QString& number, const QString& announcementText) {
  return QString(number).replace(QLatin1Char('-'), QStringLiteral("  ")) + QStringLiteral(" ! ! ") + announcementText;
}

QString StoredAnnouncementText() {
  return ReadSettingLines(cfg::alarmtext);
}

void Announce(const QString& numberTag, const AnnouncementWindow& window) {
  if (numberTag.isEmpty()) return;
  const QString announcementText = StoredAnnouncementText();
  DoEvents();
  if (!window.isLoaded()) return;
  CurrentChimePlayer().play(PathIn(gSoundPath, QString::fromLatin1(kChimeFile)));
  // The pause ends with its window: the settings window that unloaded it is then open, and the
  // poll waiting here must finish (and acknowledge) before the next display can exist, or that
  // display's poll would run inside this pause and every quick round trip would nest one deeper.
  if (WaitUntil(kChimePauseMs, [&] { return !window.isLoaded(); })) return;
  const QString spoken = SpokenText(window.numberShown(), announcementText);
  DoEvents();
  if (!window.isLoaded()) return;
  CurrentSpeaker().speak(spoken, [&] { return !window.isLoaded(); });
}
