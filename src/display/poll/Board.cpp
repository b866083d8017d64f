/*
 * Changes the board as plain data for the poll, without touching any window. The lists are
 * emptied, then filled from a waiting list or a test pattern. Helpers also decide whether the
 * shown call is taken away and whether the next poll is due.
 */
#include "display/poll/Board.h"

#include "platform/Clock.h"

void ShowTestPattern(Board& board) {
  for (QString& row : board.rows) row = QStringLiteral("4444");
  for (GridCell& cell : board.cells) cell = {QStringLiteral("2222"), QString(), QStringLiteral("3333"), QString()};
}

void EmptyLists(Board& board) {
  for (QString& row : board.rows) row.clear();
  for (GridCell& cell : board.cells) cell = {};
}

void FillLists(Board& board, const WaitingList& list) {
  board.rows = list.preparation;
  for (size_t k = 0; k < board.cells.size(); ++k) {
    const CalledEntry& entry = list.called[k];
    board.cells[k] = {entry.phone, entry.nums, QString(), entry.phone2};
  }
  for (size_t k = 0; k < board.cells.size(); ++k) {
    for (size_t j = 0; j < board.cells.size(); ++j) {
      // Every pair of cells is compared, so both cells of a twin pair get their alternative text.
      // A cell with no twin keeps the empty small line set in the loop above.
      if (j != k && board.cells[j].number == board.cells[k].number) {
        board.cells[k].small = board.cells[k].alternative;
        break;
      }
    }
  }
}

bool ShouldClearShownCall(const Board& board) {
  const ShownCall& call = board.call;
  // A fresh board keeps the identifier "0", so its shown call is cleared unless some cell keeps
  // "0".
  if (call.identifier.isEmpty()) return !call.tag.isEmpty();
  for (const GridCell& cell : board.cells)
    if (cell.identifier == call.identifier) return false;
  return true;
}

bool IsPollDue(uint32_t lastLoadTick, uint32_t now, int32_t intervalMs) {
  // Both sides are compared in 64 bits, so the tick difference and the signed interval are not
  // converted into each other's type.
  return lastLoadTick == 0 || int64_t(TickDiff(lastLoadTick, now)) >= int64_t(intervalMs);
}
