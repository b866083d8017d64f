#pragma once
// The settings window: one borderless 1024 x 768 window, opened by the call display's settings
// button, that shows the configuration in ten panels and stores it when it closes. Closing
// always stores (there is no cancel) and hands the screen back to a new call display, which
// reads the configuration again. The controls only mirror DialogValues (SettingsLoad.h,
// SettingsSave.h); the window forwards its three clicks.
#include <QPixmap>
#include <array>
#include <cstdint>

#include "settings/DialogValues.h"
#include "ui/Form.h"

class ClickLabel;
class ClickSlider;
class LimitedTextBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSetting : public Form {
  Q_OBJECT

 public:
  frmSetting();

  // The picture the window shows: the skin's "0201.gif", or its own design picture.
  const QPixmap& backgroundPicture() const { return background_; }

 protected:
  void Form_Load() override;
  void Form_Unload() override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Form_Activate();
  void Command2_Click();
  void lblTerminate_Click();
  void Slider1_Click();

  // Topmost and shown; in front of every window that is not topmost itself.
  void makeTopmost();
  // Calls bind(member of DialogValues, control) for each of the fourteen values.
  template <class Bind>
  void forEachBinding(Bind&& bind) const;
  void showValues(const DialogValues& values);
  DialogValues shownValues() const;

  QPixmap background_;
  uint32_t shownAt_ = 0;  // the tick of the window's showing
  std::array<QFrame*, 11> picFrame_{};  // the array has no member 8
  QComboBox *Combo1_, *Combo2_, *Combo3_, *Combo4_;
  QCheckBox* chkUseDualMonitor_;
  QLineEdit *LeftC_, *TopC_, *LeftO_, *TopO_;
  LimitedTextBox *Text2_, *Text3_, *Text4_;
  std::array<QRadioButton*, 5> opt해상도_{};  // by layout index
  ClickSlider* Slider1_;
  ClickLabel* lblTerminate_;
  QGroupBox* Frame3_;
  QLineEdit* Text1_;
  QPushButton* Command2_;
};

// The call display's settings button: shows the settings window, creating and loading it.
void OpenSettingsWindow();
