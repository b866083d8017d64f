#pragma once
// The customer-facing call display: a borderless window whose look comes from a background
// picture of the skin folder, with transparent labels over it. Its load lays it out from the
// configuration (AlarmLayout.h holds the layout itself); the widgets only mirror that layout.
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <array>
#include <cstdint>

#include "display/layout/AlarmLayout.h"
#include "display/layout/AlarmLoadSteps.h"
#include "ui/ClickLabel.h"
#include "ui/Form.h"
#include "platform/ProgramTimer.h"

class frmAlarm : public Form {
  Q_OBJECT

 public:
  frmAlarm();

  // The layout the load has built so far (the design until the load runs).
  const AlarmLayout& layout() const { return layout_; }
  // The background picture in use; null when none was chosen or found.
  const QPixmap& backgroundPicture() const { return background_; }
  // The volume handed to the hidden media player W1.
  int32_t playerVolume() const { return w1Volume_; }

  // Poll state (the poll reads and stamps it).
  int16_t LoopTimerDoing = 0;
  uint32_t LastLoadTick = 0;
  int32_t LoadIntervalMs = 0;

  // The window's timers, named as its controls.
  ProgramTimer TimerClock{{}, QStringLiteral("TimerClock")};
  ProgramTimer BlinkTimer{{}, QStringLiteral("BlinkTimer")};
  ProgramTimer LoopTimer{{}, QStringLiteral("LoopTimer")};

 protected:
  void Form_Load() override;
  void Form_Unload() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void TimerClock_Timer();
  void BlinkTimer_Timer();
  void LoopTimer_Timer();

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

  AlarmLayout layout_;
  QPixmap background_;
  int32_t w1Volume_ = 0;

  ClickLabel *상호_, *lblClock_, *lblConfig_, *lblMinimize_, *lblSound_, *lbl콜번호_, *lbl콜메시지_, *DESCT_;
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
