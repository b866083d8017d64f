#include "settings/LimitedTextBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>

LimitedTextBox::LimitedTextBox(SettingText kind, QWidget* parent) : QPlainTextEdit(parent), kind_(kind) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString LimitedTextBox::fitting(const QString& incoming) const {
  const QTextCursor cursor = textCursor();
  return InsertionThatFits(kind_, toPlainText(), cursor.selectionStart(), cursor.selectionEnd(), incoming);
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
  const QTextCursor cursor = textCursor();
  const QString commit = event->commitString(), preedit = event->preeditString();
  // An event that neither commits nor changes the pre-edit changes no text either.
  if (commit.isEmpty() && event->replacementLength() <= 0 && preedit == cursor.block().layout()->preeditAreaText()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  const InputMethodFit fit =
      FitInputMethodEvent(kind_, toPlainText(), cursor.selectionStart(), cursor.selectionEnd(),
                          event->replacementStart(), event->replacementLength(), commit, preedit);
  if (fit.commit == commit && fit.preeditShown == preedit.size()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  // The pre-edit shows only as far as it would go in, so that its commit never takes away what
  // was on screen; the parts of it that the event formats end where it ends.
  const qsizetype shown = fit.preeditShown;
  QList<QInputMethodEvent::Attribute> attributes;
  for (QInputMethodEvent::Attribute a : event->attributes()) {
    if (a.type != QInputMethodEvent::Selection) {  // a selection is in the text, not the pre-edit
      const qsizetype end = std::clamp<qsizetype>(a.start + std::max(a.length, 0), 0, shown);
      a.start = int(std::clamp<qsizetype>(a.start, 0, shown));
      if (a.type != QInputMethodEvent::Cursor) a.length = int(end - a.start);
    }
    attributes.append(a);
  }
  QInputMethodEvent fitted(preedit.left(shown), attributes);
  fitted.setCommitString(fit.commit, event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&fitted);
  event->setAccepted(fitted.isAccepted());
}

void LimitedTextBox::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  insertPlainText(fitting(source->text()));
}
