#pragma once
// The customer-facing call display: a borderless window whose look comes from a background
// picture of the skin folder, with transparent labels over it. Its load lays it out from the
// configuration (AlarmLayout.h holds the layout itself); its poll fills a Board (Board.h) of
// what it shows. The widgets only mirror the layout and the board, touching only what changed.
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "display/layout/AlarmLayout.h"
#include "display/layout/AlarmLoadSteps.h"
#include "display/poll/WaitingListPoll.h"
#include "ui/ClickLabel.h"
#include "ui/Form.h"
#include "platform/ProgramTimer.h"

class frmAlarm : public Form, public PollDisplay {
  Q_OBJECT

 public:
  frmAlarm();

  // What the display shows (rows, cells, the call).
  const Board& shownBoard() const { return board_; }
  // The called number's fore colour as the blink leaves it: 0 black, 255 red.
  int32_t numberColor() const { return numberColor_; }

  // Whether a press at this point of the window drags it: only on the bare background, never on
  // a label (hotspots included), a grid cell or the notice.
  bool pressDrags(const QPoint& point) const { return childAt(point) == nullptr; }

  // Plays text character by character from the sound folder (see SoundSequence.h).
  bool PlaySound(const QString& Text, int32_t GapMs);

  // The layout the load has built so far (the design until the load runs).
  const AlarmLayout& layout() const { return layout_; }
  // The background picture in use; null when none was chosen or found.
  const QPixmap& backgroundPicture() const { return background_; }
  // The volume setting as the load read it, kept for the hidden media player W1, which plays
  // nothing: neither the chime nor the voice follows it.
  int32_t playerVolume() const { return w1Volume_; }

  // The window's timers, named as its controls.
  ProgramTimer TimerClock{{}, QStringLiteral("TimerClock")};
  ProgramTimer BlinkTimer{{}, QStringLiteral("BlinkTimer")};
  ProgramTimer LoopTimer{{}, QStringLiteral("LoopTimer")};

 protected:
  void Form_Load() override;
  void Form_Unload() override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

  // PollDisplay: the poll's view of this window.
  bool isDisplayLoaded() const override { return isLoaded(); }
  Board& board() override { return board_; }
  void showLists() override;
  void showNotice(const NoticeLayout* placement) override;
  void hideNotice() override;
  void showCall() override;
  void setCallIdentifier(const QString& identifier) override;

 private:
  void TimerClock_Timer();
  void BlinkTimer_Timer();
  void LoopTimer_Timer();
  void DESCT_Change();
  void lblSound_Click();
  void Form_MouseDown();
  void Form_Activate();
  void lblConfig_Click();
  void lblMinimize_Click();
  void lblTerminate_Click(int16_t Index);

  // The window's part of a load step; each may raise a RuntimeError.
  void runWindowStep(AlarmLoadStep step);
  void createGridCellWidgets();
  void setButtonCursors();
  void applyVolume();
  void applyBottomPanel();
  void writeCallTextDefault();
  void loadBackground();
  void applyPollInterval();

  // Brings every widget in line with layout_.
  void mirrorLayout();
  void mirrorControl(QWidget* widget, const LayoutControl& control);
  QRect pixelsOf(const LayoutControl& control) const;

  void showNumberColor();

  AlarmLayout layout_;
  Board board_;
  int32_t numberColor_ = 0;
  QPixmap background_;
  int32_t w1Volume_ = 0;

  ClickLabel *상호_, *lblClock_, *lblConfig_, *lblMinimize_, *lblSound_, *lbl콜메시지_, *DESCT_;
  QLabel* lbl콜번호_;  // drawn from its cached renderings: it repaints every second
  std::array<ClickLabel*, 2> lblTerminate_{};
  std::array<QLabel*, kRowCount> B1_{};
  std::array<QWidget*, kCellCount> picA1_{};
  std::array<QLabel*, kCellCount> A1_2_{}, A1_{};
  QLabel* ssp하단메시지_;
  QLabel* picFrame_;
  QWidget* W1_;
};

// Shows the call display, creating and loading it when there is none.
void ShowCallDisplay();

// The settings button's hand-over: shows the settings window. Set once at start.
void SetSettingsWindowOpener(std::function<void()> opener);
