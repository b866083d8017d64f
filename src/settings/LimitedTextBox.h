#pragma once
// A multi-line text box for one of the settings texts, with both scroll bars and no wrapping,
// whose text never holds more than its configuration key can hold (SettingTexts.h). A key that
// would not fit, or that writes a character the code page lacks, writes nothing. Of what is
// pasted, dropped or committed by an input method, the characters the code page lacks are left
// out and the rest goes in as far as it fits. What an input method composes (its pre-edit)
// shows only as far as it would go in when committed, so a commit never takes away what was on
// screen. The text is kept in bounds before it changes, so every state in its undo history fits
// as well.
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
  // What of incoming goes in when it replaces the selection.
  QString fitting(const QString& incoming) const;

  SettingText kind_;
};
