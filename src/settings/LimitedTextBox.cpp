#include "settings/LimitedTextBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

LimitedTextBox::LimitedTextBox(SettingText kind, QWidget* parent) : QPlainTextEdit(parent), kind_(kind) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString LimitedTextBox::fitting(const QString& incoming) const {
  const QTextCursor cursor = textCursor();
  const QString text = toPlainText();
  const int start = cursor.selectionStart(), end = cursor.selectionEnd();
  const QString after = text.left(start) + incoming + text.mid(end);
  return incoming.left(InsertedCharactersThatFit(kind_, after, start, incoming.size()));
}

void LimitedTextBox::keyPressEvent(QKeyEvent* event) {
  // Enter makes a line break; any other key that writes text writes its text.
  const bool lineBreak = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const QString incoming = lineBreak ? QStringLiteral("\n") : event->text();
  // Judged by its first character, not its first UTF-16 unit: a key may write an emoji.
  const QList<uint> characters = incoming.toUcs4();
  const bool writes = lineBreak || (!characters.isEmpty() && QChar::isPrint(char32_t(characters.front()))) ||
                      incoming == QStringLiteral("\t");
  if (writes && !(event->modifiers() & Qt::ControlModifier) && fitting(incoming).size() < incoming.size()) {
    event->accept();  // refused whole, as one key is one character
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextBox::inputMethodEvent(QInputMethodEvent* event) {
  const QString kept = fitting(event->commitString());
  if (kept.size() == event->commitString().size()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent shortened(event->preeditString(), event->attributes());
  shortened.setCommitString(kept, event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&shortened);
}

void LimitedTextBox::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  insertPlainText(fitting(source->text()));
}
