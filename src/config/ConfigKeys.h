#pragma once
// The configuration file's one section and its keys: the one table through which every reader
// and writer names a setting (Configuration.h reads and writes them), so a misspelt key cannot go
// unnoticed.
namespace cfg {
inline constexpr const char* kSection = "Set";

// One key of the section: its name and, for the keys that have one, the value that the loads of
// the call display and of the settings window write back when they find the key empty.
struct Key {
  const char* name;
  const char* fallback = nullptr;
};

inline constexpr Key ScreenSize{"ScreenSize"};                    // layout index "0".."4"
inline constexpr Key UseDualMonitor{"UseDualMonitor"};            // "1" on, "0" off
inline constexpr Key LeftC{"LeftC"};                              // call display left edge, pixels
inline constexpr Key TopC{"TopC"};                                // call display top edge, pixels
inline constexpr Key LeftO{"LeftO"};                              // reception program's left edge, pixels
inline constexpr Key TopO{"TopO"};                                // reception program's top edge, pixels
inline constexpr Key alramsound{"alramsound", "100"};             // volume "0".."100"
inline constexpr Key alramkind{"alramkind"};                      // alarm-kind index, "-1" for none
inline constexpr Key visiblesb1{"visiblesb1", "0"};               // called-grid size index
inline constexpr Key visiblesb2{"visiblesb2", "1"};               // in-preparation list index
inline constexpr Key calltime{"calltime", "5초"};                 // poll interval text, e.g. "10초"
inline constexpr Key calltext{"calltext", "호출되었습니다."};     // call message, line-break coded
inline constexpr Key alarmtext{"alarmtext"};                      // spoken text, line-break coded
inline constexpr Key bottomtext{"bottomtext"};                    // bottom panel message, one line
inline constexpr Key imagefile{"imagefile"};                      // path from the image chooser

// The web service's host (host or host:port); empty means the bundled demo service, which is
// used then but never written.
inline constexpr Key ServiceHost{"ServiceHost"};
inline constexpr const char* kDefaultServiceHost = "127.0.0.1:18080";
}  // namespace cfg
