#pragma once
// The announcement of a new call: a chime, a pause of two seconds, then the called number and
// the shop's announcement text spoken. It runs on the window thread inside the assignment that
// changes the call's identifier, and lets window events run at three points (once before the
// chime, throughout the pause, once before the speech), so clicks and timer ticks go on.
#include <QString>
#include <functional>

inline constexpr int32_t kChimePauseMs = 2000;

// The longest one announcement holds the window thread, whatever the service sends as the
// number: the pause, at most kSpeechCeilingMs of speech (the speaker cuts a longer one there, see
// CappedSpeaker.h), and half a second for the rest of its work (reading the text, starting the
// chime, the window events it handles between). Meanwhile no poll runs and nothing is
// acknowledged. The longest announcement a shop can set, 254 bytes of Korean text, after a usual
// number took 30 to 35 s to speak here, 48 to 50 s with a telephone number written five times
// into it: heard whole. Without a ceiling the cap of a 2,000-digit number would be ten minutes.
inline constexpr int32_t kAnnouncementCeilingMs = 60000;
inline constexpr int32_t kSpeechCeilingMs = kAnnouncementCeilingMs - kChimePauseMs - 500;
inline constexpr const char* kChimeFile = "DDD.wav";

// The spoken text: the number with every "-" spoken as a pause (two blanks), then " ! ! ",
// then the announcement text.
QString SpokenText(const QString& number, const QString& announcementText);

// The announcement text as stored ("alarmtext"): cut at a NUL, line-break codes as CR LF. Read
// afresh for every announcement, so an edit takes effect with the next call.
QString StoredAnnouncementText();

// What the announcement asks of its window while it runs.
struct AnnouncementWindow {
  std::function<bool()> isLoaded;        // false once the window has been unloaded
  std::function<QString()> numberShown;  // the called number's caption at this moment
};

// Runs one announcement for a call handed over with the number tag (DESCT's tag): nothing at
// all when the tag is empty. The number spoken is the one shown after the pause (a sound test
// clicked meanwhile has replaced it). It ends as soon as the window is unloaded, in the middle of
// the pause or of the speech, and nothing more is played or spoken.
void Announce(const QString& numberTag, const AnnouncementWindow& window);
