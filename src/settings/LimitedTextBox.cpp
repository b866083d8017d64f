#include "settings/LimitedTextBox.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

LimitedTextBox::LimitedTextBox(SettingText kind, QWidget* parent) : QPlainTextEdit(parent), kind_(kind) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(document(), &QTextDocument::contentsChange, this, &LimitedTextBox::limitInsertion);
}

void LimitedTextBox::limitInsertion(int position, int, int added) {
  if (limiting_ || added <= 0) return;
  // Positions in a plain document are positions in its plain text (a block break is one "\n");
  // the document's final break is not part of the text.
  const QString text = toPlainText();
  const int end = std::min<int>(position + added, int(text.size()));
  const qsizetype keep = InsertedCharactersThatFit(kind_, text, position, end - position);
  if (position + keep >= end) return;
  limiting_ = true;
  QTextCursor cursor(document());
  cursor.setPosition(int(position + keep));
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  limiting_ = false;
}
