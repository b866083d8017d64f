#include "display/frmAlarm.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "display/layout/DisplaySettings.h"
#include "display/announce/Announcement.h"
#include "display/announce/Blink.h"
#include "display/announce/ClockText.h"
#include "display/announce/SoundSequence.h"
#include "display/layout/AlarmLoadSteps.h"
#include "display/layout/NoticeLayout.h"
#include "display/layout/PixelRect.h"
#include "state/ProgramState.h"
#include "config/ConfigKeys.h"
#include "log/ErrorHandler.h"
#include "ui/CachedTextLabel.h"
#include "ui/Fonts.h"
#include "ui/HandCursor.h"
#include "ui/SkinPicture.h"
#include "config/Configuration.h"
#include "log/Log.h"
#include "ui/ProductMark.h"
#include "platform/Clock.h"
#include "platform/ProgramEnd.h"
#include "platform/ProgramFolder.h"

namespace {
// Twips per pixel as the screen reports them; the design's 15 until start-up has measured.
int32_t TwipsX() { return gTwipsPerPixelX > 0 ? gTwipsPerPixelX : 15; }
int32_t TwipsY() { return gTwipsPerPixelY > 0 ? gTwipsPerPixelY : 15; }

// The error-log line of the load, for a fault the load survives.
void LogLoadError(AlarmLoadStep step, int32_t number, const QString& description) {
  WriteLog(ErrorLogLine(QStringLiteral("frmAlarm"), QStringLiteral("Form_Load"), LineOf(step), number, description));
}

QColor ColorOf(const LayoutColor& c, const QPalette& palette) {
  switch (c.role) {
    case ColorRole::Rgb: return QColor(c.r, c.g, c.b);
    case ColorRole::WindowText: return palette.color(QPalette::WindowText);
    case ColorRole::ButtonText: return palette.color(QPalette::ButtonText);
    case ColorRole::WindowBackground: return palette.color(QPalette::Base);
    case ColorRole::ButtonFace: return palette.color(QPalette::Button);
  }
  return {};
}

std::function<void()>& SettingsWindowOpener() {
  static std::function<void()> opener;
  return opener;
}

// Only a caption that really changes is written: a poll repaints what changed, nothing else.
void SetCaption(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

template <class W>
W* NewControl(QWidget* parent, const QString& name) {
  auto* w = new W(parent);
  w->setObjectName(name);
  if constexpr (std::is_base_of_v<QLabel, W>) {
    w->setTextFormat(Qt::PlainText);  // outside text is never markup
    w->setWordWrap(true);
  }
  return w;
}
}  // namespace

frmAlarm::frmAlarm() {
  setObjectName(QStringLiteral("frmAlarm"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(QStringLiteral("Tessaro"));
  setWindowIcon(ProgramIcon());
  layout_ = AlarmDesign(TwipsX(), TwipsY());

  // Labels first: the cells, the panel and the notice layer lie above them.
  상호_ = NewControl<ClickLabel>(this, layout_.상호.name);
  lblClock_ = NewControl<ClickLabel>(this, layout_.lblClock.name);
  lblConfig_ = NewControl<ClickLabel>(this, layout_.lblConfig.name);
  lblMinimize_ = NewControl<ClickLabel>(this, layout_.lblMinimize.name);
  lblTerminate_[0] = NewControl<ClickLabel>(this, layout_.lblTerminate[0].name);
  lblSound_ = NewControl<ClickLabel>(this, layout_.lblSound.name);
  lbl콜번호_ = NewControl<CachedTextLabel>(this, layout_.lbl콜번호.name);
  lbl콜메시지_ = NewControl<ClickLabel>(this, layout_.lbl콜메시지.name);
  for (int i = 0; i < kRowCount; ++i) B1_[size_t(i)] = NewControl<QLabel>(this, layout_.B1[size_t(i)].name);
  DESCT_ = NewControl<ClickLabel>(this, layout_.DESCT.name);
  picA1_[0] = NewControl<QWidget>(this, layout_.picA1[0].name);
  A1_2_[0] = NewControl<QLabel>(picA1_[0], layout_.A1_2[0].name);
  A1_[0] = NewControl<QLabel>(picA1_[0], layout_.A1[0].name);
  ssp하단메시지_ = NewControl<QLabel>(this, layout_.ssp하단메시지.name);
  picFrame_ = NewControl<QLabel>(this, layout_.picFrame.name);
  picFrame_->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // a picture at its own size, from the corner
  picFrame_->setWordWrap(false);
  lblTerminate_[1] = NewControl<ClickLabel>(picFrame_, layout_.lblTerminate[1].name);
  W1_ = NewControl<QWidget>(this, layout_.W1.name);

  lblConfig_->setCursor(HandCursor());
  mirrorLayout();

  connect(lblConfig_, &ClickLabel::clicked, this, &frmAlarm::lblConfig_Click);
  connect(lblMinimize_, &ClickLabel::clicked, this, &frmAlarm::lblMinimize_Click);
  connect(lblTerminate_[0], &ClickLabel::clicked, this, [this] { lblTerminate_Click(0); });
  connect(lblTerminate_[1], &ClickLabel::clicked, this, [this] { lblTerminate_Click(1); });
  connect(lblSound_, &ClickLabel::clicked, this, &frmAlarm::lblSound_Click);

  TimerClock.setHandler([this] { TimerClock_Timer(); });
  TimerClock.setInterval(500);
  TimerClock.setEnabled(true);
  BlinkTimer.setHandler([this] { BlinkTimer_Timer(); });
  BlinkTimer.setInterval(1000);
  BlinkTimer.setEnabled(true);
  LoopTimer.setHandler([this] { LoopTimer_Timer(); });
  LoopTimer.setInterval(100);
}

namespace {
// The layout steps read the configuration and the shared state at the moment they run.
class ConfigLoadSource final : public AlarmLoadSource {
 public:
  QString screenSize() override { return ReadSetting(cfg::ScreenSize); }
  QString visibleSb2() override { return ReadSetting(cfg::visiblesb2); }
  QString visibleSb1() override { return ReadSetting(cfg::visiblesb1); }
  int32_t twipsPerPixelX() override { return TwipsX(); }
  int32_t twipsPerPixelY() override { return TwipsY(); }
  int32_t leftC() override { return gLeftC; }
  int32_t topC() override { return gTopC; }
  int16_t useDualMonitor() override { return gUseDualMonitor; }
};
}  // namespace

void frmAlarm::Form_Load() {
  ErrorHandler h(QStringLiteral("frmAlarm"), QStringLiteral("Form_Load"));
  ConfigLoadSource source;
  // Each step runs under the handler: outside test mode the first failing one ends the load,
  // leaving the window with the steps done so far and without its poll.
  bool completed = true;
  for (const AlarmLoadStep step : kAlarmLoadSteps) {
    if (!h.run(LineOf(step), [&] {
          RunLayoutStep(step, layout_, source);
          runWindowStep(step);
        })) {
      completed = false;
      break;
    }
  }
  mirrorLayout();
  // The very last step: no poll can run before the layout is finished.
  if (completed) LoopTimer.setEnabled(true);
}

void frmAlarm::runWindowStep(AlarmLoadStep step) {
  switch (step) {
    case AlarmLoadStep::LayoutIndex: gScreenSize = layout_.screenSize; return;
    case AlarmLoadStep::CreateCells: createGridCellWidgets(); return;
    case AlarmLoadStep::ButtonCursors: setButtonCursors(); return;
    case AlarmLoadStep::Volume: applyVolume(); return;
    case AlarmLoadStep::BottomPanel: applyBottomPanel(); return;
    case AlarmLoadStep::CallTextDefault: writeCallTextDefault(); return;
    case AlarmLoadStep::Background: loadBackground(); return;
    case AlarmLoadStep::StoreName: layout_.상호.caption = gStoreName; return;
    case AlarmLoadStep::PollInterval: applyPollInterval(); return;
    case AlarmLoadStep::WindowSize:
    case AlarmLoadStep::WindowPosition:
    case AlarmLoadStep::HideNotice:
    case AlarmLoadStep::Rows:
    case AlarmLoadStep::Placement:
    case AlarmLoadStep::Grid:
    case AlarmLoadStep::Scaling: return;  // the layout's alone
  }
}

void frmAlarm::Form_Unload() {
  LoopTimer.setEnabled(false);
  BlinkTimer.setEnabled(false);
  TimerClock.setEnabled(false);
}

void frmAlarm::createGridCellWidgets() {
  for (int i = 1; i < kCellCount; ++i) {
    const size_t k = size_t(i);
    picA1_[k] = NewControl<QWidget>(this, layout_.picA1[k].name);
    A1_2_[k] = NewControl<QLabel>(picA1_[k], layout_.A1_2[k].name);
    A1_[k] = NewControl<QLabel>(picA1_[k], layout_.A1[k].name);
    // New cells lie above the older ones, below the panel and the notice layer.
    picA1_[k]->stackUnder(ssp하단메시지_);
  }
}

void frmAlarm::setButtonCursors() {
  for (QWidget* button : {static_cast<QWidget*>(lblMinimize_), static_cast<QWidget*>(lblTerminate_[0]),
                          static_cast<QWidget*>(lblTerminate_[1])})
    button->setCursor(lblConfig_->cursor());
}

void frmAlarm::applyVolume() {
  const QString stored = ReadSetting(cfg::alramsound);
  if (stored.isEmpty()) {
    w1Volume_ = 100;
    WriteFallback(cfg::alramsound);
    return;
  }
  const std::optional<int32_t> volume = ReadVolume(stored);
  if (!volume) {
    // A volume that is not a number must not cost the shop its calls: note it and go on at
    // full volume.
    LogLoadError(AlarmLoadStep::Volume, 13, QStringLiteral("Type mismatch"));
    w1Volume_ = 100;
    return;
  }
  w1Volume_ = *volume;
}

void frmAlarm::applyBottomPanel() {
  layout_.ssp하단메시지.caption = ReadSetting(cfg::bottomtext);  // shown as stored, codes and all
}

void frmAlarm::writeCallTextDefault() {
  if (ReadSetting(cfg::calltext).isEmpty()) WriteFallback(cfg::calltext);
}

void frmAlarm::loadBackground() {
  if (layout_.backgroundName.isEmpty()) return;
  const SkinPicture loaded = LoadSkinPicture(layout_.backgroundName);
  // A damaged picture is logged and shown as no picture; the display still lays out and polls.
  if (loaded.unreadable)
    LogLoadError(AlarmLoadStep::Background, 481, QStringLiteral("Invalid picture: ") + PathIn(gSkinPath, layout_.backgroundName));
  if (!loaded.picture.isNull()) background_ = loaded.picture;
}

void frmAlarm::applyPollInterval() {
  const PollInterval interval = PollIntervalFromSetting(ReadSetting(cfg::calltime));
  // An interval too long for 32-bit milliseconds is logged and clamped rather than stopping the
  // poll for good.
  if (interval.overflowed) LogLoadError(AlarmLoadStep::PollInterval, 6, QStringLiteral("Overflow"));
  LastLoadTick = 0;
  LoadIntervalMs = interval.milliseconds;
}

QRect frmAlarm::pixelsOf(const LayoutControl& c) const { return PixelRect(c); }

void frmAlarm::mirrorControl(QWidget* w, const LayoutControl& c) {
  w->setGeometry(pixelsOf(c));
  QPalette palette = w->palette();
  palette.setColor(QPalette::WindowText, ColorOf(c.fore, palette));
  palette.setColor(QPalette::Window, ColorOf(c.back, palette));
  w->setPalette(palette);
  w->setAutoFillBackground(!c.transparent && c.kind != ControlKind::MediaPlayer);
  if (c.hasFont) {
    QFont font(c.fontFamily);
    font.setPixelSize(FontPixelSize(c.fontSize));
    font.setWeight(c.fontWeight >= 700 ? QFont::Bold : c.fontWeight >= 600 ? QFont::DemiBold : QFont::Normal);
    w->setFont(font);
  }
  if (auto* label = qobject_cast<QLabel*>(w); label && label != picFrame_) {
    label->setText(c.caption);
    label->setAlignment(c.kind == ControlKind::Panel ? Qt::AlignCenter
                        : c.align == TextAlign::Center ? (Qt::AlignHCenter | Qt::AlignTop)
                                                       : (Qt::AlignLeft | Qt::AlignTop));
  }
  w->setVisible(c.visible);
}

void frmAlarm::mirrorLayout() {
  const QSize size = WindowPixelSize(layout_, TwipsX(), TwipsY());
  setFixedSize(size);
  move(RoundEdge(double(layout_.windowLeft) / TwipsX()), RoundEdge(double(layout_.windowTop) / TwipsY()));

  mirrorControl(상호_, layout_.상호);
  mirrorControl(lblClock_, layout_.lblClock);
  mirrorControl(lblConfig_, layout_.lblConfig);
  mirrorControl(lblMinimize_, layout_.lblMinimize);
  mirrorControl(lblTerminate_[0], layout_.lblTerminate[0]);
  mirrorControl(lblSound_, layout_.lblSound);
  mirrorControl(lbl콜번호_, layout_.lbl콜번호);
  mirrorControl(lbl콜메시지_, layout_.lbl콜메시지);
  for (size_t i = 0; i < B1_.size(); ++i) mirrorControl(B1_[i], layout_.B1[i]);
  mirrorControl(DESCT_, layout_.DESCT);
  for (int i = 0; i < layout_.cellCount; ++i) {
    const size_t k = size_t(i);
    mirrorControl(picA1_[k], layout_.picA1[k]);
    mirrorControl(A1_2_[k], layout_.A1_2[k]);
    mirrorControl(A1_[k], layout_.A1[k]);
  }
  mirrorControl(ssp하단메시지_, layout_.ssp하단메시지);
  mirrorControl(picFrame_, layout_.picFrame);
  mirrorControl(lblTerminate_[1], layout_.lblTerminate[1]);
  mirrorControl(W1_, layout_.W1);
  update();
}

void frmAlarm::paintEvent(QPaintEvent*) {
  // Where no picture is loaded the system's face colour shows.
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  if (!background_.isNull()) p.drawPixmap(0, 0, background_);
}

// ---- Poll ------------------------------------------------------------------------------------

void frmAlarm::LoopTimer_Timer() {
  ::LoopTimer_Timer(*this);
}

void frmAlarm::showLists() {
  if (!isLoaded()) return;
  for (size_t i = 0; i < B1_.size(); ++i) SetCaption(B1_[i], board_.rows[i]);
  for (size_t k = 0; k < board_.cells.size(); ++k) {
    if (!A1_[k]) continue;
    SetCaption(A1_[k], board_.cells[k].number);
    SetCaption(A1_2_[k], board_.cells[k].small);
  }
}

void frmAlarm::showNotice(const NoticeLayout* placement) {
  if (!isLoaded()) return;
  if (placement) {
    picFrame_->setGeometry(0, 0, placement->width, placement->height);
    picFrame_->raise();
    // A picture that is missing or damaged leaves the layer with the picture it had.
    const SkinPicture notice = LoadSkinPicture(QString::fromLatin1(placement->picture));
    if (!notice.picture.isNull()) picFrame_->setPixmap(notice.picture);
    lblTerminate_[1]->setGeometry(placement->closeLeft, placement->closeTop, placement->closeWidth, placement->closeHeight);
  }
  picFrame_->show();
}

void frmAlarm::hideNotice() {
  if (isLoaded()) picFrame_->hide();
}

void frmAlarm::showCall() {
  if (!isLoaded()) return;
  SetCaption(lbl콜메시지_, board_.call.message);
  SetCaption(lbl콜번호_, board_.call.number);
}

void frmAlarm::setCallIdentifier(const QString& identifier) {
  if (!isLoaded() || board_.call.identifier == identifier) return;
  board_.call.identifier = identifier;
  SetCaption(DESCT_, identifier);
  DESCT_Change();
}

// ---- Announcement, sound test, blink, clock ----------------------------------------------------

void frmAlarm::DESCT_Change() {
  Announce(board_.call.tag, {[this] { return isLoaded(); }, [this] { return board_.call.number; }});
}

void frmAlarm::lblSound_Click() {
  // The next poll falls due one full interval after the test.
  LastLoadTick = GetTick();
  const QString s = CurrentClock().now().toString(QStringLiteral("mmss"));
  board_.call.number = s;
  board_.call.tag = s;
  showCall();
  setCallIdentifier(s);
  if (!isLoaded()) return;
  board_.call.message = s;
  showCall();
}

void frmAlarm::BlinkTimer_Timer() {
  ErrorHandler handler(QStringLiteral("frmAlarm"), QStringLiteral("BlinkTimer_Timer"));
  handler.run(1, [this] {
    const int32_t next = NextBlinkColor(board_.call.number, numberColor_);
    if (next == numberColor_) return;
    numberColor_ = next;
    showNumberColor();
  });
}

void frmAlarm::showNumberColor() {
  QPalette palette = lbl콜번호_->palette();
  palette.setColor(QPalette::WindowText, numberColor_ == kBlinkRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
  lbl콜번호_->setPalette(palette);
}

void frmAlarm::TimerClock_Timer() {
  try {
    SetCaption(lblClock_, ClockText(CurrentClock().now(), QLocale::system(), gDeveloperMode != 0));
  } catch (...) {
    // The clock keeps its last text.
  }
}

bool frmAlarm::PlaySound(const QString& Text, int32_t GapMs) {
  return ::PlaySound(Text, GapMs);
}

// ---- Window buttons and hand-over ---------------------------------------------------------------

bool frmAlarm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) Form_Activate();
  return Form::event(event);
}

void frmAlarm::Form_Activate() { RedrawAfterPendingEvents(this); }

void frmAlarm::mousePressEvent(QMouseEvent* event) {
  // A press that a control passed on (a label, a cell, the notice) is that control's.
  if (pressDrags(event->position().toPoint())) Form_MouseDown();
}

void frmAlarm::Form_MouseDown() {
  if (QWindow* window = windowHandle()) window->startSystemMove();
}

void frmAlarm::lblConfig_Click() {
  // No poll may start from here on, not even from the events the settings window lets run.
  LoopTimer.setEnabled(false);
  // The settings window places itself over this window, so this one still stands meanwhile.
  if (SettingsWindowOpener()) SettingsWindowOpener()();
  UnloadForm(this);
}

void frmAlarm::lblMinimize_Click() {
  showMinimized();  // the display keeps polling and announcing while minimised
}

void frmAlarm::lblTerminate_Click(int16_t Index) {
  if (Index == 0) {
    EndProgramNow();
    return;
  }
  // The notice comes back with the next poll while the service keeps asking for it.
  if (Index == 1) picFrame_->hide();
}

void ShowCallDisplay() {
  if (frmAlarm* display = FormInstance<frmAlarm>()) display->show();
}

void SetSettingsWindowOpener(std::function<void()> opener) { SettingsWindowOpener() = std::move(opener); }
