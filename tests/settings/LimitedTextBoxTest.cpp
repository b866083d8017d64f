// The settings text box as a person fills it: pastes, drops and an input method's events, at and
// over the 254 bytes that one key of the configuration file holds (a Hangul syllable is two bytes
// there, ASCII one).
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "TestKit.h"
#include "settings/LimitedTextBox.h"

namespace {
const QString a250(250, 'a');

// Puts text in the box, the cursor at `cursor` (the end when -1).
void Fill(LimitedTextBox& box, const QString& text, int cursor = -1) {
  box.setPlainText(text);
  QTextCursor c = box.textCursor();
  c.setPosition(cursor < 0 ? int(text.size()) : cursor);
  box.setTextCursor(c);
}

void Paste(LimitedTextBox& box, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  box.paste();
}

// A drag of text that enters the box and is dropped at the end of what it holds.
void DropAtEnd(LimitedTextBox& box, const QString& text) {
  QTextCursor end = box.textCursor();
  end.movePosition(QTextCursor::End);
  const QPoint at = box.cursorRect(end).center();
  QMimeData data;
  data.setText(text);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(box.viewport(), &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(box.viewport(), &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(box.viewport(), &drop);
}

// An input method's event: its pre-edit, and its commit replacing replacementLength characters
// from replacementStart characters after the cursor.
void Compose(LimitedTextBox& box, const QString& preedit, const QString& commit = QString(), int replacementStart = 0,
             int replacementLength = 0) {
  QList<QInputMethodEvent::Attribute> attributes;
  if (!preedit.isEmpty()) {
    attributes.append({QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()});
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    attributes.append({QInputMethodEvent::TextFormat, 0, int(preedit.size()), underlined});
  }
  QInputMethodEvent event(preedit, attributes);
  event.setCommitString(commit, replacementStart, replacementLength);
  QCoreApplication::sendEvent(&box, &event);
}

QString Preedit(const LimitedTextBox& box) { return box.textCursor().block().layout()->preeditAreaText(); }

// Of a paste or a drop, each character that code page 949 lacks is left out, and the rest goes
// in as far as it fits.
TEST(LimitedTextBox, APasteOrADropLeavesOutOnlyWhatTheCodePageLacks) {
  LimitedTextBox bottom(SettingText::Bottom), call(SettingText::LineCoded);
  Paste(bottom, QStringLiteral("주문 👍 완료"));
  EXPECT_EQ(bottom.toPlainText(), QStringLiteral("주문  완료"));
  // 4 bytes left: 가 and 나 (2 + 2); ¢ and 😀 take none, as they are left out.
  Fill(bottom, a250);
  Paste(bottom, QStringLiteral("¢가😀나다"));
  EXPECT_EQ(bottom.toPlainText(), a250 + QStringLiteral("가나"));
  // A line break after a left-out character is still one: "a" 1 + 10 + 10 + "b" 1 bytes.
  Paste(call, QStringLiteral("a\r😀\nb"));
  EXPECT_EQ(call.toPlainText(), QStringLiteral("a\n\nb"));
  // A drop goes the same way.
  Fill(call, QStringLiteral("xy"));
  DropAtEnd(call, QStringLiteral("é가₩나ก"));
  EXPECT_EQ(call.toPlainText(), QStringLiteral("xy가나"));
  Fill(call, QString(251, 'x'));
  DropAtEnd(call, QStringLiteral("가✓나다"));  // 3 bytes left
  EXPECT_EQ(call.toPlainText(), QString(251, 'x') + QStringLiteral("가"));
}

// A paste costs what could go in, not its own length: of 4,000,000 characters that code page 949
// lacks, each different one is judged once, and a full box reads nothing of it. What goes in is
// what a short paste gives.
TEST(LimitedTextBox, AHugePasteIsReadOnlyAsFarAsItCouldFit) {
  const QString thai(4000000, QChar(0x0E01));  // ก
  const QString emoji = QStringLiteral("😀").repeated(4000000);
  const QString a254(254, 'a');
  const struct {
    const char* what;
    QString held;
    QString pasted;
    QString after;
  } cases[] = {
      {"characters the code page lacks", QString(), QStringLiteral("가") + thai + QStringLiteral("나"),
       QStringLiteral("가나")},
      {"emoji", QStringLiteral("x"), QStringLiteral("a") + emoji + QStringLiteral("b"), QStringLiteral("xab")},
      {"a full box", a254, thai + QStringLiteral("b"), a254},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LimitedTextBox box(SettingText::LineCoded);
    Fill(box, c.held);
    QGuiApplication::clipboard()->setText(c.pasted);
    QElapsedTimer watch;
    watch.start();
    box.paste();
    const qint64 ms = watch.elapsed();
    EXPECT_EQ(box.toPlainText(), c.after);
    // Far above the 50 to 200 ms that reading such a paste through takes, far below the seconds
    // that judging each of its characters anew takes.
    EXPECT_LT(ms, 1000);
  }
}

// What an input method composes shows only as far as it would go in, so that nothing on screen is
// lost at the commit; a commit replaces the range it names, counted from the cursor.
TEST(LimitedTextBox, AnInputMethodLosesNothingAtItsCommit) {
  LimitedTextBox box(SettingText::Bottom);
  Fill(box, a250);                                     // 250 bytes
  Compose(box, QStringLiteral("가"));
  EXPECT_EQ(Preedit(box), QStringLiteral("가"));
  Compose(box, QString(), QStringLiteral("가"));      // 252 bytes
  EXPECT_EQ(box.toPlainText(), a250 + QStringLiteral("가"));
  // A pre-edit of two syllables where one fits shows the one, which its commit keeps.
  Compose(box, QStringLiteral("나다"));
  EXPECT_EQ(Preedit(box), QStringLiteral("나"));
  Compose(box, QString(), QStringLiteral("나다"));    // 254 bytes
  EXPECT_EQ(box.toPlainText(), a250 + QStringLiteral("가나"));
  EXPECT_EQ(Preedit(box), QString());
  // At the limit, a syllable being composed does not show: its commit could not go in.
  Compose(box, QStringLiteral("라"));
  EXPECT_EQ(Preedit(box), QString());
  Compose(box, QString(), QStringLiteral("라"));
  EXPECT_EQ(box.toPlainText(), a250 + QStringLiteral("가나"));
  // A commit that replaces the syllable before the cursor has that syllable's room.
  Compose(box, QString(), QStringLiteral("라"), -1, 1);
  EXPECT_EQ(box.toPlainText(), a250 + QStringLiteral("가라"));
  // Committed together with the start of the next syllable, which does not fit.
  Compose(box, QStringLiteral("바"), QStringLiteral("마"), -1, 1);
  EXPECT_EQ(box.toPlainText(), a250 + QStringLiteral("가마"));
  EXPECT_EQ(Preedit(box), QString());
  // Two characters replaced, three offered: what fits of them goes in.
  Compose(box, QString(), QStringLiteral("사아자"), -2, 2);
  EXPECT_EQ(box.toPlainText(), a250 + QStringLiteral("사아"));
  // The range is counted from the cursor, here before 사: the syllable after it.
  Fill(box, a250 + QStringLiteral("사아"), 250);
  Compose(box, QString(), QStringLiteral("차"), 1, 1);
  EXPECT_EQ(box.toPlainText(), a250 + QStringLiteral("사차"));
  EXPECT_EQ(box.textCursor().position(), 250);
  // A pre-edit over a selection has the selection's room: it replaces it.
  Fill(box, QString(254, 'a'));
  QTextCursor lastTwo = box.textCursor();
  lastTwo.setPosition(252, QTextCursor::KeepAnchor);
  box.setTextCursor(lastTwo);
  Compose(box, QStringLiteral("카"));
  EXPECT_EQ(Preedit(box), QStringLiteral("카"));
  Compose(box, QString(), QStringLiteral("카"));
  EXPECT_EQ(box.toPlainText(), QString(252, 'a') + QStringLiteral("카"));
}

// The call text counts a line break as the ten bytes of its code, and a committed character that
// the code page lacks is left out as in a paste; a lone one is refused, as its key would be.
TEST(LimitedTextBox, AnInputMethodsLineBreaksAndMissingCharactersCountAsStored) {
  LimitedTextBox box(SettingText::LineCoded);
  Fill(box, QString(243, 'a'));  // 11 bytes left
  Compose(box, QStringLiteral("가\n"));
  EXPECT_EQ(Preedit(box), QStringLiteral("가"));
  Compose(box, QString(), QStringLiteral("😀"));
  EXPECT_EQ(box.toPlainText(), QString(243, 'a'));
  Compose(box, QString(), QStringLiteral("👍가👍나"));
  EXPECT_EQ(box.toPlainText(), QString(243, 'a') + QStringLiteral("가나"));
}
}  // namespace
