#pragma once
// Event delivery on the window thread, and the one rule for freeing what a delivery may still be
// using.
//
// Qt's own frames hold window pointers across our handlers: the activation of the next window,
// for instance, runs from Qt's handling of the window system's activation, which goes on using
// the previous window after our handler returns. And any handler may let events run (a wait, a
// message box, a menu), so a handler of one window can run in the middle of Qt's work on
// another. Counting our own handlers cannot see Qt's frames; counting deliveries can.
//
// The rule: an object handed to DeleteWhenNoEventIsDelivered is deleted only when no event
// delivery of the window thread is under way and no program timer's handler runs, that is when
// only the main loop (or a test's own loop) is on the stack. Nothing else deletes a window.
//
// What counts as a delivery: every event that the application object delivers (its notify opens
// a DeliveryScope: ProgramApplication does), and every program timer's handler (the timer
// service fires them from inside waits too). The deletion then happens at the first of:
// - the window thread's dispatcher is about to wait for events with no delivery under way;
// - a check posted when the outermost delivery ends, for a loop that never waits;
// - the main loop's end (the application's aboutToQuit), and DeleteWaitingObjectsIfIdle().
//
// Only the window thread uses any of this; deliveries on other threads are not counted.
#include <QObject>

// Counts one delivery of an event (or one program timer's handler) of the window thread while
// it exists. receiver: the object the event goes to, when there is one.
class DeliveryScope {
 public:
  explicit DeliveryScope(const QObject* receiver = nullptr);
  ~DeliveryScope();
  DeliveryScope(const DeliveryScope&) = delete;
  DeliveryScope& operator=(const DeliveryScope&) = delete;

 private:
  bool counted_;
};

// How many deliveries are under way on the calling thread.
int EventDeliveryDepth();

// Deletes object once no delivery is under way (never at once, even when none is: the caller
// usually still runs inside one of object's own handlers). Asking twice deletes once; an object
// that is deleted otherwise meanwhile is forgotten.
void DeleteWhenNoEventIsDelivered(QObject* object);

// Deletes every object that waits for its deletion, unless a delivery is under way: what the
// main loop would do next when idle. For the end of a program and for tests.
void DeleteWaitingObjectsIfIdle();
