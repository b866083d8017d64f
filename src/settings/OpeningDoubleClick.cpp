/*
 * A press counts only within the interval after showing; a zero or negative interval admits none.
 */
#include "settings/OpeningDoubleClick.h"

#include <algorithm>

#include "platform/Clock.h"

bool BelongsToOpeningDoubleClick(uint32_t shownAt, uint32_t pressedAt, int doubleClickIntervalMs) {
  return TickDiff(shownAt, pressedAt) < uint32_t(std::max(doubleClickIntervalMs, 0));
}
