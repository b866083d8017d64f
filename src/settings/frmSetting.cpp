#include "settings/frmSetting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleHints>

#include "config/Configuration.h"
#include "display/frmAlarm.h"
#include "platform/Clock.h"
#include "settings/ClickSlider.h"
#include "settings/ImageChooser.h"
#include "settings/LimitedTextBox.h"
#include "settings/OpeningDoubleClick.h"
#include "settings/SettingsLoad.h"
#include "settings/SettingsPicture.h"
#include "settings/SettingsPlacement.h"
#include "settings/SettingsSave.h"
#include "sibling/SiblingRestart.h"
#include "state/ProgramState.h"
#include "ui/ClickLabel.h"
#include "ui/Fonts.h"
#include "ui/SkinPicture.h"

namespace {
const QColor kOrange(255, 128, 0), kTeal(0, 128, 128), kBlue(0, 0, 255), kGreen(0, 192, 0);
const QColor kLayoutPanel(242, 242, 255);

// A font of the design, its size in points turned into pixels at the screen's own ratio.
QFont DesignFont(const char* family, double points, bool bold) {
  QFont font(QString::fromUtf8(family));
  font.setPixelSize(FontPixelSize(points));
  font.setBold(bold);
  return font;
}
QFont Gulim(double points, bool bold = true) { return DesignFont("굴림", points, bold); }

void SetColor(QWidget* w, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = w->palette();
  palette.setColor(role, color);
  w->setPalette(palette);
}

// An opaque background of that colour, whatever role the widget paints its background with.
void SetBackground(QWidget* w, const QColor& color) {
  SetColor(w, w->backgroundRole(), color);
  w->setAutoFillBackground(true);
}

template <class W>
W* Control(QWidget* parent, const QString& name, const QRect& place) {
  auto* w = new W(parent);
  w->setObjectName(name);
  w->setGeometry(place);
  return w;
}

// A transparent label that draws its text only.
QLabel* Label(QWidget* parent, const QString& name, const QRect& place, const char* caption, const QColor& color,
              Qt::Alignment align = Qt::AlignLeft) {
  auto* label = Control<QLabel>(parent, name, place);
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromUtf8(caption));
  label->setAlignment(align | Qt::AlignTop);
  SetColor(label, QPalette::WindowText, color);
  return label;
}

// A panel's heading: "굴림" 15 pt bold at its top-left corner.
QLabel* Heading(QWidget* panel, const char* name, const char* caption, const QColor& color) {
  QLabel* label = Label(panel, QString::fromUtf8(name), QRect(8, 8, 169, 25), caption, color);
  label->setFont(Gulim(15));
  return label;
}

QComboBox* DropDownList(QWidget* parent, const char* name, const QRect& place, const QFont& font) {
  auto* list = Control<QComboBox>(parent, QString::fromUtf8(name), place);
  list->setEditable(false);
  list->setFont(font);
  return list;
}

template <size_t N>
void SetEntries(QComboBox* list, const std::array<const char*, N>& entries) {
  list->clear();
  for (const char* entry : entries) list->addItem(QString::fromUtf8(entry));
  list->setCurrentIndex(-1);  // no entry shows until one is chosen
}

QLineEdit* PositionBox(QWidget* parent, const char* name, const QRect& place) {
  auto* box = Control<QLineEdit>(parent, QString::fromUtf8(name), place);
  box->setAlignment(Qt::AlignCenter);
  return box;
}

LimitedTextBox* TextBox(QWidget* parent, const char* name, SettingText kind) {
  auto* box = new LimitedTextBox(kind, parent);
  box->setObjectName(QString::fromUtf8(name));
  box->setGeometry(8, 40, 365, 131);
  box->setFont(Gulim(9, false));
  return box;
}

// How each kind of control shows a value, and what it holds.
void Show(QCheckBox* box, bool checked) { box->setChecked(checked); }
bool Held(const QCheckBox* box) { return box->isChecked(); }
void Show(QLineEdit* box, const QString& text) { box->setText(text); }
QString Held(const QLineEdit* box) { return box->text(); }
void Show(LimitedTextBox* box, const QString& text) { box->setPlainText(text); }
QString Held(const LimitedTextBox* box) { return box->toPlainText(); }
void Show(ClickSlider* slider, int32_t position) { slider->setValue(position); }
int32_t Held(const ClickSlider* slider) { return slider->value(); }
void Show(QComboBox* list, int32_t entry) { list->setCurrentIndex(entry); }  // -1: no entry
int32_t Held(const QComboBox* list) { return list->currentIndex(); }
// The layout options, by layout index: the one checked, -1 for none.
void Show(const std::array<QRadioButton*, 5>& options, int32_t layout) {
  if (layout >= 0 && layout < int32_t(options.size())) options[size_t(layout)]->setChecked(true);
}
int32_t Held(const std::array<QRadioButton*, 5>& options) {
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i]->isChecked()) return int32_t(i);
  return -1;
}
}  // namespace

frmSetting::frmSetting() {
  setObjectName(QStringLiteral("frmSetting"));
  setWindowTitle(QStringLiteral("Setting"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setFont(Gulim(14.25));
  SetColor(this, QPalette::Window, QColor(192, 192, 192));
  background_ = QPixmap::fromImage(SettingsDesignPicture());

  const struct {
    int index;
    QRect place;
    QColor background;
  } panels[] = {
      {0, {28, 130, 275, 90}, Qt::white},   {1, {28, 225, 275, 90}, Qt::white},   {2, {28, 320, 275, 90}, Qt::white},
      {3, {28, 415, 275, 270}, Qt::white},  {4, {305, 130, 381, 180}, Qt::white}, {5, {305, 315, 381, 180}, Qt::white},
      {10, {305, 500, 381, 185}, Qt::white}, {9, {695, 130, 300, 365}, kLayoutPanel}, {6, {695, 500, 300, 90}, Qt::white},
      {7, {695, 595, 300, 90}, Qt::white},
  };
  for (const auto& p : panels) {
    QFrame* panel = Control<QFrame>(this, QStringLiteral("picFrame(%1)").arg(p.index), p.place);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setLineWidth(1);
    SetBackground(panel, p.background);
    panel->setForegroundRole(QPalette::Shadow);  // the frame line; the controls inside keep their text colour
    picFrame_[size_t(p.index)] = panel;
  }
  QFrame* const* f = picFrame_.data();

  Heading(f[0], "Label1", "호출고객", kOrange);
  Combo1_ = DropDownList(f[0], "Combo1", {8, 32, 201, 29}, Gulim(15.75));
  SetEntries(Combo1_, kGridSizeEntries);

  Heading(f[1], "Label4", "준비중고객", kOrange);
  Combo3_ = DropDownList(f[1], "Combo3", {8, 30, 201, 29}, Gulim(15.75));
  SetEntries(Combo3_, kPreparationEntries);

  Heading(f[2], "Label2", "호출 표시 시간", kOrange);
  Combo2_ = DropDownList(f[2], "Combo2", {8, 32, 201, 29}, Gulim(15.75));
  SetEntries(Combo2_, kCallTimeEntries);

  Heading(f[3], "Label8(0)", "듀얼모니터", kOrange);
  chkUseDualMonitor_ = Control<QCheckBox>(f[3], QStringLiteral("chkUseDualMonitor"), {15, 40, 246, 36});
  chkUseDualMonitor_->setText(QStringLiteral("듀얼모니터 사용"));
  chkUseDualMonitor_->setFont(Gulim(15));
  SetBackground(chkUseDualMonitor_, Qt::white);
  const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
  Label(f[3], QStringLiteral("Label8(1)"), {25, 90, 229, 25}, "호출부 좌표 (좌상)", kGreen);
  Label(f[3], QStringLiteral("Label9(0)"), {40, 122, 26, 25}, "X:", buttonText, Qt::AlignRight);
  LeftC_ = PositionBox(f[3], "LeftC", {70, 120, 71, 27});
  Label(f[3], QStringLiteral("Label9(1)"), {155, 122, 26, 25}, "Y:", buttonText, Qt::AlignRight);
  TopC_ = PositionBox(f[3], "TopC", {185, 120, 71, 27});
  Label(f[3], QStringLiteral("Label8(2)"), {25, 160, 229, 25}, "접수부 좌표 (좌상)", kGreen);
  Label(f[3], QStringLiteral("Label9(2)"), {40, 192, 26, 25}, "X:", buttonText, Qt::AlignRight);
  LeftO_ = PositionBox(f[3], "LeftO", {70, 190, 71, 27});
  Label(f[3], QStringLiteral("Label9(3)"), {155, 192, 26, 25}, "Y:", buttonText, Qt::AlignRight);
  TopO_ = PositionBox(f[3], "TopO", {185, 190, 71, 27});

  Heading(f[4], "Label5", "하단멘트", kOrange);
  Text2_ = TextBox(f[4], "Text2", SettingText::Bottom);
  Heading(f[5], "Label6", "호출멘트", kOrange);
  Text3_ = TextBox(f[5], "Text3", SettingText::LineCoded);
  Heading(f[10], "Label10", "알림멘트", kTeal);
  Text4_ = TextBox(f[10], "Text4", SettingText::LineCoded);

  Heading(f[9], "Label8(8)", "화면 해상도", kBlue);
  // From top to bottom as the window sizes grow; each stands for the layout index it is named by.
  for (const LayoutOption& option : kLayoutOptions) {
    auto* button = Control<QRadioButton>(f[9], QStringLiteral("opt해상도(%1)").arg(option.layout), {45, option.top, 181, 36});
    button->setText(QString::fromUtf8(option.caption));
    SetBackground(button, kLayoutPanel);
    opt해상도_[size_t(option.layout)] = button;
  }

  QLabel* volume = Label(f[6], QStringLiteral("Label11"), {8, 16, 145, 25}, "알림 볼륨설정", kTeal);
  volume->setFont(DesignFont("돋움", 15, true));
  Slider1_ = Control<ClickSlider>(f[6], QStringLiteral("Slider1"), {8, 45, 282, 33});
  Slider1_->setOrientation(Qt::Horizontal);
  Slider1_->setRange(0, 100);
  Slider1_->setSingleStep(1);
  Slider1_->setPageStep(5);

  Heading(f[7], "Label7", "알림 종류", kTeal);
  Combo4_ = DropDownList(f[7], "Combo4", {8, 32, 286, 27}, font());

  // The image chooser stands beyond the window's right edge and is never shown.
  Frame3_ = Control<QGroupBox>(this, QStringLiteral("Frame3"), {1036, 600, 280, 80});
  Frame3_->setTitle(QStringLiteral("Frame4"));
  Frame3_->hide();
  Label(Frame3_, QStringLiteral("Label3"), {10, 30, 60, 25}, "이미지", buttonText);
  Text1_ = Control<QLineEdit>(Frame3_, QStringLiteral("Text1"), {70, 28, 160, 27});
  Command2_ = Control<QPushButton>(Frame3_, QStringLiteral("Command2"), {236, 28, 34, 27});
  Command2_->setText(QStringLiteral("..."));

  // The close button: the right part of the top bar, the drawn X included, in front of all.
  lblTerminate_ = Control<ClickLabel>(this, QStringLiteral("lblTerminate"), {462, 0, 563, 64});
  lblTerminate_->setTextFormat(Qt::PlainText);
  lblTerminate_->raise();
  lblTerminate_->installEventFilter(this);

  connect(lblTerminate_, &ClickLabel::clicked, this, &frmSetting::lblTerminate_Click);
  connect(Slider1_, &ClickSlider::clicked, this, &frmSetting::Slider1_Click);
  connect(Command2_, &QPushButton::clicked, this, &frmSetting::Command2_Click);
}

void frmSetting::Form_Load() {
  setFixedSize(kSettingsWindowSize);
  // The display that opened the window still stands: the window lies over it.
  const frmAlarm* display = LoadedForm<frmAlarm>();
  const QScreen* screen = QGuiApplication::primaryScreen();
  move(SettingsWindowPosition(gScreenSize, gDeveloperMode != 0 && gProgTest != 0, screen ? screen->geometry() : QRect(),
                              display ? display->pos() : pos()));
  const SkinPicture skin = LoadSkinPicture(QStringLiteral("0201.gif"));
  if (!skin.picture.isNull()) background_ = skin.picture;
  Text1_->setText(ReadSetting(cfg::imagefile));
  makeTopmost();
  showValues(LoadDialogValues());
  makeTopmost();
}

void frmSetting::makeTopmost() {
  // Changing the flags of a shown window would hide it again: set them once. The first time it
  // is shown, a new window comes in front by itself.
  if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
  } else {
    raise();
  }
}

template <class Bind>
void frmSetting::forEachBinding(Bind&& bind) const {
  // Each value and the control that shows it: the one map, read one way by the opening and the
  // other way by the close.
  bind(&DialogValues::layout, opt해상도_);
  bind(&DialogValues::useDualMonitor, chkUseDualMonitor_);
  bind(&DialogValues::leftC, LeftC_);
  bind(&DialogValues::topC, TopC_);
  bind(&DialogValues::leftO, LeftO_);
  bind(&DialogValues::topO, TopO_);
  bind(&DialogValues::bottomText, Text2_);
  bind(&DialogValues::callText, Text3_);
  bind(&DialogValues::alarmText, Text4_);
  bind(&DialogValues::volume, Slider1_);
  bind(&DialogValues::alarmKind, Combo4_);
  bind(&DialogValues::gridSize, Combo1_);
  bind(&DialogValues::preparation, Combo3_);
  bind(&DialogValues::callTime, Combo2_);
}

void frmSetting::showValues(const DialogValues& values) {
  SetEntries(Combo4_, kAlarmKindEntries);
  forEachBinding([&](auto member, const auto& control) { Show(control, values.*member); });
}

DialogValues frmSetting::shownValues() const {
  DialogValues values;
  forEachBinding([&](auto member, const auto& control) { values.*member = Held(control); });
  return values;
}

void frmSetting::Form_Unload() {
  // Runs once per closing (UnloadForm sees to that), so every key is written once and one new
  // display is made, however often the close is clicked meanwhile.
  DialogValues values = shownValues();
  const IniWriteResult saved = StoreDialogValues(values);
  RestartSibling(QString::fromLatin1(kTakeOutReceptionName), QString::fromLatin1(kTakeOutDisplayName));
  // Told before the display comes back, which would show the old settings as if they were new.
  if (!saved.written) ReportUnsavedSettings(saved);
  ShowCallDisplay();
}

void frmSetting::lblTerminate_Click() {
  UnloadForm(this);
}

void frmSetting::Slider1_Click() {
  StoreVolume(Slider1_->value());
}

void frmSetting::Command2_Click() {
  const QString chosen = ChooseImageFile(this);
  if (!isLoaded()) return;
  Text1_->setText(chosen);
  StoreImageFile(Text1_->text());
}

bool frmSetting::event(QEvent* event) {
  if (event->type() == QEvent::Show) shownAt_ = GetTick();
  if (event->type() == QEvent::WindowActivate) Form_Activate();
  return Form::event(event);
}

bool frmSetting::eventFilter(QObject* watched, QEvent* event) {
  // The second press of the double click that opened the window never reaches the close, so it
  // makes no click there. The window manager's close is no click and is not held back.
  const QEvent::Type type = event->type();
  if (watched == lblTerminate_ && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
      BelongsToOpeningDoubleClick(shownAt_, GetTick(), QGuiApplication::styleHints()->mouseDoubleClickInterval()))
    return true;
  return Form::eventFilter(watched, event);
}

void frmSetting::Form_Activate() { RedrawAfterPendingEvents(this); }

void frmSetting::paintEvent(QPaintEvent*) {
  // The picture at its own size from the corner; the window's colour wherever it does not reach.
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.drawPixmap(0, 0, background_);
}

void OpenSettingsWindow() {
  if (frmSetting* window = FormInstance<frmSetting>()) {
    window->show();
    window->activateWindow();
  }
}
