#pragma once
// A multi-line text box for one of the settings texts, with both scroll bars and no wrapping,
// whose text never holds more than its configuration key can hold (SettingTexts.h): of what is
// typed, committed by an input method, pasted or dropped, only the part that fits goes in. The
// text is kept in bounds before it changes, so every state in its undo history fits as well.
#include <QPlainTextEdit>

#include "settings/SettingTexts.h"

class LimitedTextBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  LimitedTextBox(SettingText kind, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // The part of incoming that fits when it replaces the selection.
  QString fitting(const QString& incoming) const;

  SettingText kind_;
};
