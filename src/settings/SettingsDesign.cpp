// The settings window as designed: every control's design values, held once.
#include "settings/SettingsDesign.h"

#include "settings/DialogValues.h"

namespace {
// The heading colours, the background of the layout panel, and a colour that has no RGB but a
// role, for which the window takes the system's button-text colour.
const QColor kOrange(255, 128, 0), kTeal(0, 128, 128), kBlue(0, 0, 255), kGreen(0, 192, 0);
const QColor kLayoutPanel(242, 242, 255);
const DesignColor kButtonText{QColor(), QPalette::ButtonText};

// Bold unless asked otherwise; within this file only TextBox asks for the plain weight.
DesignFont Gulim(double points, bool bold = true) { return {QStringLiteral("굴림"), points, bold}; }

// The window matches names and parents as text. A parent must be spelled exactly like its panel's
// name, and an empty parent means the window itself.
SettingsControl Control(SettingsControlKind kind, const QString& name, const char* parent, const QRect& place) {
  SettingsControl c;
  c.kind = kind;
  c.name = name;
  c.parent = QString::fromUtf8(parent);
  c.place = place;
  return c;
}
// The form for literal names; Panel and the layout options build their names with QString::arg and
// use the form above.
SettingsControl Control(SettingsControlKind kind, const char* name, const char* parent, const QRect& place) {
  return Control(kind, QString::fromUtf8(name), parent, place);
}

SettingsControl Panel(int index, const QRect& place, const QColor& back) {
  // Panels are named by index: index 3 gives "picFrame(3)", which is the parent text the position
  // boxes use.
  SettingsControl c = Control(SettingsControlKind::Panel, QStringLiteral("picFrame(%1)").arg(index), "", place);
  c.back = back;
  return c;
}

SettingsControl Label(const char* name, const char* parent, const QRect& place, const char* caption, const DesignColor& fore,
                      Qt::Alignment align = Qt::AlignLeft) {
  SettingsControl c = Control(SettingsControlKind::Label, name, parent, place);
  c.caption = QString::fromUtf8(caption);
  c.fore = fore;
  c.align = align;
  return c;
}

// A panel's heading: "굴림" 15 pt bold at its top-left corner.
SettingsControl Heading(const char* name, const char* panel, const char* caption, const QColor& fore) {
  // Every heading has the same place: 8 pixels from the panel's left and top, and 169 x 25 in
  // size.
  SettingsControl c = Label(name, panel, {8, 8, 169, 25}, caption, {fore});
  c.font = Gulim(15);
  return c;
}

SettingsControl DropDownList(const char* name, const char* panel, const QRect& place, const DesignFont& font,
                             const QStringList& entries) {
  SettingsControl c = Control(SettingsControlKind::DropDownList, name, panel, place);
  c.font = font;
  c.entries = entries;
  return c;
}

SettingsControl PositionBox(const char* name, const QRect& place) {
  SettingsControl c = Control(SettingsControlKind::TextLine, name, "picFrame(3)", place);
  c.align = Qt::AlignCenter;
  return c;
}

SettingsControl TextBox(const char* name, const char* panel, SettingText text) {
  // All three text boxes share one place. In a 381-wide panel it leaves 8 pixels on the right (8 +
  // 365 = 373), and in a 180-high panel 9 below (40 + 131 = 171).
  SettingsControl c = Control(SettingsControlKind::TextBox, name, panel, {8, 40, 365, 131});
  c.font = Gulim(9, false);
  c.text = text;
  return c;
}

// Takes the control by value, so it can wrap a Control(...) call directly and return the changed
// copy.
SettingsControl WithCaption(SettingsControl c, const char* caption) {
  c.caption = QString::fromUtf8(caption);
  return c;
}
}  // namespace

DesignFont SettingsWindowFont() { return Gulim(14.25); }

const std::vector<SettingsControl>& SettingsDesign() {
  // Built once, on the first call, and kept for the rest of the program; every later call returns
  // this same vector.
  static const std::vector<SettingsControl> design = [] {
    using K = SettingsControlKind;
    std::vector<SettingsControl> d;
    // Panels come before the controls inside them. The window looks each parent up among the
    // controls it has already made, so a child listed ahead of its panel would be made with no
    // parent.
    d.push_back(Panel(0, {28, 130, 275, 90}, Qt::white));
    d.push_back(Panel(1, {28, 225, 275, 90}, Qt::white));
    d.push_back(Panel(2, {28, 320, 275, 90}, Qt::white));
    d.push_back(Panel(3, {28, 415, 275, 270}, Qt::white));
    d.push_back(Panel(4, {305, 130, 381, 180}, Qt::white));
    d.push_back(Panel(5, {305, 315, 381, 180}, Qt::white));
    d.push_back(Panel(10, {305, 500, 381, 185}, Qt::white));
    // Panel 9 and its options share kLayoutPanel, so the options' opaque backgrounds blend into
    // the panel.
    d.push_back(Panel(9, {695, 130, 300, 365}, kLayoutPanel));
    d.push_back(Panel(6, {695, 500, 300, 90}, Qt::white));
    d.push_back(Panel(7, {695, 595, 300, 90}, Qt::white));  // the array has no member 8

    d.push_back(Heading("Label1", "picFrame(0)", "호출고객", kOrange));
    // The entries go in index order, and the list's chosen index is what visiblesb1 stores.
    d.push_back(DropDownList("Combo1", "picFrame(0)", {8, 32, 201, 29}, Gulim(15.75), EntryTexts(kGridSizeEntries)));

    d.push_back(Heading("Label4", "picFrame(1)", "준비중고객", kOrange));
    d.push_back(DropDownList("Combo3", "picFrame(1)", {8, 30, 201, 29}, Gulim(15.75), EntryTexts(kPreparationEntries)));

    d.push_back(Heading("Label2", "picFrame(2)", "호출 표시 시간", kOrange));
    d.push_back(DropDownList("Combo2", "picFrame(2)", {8, 32, 201, 29}, Gulim(15.75), EntryTexts(kCallTimeEntries)));

    d.push_back(Heading("Label8(0)", "picFrame(3)", "듀얼모니터", kOrange));
    // Unlike a label, the check box has an opaque white back, so it matches its white panel.
    SettingsControl dual = WithCaption(Control(K::CheckBox, "chkUseDualMonitor", "picFrame(3)", {15, 40, 246, 36}), "듀얼모니터 사용");
    dual.font = Gulim(15);
    dual.back = Qt::white;
    d.push_back(dual);
    d.push_back(Label("Label8(1)", "picFrame(3)", {25, 90, 229, 25}, "호출부 좌표 (좌상)", {kGreen}));
    d.push_back(Label("Label9(0)", "picFrame(3)", {40, 122, 26, 25}, "X:", kButtonText, Qt::AlignRight));
    d.push_back(PositionBox("LeftC", {70, 120, 71, 27}));
    d.push_back(Label("Label9(1)", "picFrame(3)", {155, 122, 26, 25}, "Y:", kButtonText, Qt::AlignRight));
    d.push_back(PositionBox("TopC", {185, 120, 71, 27}));
    d.push_back(Label("Label8(2)", "picFrame(3)", {25, 160, 229, 25}, "접수부 좌표 (좌상)", {kGreen}));
    d.push_back(Label("Label9(2)", "picFrame(3)", {40, 192, 26, 25}, "X:", kButtonText, Qt::AlignRight));
    d.push_back(PositionBox("LeftO", {70, 190, 71, 27}));
    d.push_back(Label("Label9(3)", "picFrame(3)", {155, 192, 26, 25}, "Y:", kButtonText, Qt::AlignRight));
    d.push_back(PositionBox("TopO", {185, 190, 71, 27}));

    d.push_back(Heading("Label5", "picFrame(4)", "하단멘트", kOrange));
    d.push_back(TextBox("Text2", "picFrame(4)", SettingText::Bottom));
    d.push_back(Heading("Label6", "picFrame(5)", "호출멘트", kOrange));
    d.push_back(TextBox("Text3", "picFrame(5)", SettingText::LineCoded));
    d.push_back(Heading("Label10", "picFrame(10)", "알림멘트", kTeal));
    d.push_back(TextBox("Text4", "picFrame(10)", SettingText::LineCoded));

    d.push_back(Heading("Label8(8)", "picFrame(9)", "화면 해상도", kBlue));
    // From top to bottom as the window sizes grow; each is named by the layout index it stands for.
    for (const LayoutOption& option : kLayoutOptions) {
      // The name carries the layout index, so the window finds the option for layout n as
      // opt해상도(n), whatever order kLayoutOptions lists them in.
      SettingsControl c = Control(K::Option, QStringLiteral("opt해상도(%1)").arg(option.layout), "picFrame(9)", {45, option.top, 181, 36});
      c.caption = QString::fromUtf8(option.caption);
      c.back = kLayoutPanel;
      d.push_back(c);
    }

    SettingsControl volume = Label("Label11", "picFrame(6)", {8, 16, 145, 25}, "알림 볼륨설정", {kTeal});
    volume.font = DesignFont{QStringLiteral("돋움"), 15, true};
    d.push_back(volume);
    d.push_back(Control(K::Slider, "Slider1", "picFrame(6)", {8, 45, 282, 33}));

    d.push_back(Heading("Label7", "picFrame(7)", "알림 종류", kTeal));
    // With no entries, the window skips filling this list when it makes it; the opening fills it
    // before showing the stored choice.
    d.push_back(DropDownList("Combo4", "picFrame(7)", {8, 32, 286, 27}, SettingsWindowFont(), {}));  // the load puts in its entries

    // The image chooser stands beyond the window's right edge and is never shown.
    d.push_back(WithCaption(Control(K::Chooser, "Frame3", "", {1036, 600, 280, 80}), "Frame4"));
    d.push_back(Label("Label3", "Frame3", {10, 30, 60, 25}, "이미지", kButtonText));
    d.push_back(Control(K::TextLine, "Text1", "Frame3", {70, 28, 160, 27}));
    d.push_back(WithCaption(Control(K::Button, "Command2", "Frame3", {236, 28, 34, 27}), "..."));

    // The right part of the top bar, the drawn X included.
    d.push_back(Control(K::Close, "lblTerminate", "", {462, 0, 563, 64}));
    return d;
  }();
  return design;
}
