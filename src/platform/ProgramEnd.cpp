#include "platform/ProgramEnd.h"

#include <unistd.h>

namespace {
EndProgramHandler gEndHandler;
}  // namespace

void EndProgramNow() {
  if (gEndHandler) {
    gEndHandler();
    return;
  }
  // Nothing here may wait for another thread: the speech library keeps a stdio stream locked
  // while it reads its socket, so a flush of every stream (as exit() does) can block for ever.
  // Our logs are written straight to their files and closed at each line; nothing is pending.
  ::_exit(0);
}

void SetEndProgramHandler(EndProgramHandler handler) { gEndHandler = std::move(handler); }
