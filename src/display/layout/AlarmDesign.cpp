// The call display as designed: every control's design values, held once.
#include "display/layout/AlarmLayout.h"

namespace {
const QString kDisplayFace = QStringLiteral("여기어때 잘난체");
const QString kDefaultFace = QStringLiteral("굴림");

// Every control starts from the LayoutControl defaults with the default face; textLabel and later
// steps override only the fields they set.
LayoutControl control(const char* name, ControlKind kind, float left, float top, float width, float height) {
  LayoutControl c;
  c.name = QString::fromUtf8(name);
  c.kind = kind;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.fontFamily = kDefaultFace;
  return c;
}

// A transparent label that draws only its text.
LayoutControl textLabel(const char* name, float left, float top, float width, float height, const QString& face,
                        float size, int weight, LayoutColor fore, TextAlign align, const QString& caption) {
  LayoutControl c = control(name, ControlKind::Label, left, top, width, height);
  c.fontFamily = face;
  c.fontSize = size;
  c.fontWeight = weight;
  c.fore = fore;
  c.transparent = true;
  c.align = align;
  c.caption = caption;
  return c;
}

// A transparent label without a caption: a click area over the background picture.
LayoutControl hotspot(const char* name, float left, float top, float width, float height) {
  LayoutControl c = control(name, ControlKind::Label, left, top, width, height);
  c.transparent = true;
  return c;
}
}  // namespace

// Visits the design controls first, then cells 1 to cellCount - 1 in creation order, each as A1_2,
// A1, picA1. Before CreateGridCells, cellCount is 1 and only cell 0 is visited, so ApplyScaling
// grows only the cells that exist when it runs.
void AlarmLayout::forEachControl(const std::function<void(LayoutControl&)>& fn) {
  for (LayoutControl* c : {&상호, &lblClock, &lblConfig, &lblMinimize, &lblTerminate[0], &lblSound, &lbl콜번호,
                           &lbl콜메시지})
    fn(*c);
  for (auto& row : B1) fn(row);
  fn(picA1[0]);
  fn(A1_2[0]);
  fn(A1[0]);
  for (LayoutControl* c : {&ssp하단메시지, &picFrame, &lblTerminate[1], &DESCT, &W1}) fn(*c);
  // Cell 0 was visited above with the design controls, so the created cells start at 1.
  for (int k = 1; k < cellCount; ++k) {
    fn(A1_2[k]);
    fn(A1[k]);
    fn(picA1[k]);
  }
}

// The client size is converted to twips with plain int multiplication; at 15 twips per pixel the
// window is 1089 × 15 = 16335 by 826 × 15 = 12390.
AlarmLayout AlarmDesign(int32_t twipsPerPixelX, int32_t twipsPerPixelY) {
  AlarmLayout d;
  d.windowWidth = kDesignClientSize.width * twipsPerPixelX;
  d.windowHeight = kDesignClientSize.height * twipsPerPixelY;

  const int bold = 700;
  d.상호 = textLabel("상호", 70, 19, 306, 26, kDisplayFace, 20.25f, bold, LayoutColor::rgb(89, 89, 89), TextAlign::Left,
                   QStringLiteral("Marvik 상사"));
  d.lblClock = textLabel("lblClock", 450, 24, 236, 26, kDisplayFace, 15.75f, bold,
                         LayoutColor::system(ColorRole::WindowText), TextAlign::Center, QStringLiteral("lblClock"));
  d.lblConfig = hotspot("lblConfig", 850, 0, 61, 64);
  d.lblMinimize = hotspot("lblMinimize", 911, 0, 51, 64);
  d.lblTerminate[0] = hotspot("lblTerminate(0)", 962, 0, 63, 64);
  d.lblSound = hotspot("lblSound", 0, 0, 201, 66);
  d.lbl콜번호 = textLabel("lbl콜번호", 30, 285, 510, 187, kDisplayFace, 129.75f, bold, LayoutColor::rgb(0, 0, 0),
                        TextAlign::Center, QString());
  d.lbl콜메시지 = textLabel("lbl콜메시지", 75, 508, 420, 105, QStringLiteral("Mapo당인리발전소"), 24, bold,
                         LayoutColor::rgb(22, 17, 32), TextAlign::Center, QString());

  // Rows 0 to 4 share top 627 and rows 5 to 9 share top 682. Left steps 152 per column, so row 7
  // sits at 210 + 152 × 2 = 514.
  for (int i = 0; i < kRowCount; ++i) {
    const QString name = QStringLiteral("B1(%1)").arg(i);
    d.B1[i] = textLabel("", float(210 + 152 * (i % 5)), i < 5 ? 627.0f : 682.0f, 145, 55, kDisplayFace, 36, bold,
                        LayoutColor::rgb(112, 112, 112), TextAlign::Center, QString());
    // textLabel takes a fixed name, so the indexed name is set afterwards.
    d.B1[i].name = name;
  }
  // Only these three rows carry a design caption; the other rows start with an empty caption.
  d.B1[0].caption = QStringLiteral("B1(0)");
  d.B1[1].caption = QStringLiteral("B(1)");
  d.B1[5].caption = QStringLiteral("B1(5)");

  // All 25 cells get design values even though only cell 0 counts as existing; CreateGridCells
  // overwrites cells 1 to 24 from cell 0 anyway.
  for (int k = 0; k < kCellCount; ++k) {
    LayoutControl cell = control("", ControlKind::PictureBox, 575, 175, 125, 60);
    cell.name = QStringLiteral("picA1(%1)").arg(k);
    cell.back = LayoutColor::rgb(255, 255, 255);
    d.picA1[k] = cell;
    // A1_2 at (0, 0) and A1 at (0, 18) are placed relative to their picA1 cell, not to the window.
    d.A1_2[k] = textLabel("", 0, 0, 130, 21, kDisplayFace, 14.25f, bold, LayoutColor::rgb(29, 19, 11),
                          TextAlign::Center, QStringLiteral("5804"));
    d.A1_2[k].name = QStringLiteral("A1_2(%1)").arg(k);
    d.A1[k] = textLabel("", 0, 18, 130, 100, kDisplayFace, 32.25f, bold, LayoutColor::rgb(45, 36, 29),
                        TextAlign::Center, QStringLiteral("5804"));
    d.A1[k].name = QStringLiteral("A1(%1)").arg(k);
  }
  // Marks only cell 0 as existing, for forEachControl and CreateGridCells.
  d.cellCount = 1;

  d.ssp하단메시지 = control("ssp하단메시지", ControlKind::Panel, 60, 720, 966, 40);
  d.ssp하단메시지.fontFamily = QStringLiteral("나눔고딕");
  d.ssp하단메시지.fontSize = 18;
  d.ssp하단메시지.fontWeight = 600;
  d.ssp하단메시지.fore = LayoutColor::system(ColorRole::ButtonText);
  d.ssp하단메시지.back = LayoutColor::rgb(238, 240, 244);
  d.ssp하단메시지.align = TextAlign::Center;
  d.ssp하단메시지.caption = QStringLiteral("준비된 고객");

  d.picFrame = control("picFrame", ControlKind::PictureBox, 875, 590, 196, 176);
  d.picFrame.back = LayoutColor::system(ColorRole::WindowBackground);
  // These coordinates are relative to picFrame, which holds this second close hotspot.
  d.lblTerminate[1] = hotspot("lblTerminate(1)", 125, 15, 51, 56);

  d.DESCT = control("DESCT", ControlKind::Label, 1042, 185, 57, 17);
  d.DESCT.caption = QStringLiteral("0");
  d.DESCT.visible = false;
  d.W1 = control("W1", ControlKind::MediaPlayer, 1040, 110, 41, 25);
  // With no font, ApplyScaling leaves this control's font size alone and scales only its top,
  // height and width.
  d.W1.hasFont = false;
  d.W1.visible = false;
  return d;
}
