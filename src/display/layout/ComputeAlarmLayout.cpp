// The layout steps of the display's load in their order, for callers that hold every
// configuration value at once (the artwork generator, the tests).
#include "display/layout/AlarmLayout.h"

AlarmLayout ComputeAlarmLayout(const LayoutInputs& in) {
  AlarmLayout layout = AlarmDesign(in.twipsPerPixelX, in.twipsPerPixelY);
  layout.screenSize = LayoutIndexFromSetting(in.screenSize);
  ApplyWindowSize(layout, in.twipsPerPixelX, in.twipsPerPixelY);
  ApplyWindowPosition(layout, in.twipsPerPixelX, in.twipsPerPixelY, in.leftC, in.topC);
  HideNoticeLayer(layout);
  CreateGridCells(layout);
  ApplyPreparationRows(layout, in.visibleSb2);
  ApplyPlacement(layout, in.useDualMonitor);
  ApplyCalledGrid(layout, in.visibleSb1);
  ApplyScaling(layout);
  return layout;
}
