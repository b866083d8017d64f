#include "settings/frmSetting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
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
#include "settings/SettingsDesign.h"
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
// A font of the design, its size in points turned into pixels at the screen's own ratio.
QFont FontOf(const DesignFont& design) {
  QFont font(design.family);
  font.setPixelSize(FontPixelSize(design.points));
  font.setBold(design.bold);
  return font;
}

QColor ColorOf(const DesignColor& design) {
  return design.role == QPalette::NoRole ? design.rgb : QApplication::palette().color(design.role);
}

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

void SetEntries(QComboBox* list, const QStringList& entries) {
  list->clear();
  list->addItems(entries);
  list->setCurrentIndex(-1);  // no entry shows until one is chosen
}

template <class W, class... Args>
W* Made(const SettingsControl& design, QWidget* parent, Args... before) {
  auto* w = new W(before..., parent);
  w->setObjectName(design.name);
  w->setGeometry(design.place);
  return w;
}

// The widget of a control's kind, with what that kind alone has.
QWidget* WidgetOfKind(const SettingsControl& c, QWidget* parent) {
  switch (c.kind) {
    case SettingsControlKind::Panel: {
      auto* panel = Made<QFrame>(c, parent);
      panel->setFrameStyle(QFrame::Box | QFrame::Plain);
      panel->setLineWidth(1);
      return panel;
    }
    case SettingsControlKind::Label: {
      auto* label = Made<QLabel>(c, parent);
      label->setTextFormat(Qt::PlainText);
      label->setText(c.caption);
      label->setAlignment(c.align.value_or(Qt::AlignLeft) | Qt::AlignTop);
      return label;
    }
    case SettingsControlKind::DropDownList: {
      auto* list = Made<QComboBox>(c, parent);
      list->setEditable(false);
      return list;
    }
    case SettingsControlKind::CheckBox:
      return Made<QCheckBox>(c, parent);
    case SettingsControlKind::TextLine: {
      auto* box = Made<QLineEdit>(c, parent);
      if (c.align) box->setAlignment(*c.align);
      return box;
    }
    case SettingsControlKind::TextBox:
      return Made<LimitedTextBox>(c, parent, c.text);
    case SettingsControlKind::Option:
      return Made<QRadioButton>(c, parent);
    case SettingsControlKind::Slider: {
      auto* slider = Made<ClickSlider>(c, parent);
      slider->setOrientation(Qt::Horizontal);
      slider->setRange(0, 100);
      slider->setSingleStep(1);
      slider->setPageStep(5);
      return slider;
    }
    case SettingsControlKind::Chooser: {
      auto* frame = Made<QGroupBox>(c, parent);
      frame->setTitle(c.caption);
      frame->hide();
      return frame;
    }
    case SettingsControlKind::Button:
      return Made<QPushButton>(c, parent);
    case SettingsControlKind::Close: {
      auto* close = Made<ClickLabel>(c, parent);
      close->setTextFormat(Qt::PlainText);
      close->raise();
      return close;
    }
  }
  return nullptr;
}

// One control of the design, made inside parent.
QWidget* NewControl(const SettingsControl& c, QWidget* parent) {
  QWidget* made = WidgetOfKind(c, parent);
  if (auto* button = qobject_cast<QAbstractButton*>(made)) button->setText(c.caption);
  if (c.fore) SetColor(made, QPalette::WindowText, ColorOf(*c.fore));
  if (c.font) made->setFont(FontOf(*c.font));
  if (c.back) SetBackground(made, *c.back);
  // The frame line; the controls inside keep their text colour.
  if (c.kind == SettingsControlKind::Panel) made->setForegroundRole(QPalette::Shadow);
  if (!c.entries.isEmpty()) SetEntries(static_cast<QComboBox*>(made), c.entries);
  return made;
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

template <class W>
W* frmSetting::control(const char* name) const {
  return findChild<W*>(QString::fromUtf8(name));
}

std::array<QRadioButton*, 5> frmSetting::layoutOptions() const {
  std::array<QRadioButton*, 5> options{};
  for (size_t layout = 0; layout < options.size(); ++layout)
    options[layout] = findChild<QRadioButton*>(QStringLiteral("opt해상도(%1)").arg(layout));
  return options;
}

frmSetting::frmSetting() {
  setObjectName(QStringLiteral("frmSetting"));
  setWindowTitle(QStringLiteral("Setting"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setFont(FontOf(SettingsWindowFont()));
  SetColor(this, QPalette::Window, kSettingsWindowColor);
  background_ = QPixmap::fromImage(SettingsDesignPicture());

  QHash<QString, QWidget*> made;
  for (const SettingsControl& c : SettingsDesign())
    made.insert(c.name, NewControl(c, c.parent.isEmpty() ? this : made.value(c.parent)));

  lblTerminate_ = control<ClickLabel>("lblTerminate");
  lblTerminate_->installEventFilter(this);
  connect(lblTerminate_, &ClickLabel::clicked, this, &frmSetting::lblTerminate_Click);
  connect(control<ClickSlider>("Slider1"), &ClickSlider::clicked, this, &frmSetting::Slider1_Click);
  connect(control<QPushButton>("Command2"), &QPushButton::clicked, this, &frmSetting::Command2_Click);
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
  control<QLineEdit>("Text1")->setText(ReadSetting(cfg::imagefile));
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
  bind(&DialogValues::layout, layoutOptions());
  bind(&DialogValues::useDualMonitor, control<QCheckBox>("chkUseDualMonitor"));
  bind(&DialogValues::leftC, control<QLineEdit>("LeftC"));
  bind(&DialogValues::topC, control<QLineEdit>("TopC"));
  bind(&DialogValues::leftO, control<QLineEdit>("LeftO"));
  bind(&DialogValues::topO, control<QLineEdit>("TopO"));
  bind(&DialogValues::bottomText, control<LimitedTextBox>("Text2"));
  bind(&DialogValues::callText, control<LimitedTextBox>("Text3"));
  bind(&DialogValues::alarmText, control<LimitedTextBox>("Text4"));
  bind(&DialogValues::volume, control<ClickSlider>("Slider1"));
  bind(&DialogValues::alarmKind, control<QComboBox>("Combo4"));
  bind(&DialogValues::gridSize, control<QComboBox>("Combo1"));
  bind(&DialogValues::preparation, control<QComboBox>("Combo3"));
  bind(&DialogValues::callTime, control<QComboBox>("Combo2"));
}

void frmSetting::showValues(const DialogValues& values) {
  SetEntries(control<QComboBox>("Combo4"), EntryTexts(kAlarmKindEntries));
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
  StoreVolume(control<ClickSlider>("Slider1")->value());
}

void frmSetting::Command2_Click() {
  const QString chosen = ChooseImageFile(this);
  if (!isLoaded()) return;
  QLineEdit* text1 = control<QLineEdit>("Text1");
  text1->setText(chosen);
  StoreImageFile(text1->text());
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
