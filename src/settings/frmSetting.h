#pragma once
// The settings window: one borderless 1024 x 768 window, opened by the call display's settings
// button, that shows the configuration in ten panels and stores it when it closes. Closing
// always stores (there is no cancel) and hands the screen back to a new call display, which
// reads the configuration again. The window makes its controls as its design says
// (SettingsDesign.h); they only mirror DialogValues (SettingsLoad.h, SettingsSave.h), and the
// window forwards their three clicks.
#include <QPixmap>
#include <array>
#include <cstdint>

#include "settings/DialogValues.h"
#include "ui/Form.h"

class ClickLabel;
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

  // The control of that name, as the design (SettingsDesign.h) makes it.
  template <class W>
  W* control(const char* name) const;
  // The layout options, by the layout index each stands for.
  std::array<QRadioButton*, 5> layoutOptions() const;

  QPixmap background_;
  uint32_t shownAt_ = 0;  // the tick of the window's showing
  ClickLabel* lblTerminate_ = nullptr;
};

// The call display's settings button: shows the settings window, creating and loading it.
void OpenSettingsWindow();
