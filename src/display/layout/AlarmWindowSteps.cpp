// The first steps of the display's load: layout index, window size and place, notice layer and
// the grid cells created from cell 0.
#include "display/layout/AlarmLayout.h"
#include "text/Conversions.h"
#include "log/ErrorHandler.h"

int32_t MultiplyInt32(int32_t a, int32_t b) {
  const int64_t product = int64_t(a) * int64_t(b);
  if (product < INT32_MIN || product > INT32_MAX) throw RuntimeError(6, QStringLiteral("Overflow"));
  return int32_t(product);
}

int32_t LayoutIndexFromSetting(const QString& screenSizeText) {
  const int32_t index = ToLong(screenSizeText);
  return index < 0 ? 0 : index;  // no upper bound: above 4 the design size stays
}

void ApplyWindowSize(AlarmLayout& layout, int32_t twipsPerPixelX, int32_t twipsPerPixelY) {
  if (!IsKnownLayout(layout.screenSize)) return;
  const PixelSize size = kLayoutPixelSizes[size_t(layout.screenSize)];
  layout.windowWidth = MultiplyInt32(twipsPerPixelX, size.width);
  layout.windowHeight = MultiplyInt32(twipsPerPixelY, size.height);
  float cellWidth = 0;
  if (layout.screenSize == 1) cellWidth = 150;
  if (layout.screenSize == 2) cellWidth = 100;
  if (cellWidth > 0) {
    layout.picA1[0].width = cellWidth;
    layout.A1_2[0].width = layout.picA1[0].width;
    layout.A1[0].width = layout.picA1[0].width;
  }
}

void ApplyWindowPosition(AlarmLayout& layout, int32_t twipsPerPixelX, int32_t twipsPerPixelY, int32_t leftC,
                         int32_t topC) {
  layout.windowLeft = MultiplyInt32(twipsPerPixelX, leftC);
  layout.windowTop = MultiplyInt32(twipsPerPixelY, topC);
}

void HideNoticeLayer(AlarmLayout& layout) { layout.picFrame.visible = false; }

void CreateGridCells(AlarmLayout& layout) {
  for (int i = layout.cellCount; i < kCellCount; ++i) {
    // A new member copies member 0 as it stands now (size, colours, font, caption) and is
    // named for its own index.
    layout.A1_2[i] = layout.A1_2[0];
    layout.A1_2[i].name = QStringLiteral("A1_2(%1)").arg(i);
    layout.A1[i] = layout.A1[0];
    layout.A1[i].name = QStringLiteral("A1(%1)").arg(i);
    layout.picA1[i] = layout.picA1[0];
    layout.picA1[i].name = QStringLiteral("picA1(%1)").arg(i);
    layout.A1_2[i].left = 0;
    layout.A1_2[i].top = 0;
    layout.A1_2[i].visible = true;
    layout.A1[i].left = 0;
    layout.A1[i].top = 18;
    layout.A1[i].visible = true;
    layout.picA1[i].visible = true;
    layout.cellCount = i + 1;
  }
}
