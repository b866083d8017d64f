#pragma once
// What the call display shows, as plain data: the poll decides on it, the window mirrors it.
#include <QString>
#include <array>
#include <cstdint>

#include "display/poll/WaitingList.h"

// One cell of the called grid: its big number and its small line (the captions of A1(k) and
// A1_2(k)), and the two values the cell keeps (their tags).
struct GridCell {
  QString number;       // A1(k) caption: the entry's phone
  QString identifier;   // A1(k) tag: the entry's nums
  QString small;        // A1_2(k) caption: shown only for twins
  QString alternative;  // A1_2(k) tag: the entry's phone2
  bool operator==(const GridCell&) const = default;
};

// The shown call: the call message, the called number, and the hidden trigger label DESCT whose
// tag holds the shown number and whose caption holds the shown identifier. An empty identifier
// means that no call is shown; a new display starts with "0".
struct ShownCall {
  QString message;     // lbl콜메시지
  QString number;      // lbl콜번호
  QString tag;         // DESCT tag
  QString identifier = QStringLiteral("0");  // DESCT caption
};

struct Board {
  std::array<QString, kPreparationSlots> rows;  // B1(0) to B1(9)
  std::array<GridCell, kCalledSlots> cells;      // cells 0 to 24
  ShownCall call;
};

// Developer and test mode together: every row "4444", every big number "2222", every small line
// "3333", no cell keeps a value. The shown call is left alone.
void ShowTestPattern(Board& board);

// Every row and cell emptied, captions and kept values alike.
void EmptyLists(Board& board);

// The answer's in-preparation and called records into the (emptied) rows and cells, then the
// twin rule: a cell whose big number another cell shows too (two empty numbers count as equal)
// shows its alternative text on its small line.
void FillLists(Board& board, const WaitingList& list);

// Whether a poll without a current call takes the shown call off the screen: when it has an
// identifier that no cell keeps any more, or when it was shown without an identifier at all
// (nothing would ever take such a call away otherwise).
bool ShouldClearShownCall(const Board& board);

// The poll's due test: the first poll (nothing stamped yet), or a full interval since the stamp,
// measured right across the wrap of the tick.
bool IsPollDue(uint32_t lastLoadTick, uint32_t now, int32_t intervalMs);
