#pragma once
// A multi-line text box for one of the settings texts, with both scroll bars and no wrapping,
// whose text never grows beyond what its configuration key can hold (SettingTexts.h): of an
// insertion that would not fit, typed or pasted, only the part that fits stays.
#include <QPlainTextEdit>

#include "settings/SettingTexts.h"

class LimitedTextBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  LimitedTextBox(SettingText kind, QWidget* parent = nullptr);

 private:
  void limitInsertion(int position, int removed, int added);

  SettingText kind_;
  bool limiting_ = false;
};
