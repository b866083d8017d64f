// The placement step: fits the top bar, the two call labels and the bottom panel to the
// background picture of the layout and family, and chooses that picture.
#include "display/layout/AlarmLayout.h"

namespace {
float times(float value, double factor) { return float(double(value) * factor); }

void placeLayout1(AlarmLayout& d, Family family, int16_t useDualMonitor) {
  d.상호.left = 70;
  d.lblClock.left = float(540 * 0.95);
  d.lblConfig.left = 910;
  d.lblConfig.width = float(61 * 0.95);
  d.lblMinimize.left = 970;
  d.lblMinimize.width = float(51 * 0.95);
  d.lblTerminate[0].left = 1020;
  d.lblTerminate[0].width = float(63 * 0.95);
  if (family == Family::C) d.lbl콜번호.top = 250;
  d.lbl콜번호.fontSize = times(d.lbl콜번호.fontSize, 0.8);
  d.lbl콜번호.left = 40;
  d.lbl콜번호.width = times(d.lbl콜번호.width, 0.9);
  if (family == Family::C) d.lbl콜메시지.top = 420;
  d.lbl콜메시지.left = 70;
  d.lbl콜메시지.width = times(d.lbl콜메시지.width, 0.93);
  if (useDualMonitor != 0) {
    // The reception program's window shares this screen: only the close button remains.
    d.lblClock.left = float(double(d.lblClock.left) + 100);
    d.lblConfig.visible = false;
    d.lblMinimize.visible = false;
  }
}

// Widths here are divided by the horizontal factor that the later scaling multiplies back in.
void placeLayout2(AlarmLayout& d) {
  d.상호.left = 100;
  d.lblClock.left = times(d.lblClock.left, 1.875);
  d.lblConfig.left = 1670;
  d.lblConfig.width = float(double(d.lblConfig.width) / 1.875 * 1.3);
  d.lblMinimize.left = 1750;
  d.lblMinimize.width = float(double(d.lblMinimize.width) / 1.875 * 1.5);
  d.lblTerminate[0].left = 1830;
  d.lblTerminate[0].width = float(double(d.lblTerminate[0].width) / 1.875 * 1.1);
  d.lbl콜번호.left = 100;
  d.lbl콜번호.width = times(d.lbl콜번호.width, 0.77);
  d.lbl콜메시지.left = 100;
  d.lbl콜메시지.width = times(d.lbl콜메시지.width, 0.93);
}

// Layouts 3 and 4 of family c: a narrow window without shop name and clock, the settings button
// below the close button, a white bottom panel.
struct NarrowC {
  float configLeft, minimizeLeft, terminateLeft, nameWidth;
  float numberLeft, numberWidth, messageWidth, messageHeight;
  float panelTop, panelWidth;
};
void placeNarrowC(AlarmLayout& d, const NarrowC& v) {
  d.상호.visible = false;
  d.상호.left = 60;
  d.상호.width = v.nameWidth;
  d.lblClock.visible = false;
  d.lblConfig.left = v.configLeft;
  d.lblConfig.top = 58;
  d.lblConfig.width = 40;
  d.lblConfig.height = 40;
  d.lblMinimize.left = v.minimizeLeft;
  d.lblMinimize.width = 47;
  d.lblMinimize.height = 47;
  d.lblTerminate[0].left = v.terminateLeft;
  d.lblTerminate[0].width = 54;
  d.lblTerminate[0].height = 47;
  d.lbl콜번호.fontSize = 64;
  d.lbl콜번호.left = v.numberLeft;
  d.lbl콜번호.top = 135;
  d.lbl콜번호.width = v.numberWidth;
  d.lbl콜번호.height = 85;
  d.lbl콜메시지.left = 40;
  d.lbl콜메시지.top = 235;
  d.lbl콜메시지.width = v.messageWidth;
  d.lbl콜메시지.height = v.messageHeight;
  d.ssp하단메시지.back = LayoutColor::rgb(255, 255, 255);
  d.ssp하단메시지.left = 15;
  d.ssp하단메시지.top = v.panelTop;
  d.ssp하단메시지.width = v.panelWidth;
}

// The top bar of the narrow layouts of family A: shop name on the left, three buttons on the right.
void placeNarrowTopBarA(AlarmLayout& d, float nameWidth, float configLeft) {
  d.상호.left = 60;
  d.상호.width = nameWidth;
  d.lblClock.visible = false;
  d.lblConfig.left = configLeft;
  d.lblConfig.width = 47;
  d.lblMinimize.left = configLeft + 50;
  d.lblMinimize.width = 47;
  d.lblTerminate[0].left = configLeft + 107;
  d.lblTerminate[0].width = 54;
}

void placeLayout3A(AlarmLayout& d) {
  placeNarrowTopBarA(d, 270, 480);
  d.lbl콜번호.top = 180;
  d.lbl콜번호.fontSize = times(d.lbl콜번호.fontSize, 0.7);
  d.lbl콜번호.left = 35;
  d.lbl콜번호.width = 325;
  d.lbl콜번호.height = 150;
  d.lbl콜메시지.top = 340;
  d.lbl콜메시지.left = 35;
  d.lbl콜메시지.width = 325;
  d.lbl콜메시지.height = 330;
}
}  // namespace

Family FamilyOf(const QString& visibleSb2) { return visibleSb2 == QLatin1String("0") ? Family::C : Family::A; }

QString BackgroundPictureName(int32_t screenSize, Family family, int16_t useDualMonitor) {
  const bool c = family == Family::C;
  switch (screenSize) {
    case 0: return c ? QStringLiteral("0101c.gif") : QStringLiteral("0101a.gif");
    case 1:
      if (useDualMonitor != 0) return c ? QStringLiteral("0101c2d.gif") : QStringLiteral("0101a2d.gif");
      return c ? QStringLiteral("0101c2.gif") : QStringLiteral("0101a2.gif");
    case 2: return c ? QStringLiteral("0101c3.gif") : QStringLiteral("0101a3.gif");
    case 3: return c ? QStringLiteral("0101c4.gif") : QStringLiteral("0101a4.gif");
    case 4: return c ? QStringLiteral("0101c5.gif") : QStringLiteral("0101a5.gif");
    default: return QString();
  }
}

void ApplyPlacement(AlarmLayout& d, int16_t useDualMonitor) {
  d.family = FamilyOf(d.visibleSb2);
  const bool c = d.family == Family::C;
  d.lbl콜번호.top = c ? 220 : 165;
  d.lbl콜메시지.top = c ? 440 : 350;
  d.lbl콜메시지.height = 220;
  d.ssp하단메시지.top = c ? 720 : 725;

  switch (d.screenSize) {
    case 1: placeLayout1(d, d.family, useDualMonitor); break;
    case 2: placeLayout2(d); break;
    case 3:
      if (c)
        placeNarrowC(d, {572, 530, 587, 270, 120, 450, 560, 45, 660, 520});
      else
        placeLayout3A(d);
      break;
    case 4:
      if (c)
        placeNarrowC(d, {615, 573, 630, 313, 40, 605, 605, 90, 708, 563});
      else
        // Left as designed, the buttons would lie beyond the 683-pixel window: give this window
        // the narrow top bar of its family, moved to its right edge.
        placeNarrowTopBarA(d, 313, 523);
      break;
    default: break;  // layout 0 keeps its design places; above 4 nothing applies
  }
  d.backgroundName = BackgroundPictureName(d.screenSize, d.family, useDualMonitor);
}
