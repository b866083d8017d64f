#pragma once
// Waiting on the window thread while window events keep running.
//
// Both functions run the program's event pump: pending window events (clicks, paints, Qt
// timers) and then every due ProgramTimer. Any handler may therefore run inside them, including
// one that unloads the caller's own window or starts a further wait: check your window (a
// QPointer) after every call.
#include <cstdint>

// Waits `ms` milliseconds, measured as a tick duration (right across the wrap of the tick).
// Zero or less returns at once without handling any event. Sleeps on the event dispatcher
// between events, so a long wait costs no processor time.
void Delay(int32_t ms);

// One pass of the pump: handles every window event that is waiting now, fires the due program
// timers, and returns without waiting for more.
void DoEvents();
