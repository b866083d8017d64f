#pragma once
// The configuration file's one section and the names of its keys. Every reader and writer of a
// setting names it through these constants, so a misspelt key cannot go unnoticed.
namespace cfg {
inline constexpr const char* kSection = "Set";

inline constexpr const char* ScreenSize = "ScreenSize";          // layout index "0".."4"
inline constexpr const char* UseDualMonitor = "UseDualMonitor";  // "1" on, "0" off
inline constexpr const char* LeftC = "LeftC";                    // call display left edge, pixels
inline constexpr const char* TopC = "TopC";                      // call display top edge, pixels
inline constexpr const char* LeftO = "LeftO";                    // reception program's left edge, pixels
inline constexpr const char* TopO = "TopO";                      // reception program's top edge, pixels
inline constexpr const char* alramsound = "alramsound";          // volume "0".."100"
inline constexpr const char* alramkind = "alramkind";            // alarm-kind index, "-1" for none
inline constexpr const char* visiblesb1 = "visiblesb1";          // called-grid size index
inline constexpr const char* visiblesb2 = "visiblesb2";          // in-preparation list index
inline constexpr const char* calltime = "calltime";              // poll interval text, e.g. "10초"
inline constexpr const char* calltext = "calltext";              // call message, line-break coded
inline constexpr const char* alarmtext = "alarmtext";            // spoken text, line-break coded
inline constexpr const char* bottomtext = "bottomtext";          // bottom panel message, one line
inline constexpr const char* imagefile = "imagefile";            // path from the image chooser

// The web service's host (host or host:port); empty means the bundled demo service.
inline constexpr const char* ServiceHost = "ServiceHost";
inline constexpr const char* kDefaultServiceHost = "127.0.0.1:18080";
}  // namespace cfg
