#include "platform/ProgramEnd.h"

#include <unistd.h>
#include <vector>

namespace {
EndProgramHandler gEndHandler;

std::vector<std::function<void()>>& ActionsBeforeEnd() {
  static std::vector<std::function<void()>> actions;
  return actions;
}
}  // namespace

void EndProgramNow() {
  if (gEndHandler) {
    gEndHandler();
    return;
  }
  // Nothing here may wait for another thread without a bound: the speech library keeps a stdio
  // stream locked while it reads its socket, so a flush of every stream (as exit() does) can
  // block for ever. Our logs are written straight to their files and closed at each line;
  // nothing is pending.
  for (const std::function<void()>& action : ActionsBeforeEnd()) action();
  ::_exit(0);
}

void BeforeProgramEnd(std::function<void()> action) { ActionsBeforeEnd().push_back(std::move(action)); }

void SetEndProgramHandler(EndProgramHandler handler) { gEndHandler = std::move(handler); }
