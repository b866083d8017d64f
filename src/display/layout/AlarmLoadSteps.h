#pragma once
// The one list of the call display's load steps, in the order they run. The window runs every
// step; the layout model (ComputeAlarmLayout) runs the steps that shape the layout. A step's
// number is the line that its error-log line reports.
#include <QString>
#include <array>
#include <cstdint>

#include "display/layout/AlarmLayout.h"

enum class AlarmLoadStep : int32_t {
  LayoutIndex = 1,  // the layout index from "ScreenSize"
  WindowSize,
  WindowPosition,
  HideNotice,
  CreateCells,      // grid cells 1 to 24, copied from cell 0
  ButtonCursors,
  Volume,
  BottomPanel,
  CallTextDefault,
  Rows,             // the in-preparation list
  Placement,        // top bar, call labels, bottom panel, background picture's name
  Background,       // loading the background picture
  Grid,             // the called grid
  Scaling,          // the two big layouts
  StoreName,
  PollInterval,
};

inline constexpr std::array<AlarmLoadStep, 16> kAlarmLoadSteps{
    AlarmLoadStep::LayoutIndex, AlarmLoadStep::WindowSize,   AlarmLoadStep::WindowPosition,
    AlarmLoadStep::HideNotice,  AlarmLoadStep::CreateCells,  AlarmLoadStep::ButtonCursors,
    AlarmLoadStep::Volume,      AlarmLoadStep::BottomPanel,  AlarmLoadStep::CallTextDefault,
    AlarmLoadStep::Rows,        AlarmLoadStep::Placement,    AlarmLoadStep::Background,
    AlarmLoadStep::Grid,        AlarmLoadStep::Scaling,      AlarmLoadStep::StoreName,
    AlarmLoadStep::PollInterval,
};

inline constexpr int32_t LineOf(AlarmLoadStep step) { return int32_t(step); }

// What the layout steps read, asked at the moment each step runs: the window reads the
// configuration then, the layout model hands in fixed values.
class AlarmLoadSource {
 public:
  virtual ~AlarmLoadSource() = default;
  virtual QString screenSize() = 0;  // stored "ScreenSize"
  virtual QString visibleSb2() = 0;  // stored "visiblesb2"
  virtual QString visibleSb1() = 0;  // stored "visiblesb1"
  virtual int32_t twipsPerPixelX() = 0;
  virtual int32_t twipsPerPixelY() = 0;
  virtual int32_t leftC() = 0;
  virtual int32_t topC() = 0;
  virtual int16_t useDualMonitor() = 0;
};

// Runs the layout's part of step (nothing for a step that only the window performs). May throw
// RuntimeError.
void RunLayoutStep(AlarmLoadStep step, AlarmLayout& layout, AlarmLoadSource& source);
