#pragma once
// Waiting on the window thread while window events keep running.
//
// These functions run the program's event pump: pending window events (clicks, paints, Qt
// timers) and then every due ProgramTimer. Any handler may therefore run inside them, including
// one that unloads the caller's own window or starts a further wait: check your window (a
// QPointer) after every call.
#include <cstdint>
#include <functional>

// Waits `ms` milliseconds, measured as a tick duration (right across the wrap of the tick).
// Zero or less returns at once without handling any event. Sleeps on the event dispatcher
// between events, so a long wait costs no processor time. The wait is measured with GetTick():
// under a test clock whose tick never moves, a positive wait never ends, so a test that waits
// either keeps the system clock or advances its fake tick from a handler that runs meanwhile.
void Delay(int32_t ms);

// One pass of the pump: handles every window event that is waiting now, fires the due program
// timers, and returns without waiting for more.
void DoEvents();

// Delay(capMs) that ends early: waits, as Delay does, until done() holds or capMs have passed,
// whichever comes first, and returns done(). done() is asked before the first event and after
// every pass of the pump; when it already holds, returns at once without handling any event.
// Something that another thread finishes wakes the wait by posting any event to the
// application object (WakeWindowThread), so the wait ends promptly without polling.
bool WaitUntil(int32_t capMs, const std::function<bool()>& done);

// Wakes a wait of the window thread from any thread, so that it asks its done() again.
void WakeWindowThread();
