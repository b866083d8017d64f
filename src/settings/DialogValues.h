#pragma once
// What the settings window's controls hold: the load fills it from the configuration file and
// the shared program state, the window shows it, and the close stores what the controls hold
// then. Lists are entry indexes, -1 for no entry chosen.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct DialogValues {
  int32_t layout = -1;       // the checked opt해상도 member, that is the layout index
  bool useDualMonitor = false;
  QString leftC, topC, leftO, topO;  // the position boxes, as typed
  QString bottomText, callText, alarmText;  // the three text boxes, as shown (line breaks as breaks)
  int32_t volume = 0;        // Slider1, 0..100
  int32_t alarmKind = -1;    // Combo4
  int32_t gridSize = -1;     // Combo1
  int32_t preparation = -1;  // Combo3
  int32_t callTime = -1;     // Combo2
};

// The entries of the lists, in index order.
inline const std::array<const char*, 5> kGridSizeEntries{"5팀", "10팀", "15팀", "20팀", "25팀"};        // Combo1, visiblesb1
inline const std::array<const char*, 3> kPreparationEntries{"사용안함", "5팀", "10팀"};               // Combo3, visiblesb2
inline const std::array<const char*, 6> kCallTimeEntries{"5초", "7초", "10초", "15초", "20초", "30초"};  // Combo2, calltime
inline const std::array<const char*, 5> kAlarmKindEntries{                                          // Combo4, alramkind
    "0.고객님 입장하세요.", "1.포장완료 되었습니다.", "2.준비되었습니다. 카운터로 오세요.", "3.카운터로 오세요.",
    "4.준비되었습니다."};

template <size_t N>
QStringList EntryTexts(const std::array<const char*, N>& entries) {
  QStringList texts;
  for (const char* entry : entries) texts << QString::fromUtf8(entry);
  return texts;
}

// The layout options from top to bottom, as the window sizes grow: the layout index each one
// stands for, its caption and its place.
struct LayoutOption {
  int32_t layout;
  const char* caption;
  int top;  // in its panel
};
inline constexpr std::array<LayoutOption, 5> kLayoutOptions{
    {{3, "640 x 720", 65}, {4, "683 x 768", 104}, {0, "1024 x 768", 142}, {1, "1080 x 960", 181}, {2, "1920 x 1080", 220}}};
