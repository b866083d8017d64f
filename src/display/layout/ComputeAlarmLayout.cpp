// The layout part of the display's load, for callers that hold every configuration value at once
// (the artwork generator, the tests), and the one place that says which step shapes what.
#include "display/layout/AlarmLoadSteps.h"

// Dispatches one load step to the function that shapes the layout for it, asking the source only
// for the values that step needs. Steps the layout has no part in return without touching either
// argument.
void RunLayoutStep(AlarmLoadStep step, AlarmLayout& layout, AlarmLoadSource& source) {
  switch (step) {
    // ApplyPreparationRows switches on layout.screenSize, so the rows are placed for the right
    // layout only when this step runs before Rows.
    case AlarmLoadStep::LayoutIndex: layout.screenSize = LayoutIndexFromSetting(source.screenSize()); return;
    case AlarmLoadStep::WindowSize: ApplyWindowSize(layout, source.twipsPerPixelX(), source.twipsPerPixelY()); return;
    case AlarmLoadStep::WindowPosition:
      ApplyWindowPosition(layout, source.twipsPerPixelX(), source.twipsPerPixelY(), source.leftC(), source.topC());
      return;
    case AlarmLoadStep::HideNotice: HideNoticeLayer(layout); return;
    case AlarmLoadStep::CreateCells: CreateGridCells(layout); return;
    case AlarmLoadStep::Rows: ApplyPreparationRows(layout, source.visibleSb2()); return;
    case AlarmLoadStep::Placement: ApplyPlacement(layout, source.useDualMonitor()); return;
    case AlarmLoadStep::Grid: ApplyCalledGrid(layout, source.visibleSb1()); return;
    case AlarmLoadStep::Scaling: ApplyScaling(layout); return;
    case AlarmLoadStep::ButtonCursors:
    case AlarmLoadStep::Volume:
    case AlarmLoadStep::BottomPanel:
    case AlarmLoadStep::CallTextDefault:
    case AlarmLoadStep::Background:
    case AlarmLoadStep::StoreName:
    case AlarmLoadStep::PollInterval: return;  // the window's own steps
  }
}

namespace {
// Answers each query of the load from one LayoutInputs, so the window's load steps can run against
// fixed values.
class FixedLoadSource final : public AlarmLoadSource {
 public:
  explicit FixedLoadSource(const LayoutInputs& in) : in_(in) {}
  QString screenSize() override { return in_.screenSize; }
  QString visibleSb2() override { return in_.visibleSb2; }
  QString visibleSb1() override { return in_.visibleSb1; }
  int32_t twipsPerPixelX() override { return in_.twipsPerPixelX; }
  int32_t twipsPerPixelY() override { return in_.twipsPerPixelY; }
  int32_t leftC() override { return in_.leftC; }
  int32_t topC() override { return in_.topC; }
  int16_t useDualMonitor() override { return in_.useDualMonitor; }

 private:
  // The inputs are held by reference and must outlive the source. ComputeAlarmLayout meets this
  // because its source lives only inside that call.
  const LayoutInputs& in_;
};
}  // namespace

AlarmLayout ComputeAlarmLayout(const LayoutInputs& in) {
  AlarmLayout layout = AlarmDesign(in.twipsPerPixelX, in.twipsPerPixelY);
  FixedLoadSource source(in);
  // Starts from the design values and applies each step in the order of kAlarmLoadSteps, so each
  // step sees what the earlier ones left.
  for (const AlarmLoadStep step : kAlarmLoadSteps) RunLayoutStep(step, layout, source);
  return layout;
}
