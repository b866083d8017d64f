#pragma once
// Window lifetime: the base of the program's windows (login window, call display, settings
// dialog).
//
// - Each window class exists at most once. FormInstance<T>() returns the one loaded instance,
//   creating it (and running its Form_Load) when none is loaded. LoadedForm<T>() only looks:
//   nullptr when none is loaded. Nothing else creates a window, so a window that was unloaded
//   never comes back by itself.
// - UnloadForm(form) hides the window, runs its Form_Unload (stop its timers there), and drops
//   it from the registry at once, so LoadedForm<T>() is nullptr from then on and the next
//   FormInstance<T>() builds a fresh instance.
// - The rule that keeps an unloaded window's memory valid: a window is deleted only by a queued
//   check that finds none of its handlers counted, and everything that enters a window counts as
//   a handler while it runs: each of our event handlers, timer slots and click slots opens a
//   `HandlerScope scope(this);`, and ProgramApplication (the application object of the program,
//   its tests and its tools) counts every event that Qt delivers to a window or to any widget
//   inside it. So a wait inside a handler (DoEvents, Delay, WaitUntil,
//   a message box) may unload the window, but never free it under the running code.
// - After such a wait the window may no longer be loaded: check `if (!IsLoaded(this)) return;`,
//   and code that keeps a pointer to another window across a wait holds a QPointer and checks
//   IsLoaded(pointer) afterwards.
// - The program quits (QCoreApplication::quit) when its last loaded window is unloaded; show the
//   next window before unloading the current one. "End at once" is EndProgramNow() in
//   MessageBox.h, which runs no Form_Unload.
// - A window closed by the window manager is unloaded like any other.
//
// Only the window thread touches any of this.
#include <QPointer>
#include <QWidget>
#include <typeindex>

class Form;
class HandlerScope;

namespace form_registry {
Form* find(std::type_index type);
void add(std::type_index type, Form* form);
void loadFinished(Form* form);
}  // namespace form_registry

class Form : public QWidget {
  Q_OBJECT

 public:
  explicit Form(QWidget* parent = nullptr);
  ~Form() override;

  // False from the moment UnloadForm starts on this window.
  bool isLoaded() const { return !unloading_; }

 protected:
  // Runs once, right after construction, with the window already registered: code in here
  // that asks FormInstance for its own class gets this window, not a second one.
  virtual void Form_Load() {}
  // Runs once when the window is unloaded, after it was hidden: stop timers here.
  virtual void Form_Unload() {}

  void closeEvent(QCloseEvent* event) override;

 private:
  friend class HandlerScope;
  friend void UnloadForm(Form* form);
  friend void form_registry::add(std::type_index type, Form* form);
  friend void form_registry::loadFinished(Form* form);
  // Queues the deletion check once the window is unloaded and no handler of it runs.
  void releaseIfDone();

  int handlersRunning_ = 0;
  bool unloading_ = false;
  bool registered_ = false;
  bool deletionQueued_ = false;
};

// Counts a running handler of form; the form is not deleted while one is counted. A null form
// counts nothing.
class HandlerScope {
 public:
  explicit HandlerScope(Form* form);
  ~HandlerScope();
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;

 private:
  QPointer<Form> form_;
};

// The loaded window of class T, created and loaded when there is none. Returns nullptr only when
// the new window unloaded itself during its Form_Load.
template <class T>
T* FormInstance() {
  static_assert(std::is_base_of_v<Form, T>);
  if (Form* existing = form_registry::find(typeid(T))) return static_cast<T*>(existing);
  T* form = new T();
  form_registry::add(typeid(T), form);
  QPointer<T> guard(form);
  form_registry::loadFinished(form);
  return (guard && guard->isLoaded()) ? form : nullptr;
}

// The loaded window of class T, or nullptr when none is loaded.
template <class T>
T* LoadedForm() {
  static_assert(std::is_base_of_v<Form, T>);
  return static_cast<T*>(form_registry::find(typeid(T)));
}

// Unloads form (see above). Unloading a window twice, or nullptr, does nothing.
void UnloadForm(Form* form);

// True while form exists and has not been unloaded.
inline bool IsLoaded(const Form* form) { return form && form->isLoaded(); }
template <class T>
bool IsLoaded(const QPointer<T>& form) { return IsLoaded(static_cast<const Form*>(form.data())); }

// The activation of a window that redraws itself: lets every pending window event run, then has
// each of its controls and the window itself redrawn, unless a handler meanwhile unloaded it.
void RedrawAfterPendingEvents(Form* form);

// How many windows are loaded now.
int LoadedFormCount();

// The window whose handler an event to receiver is: the Form that receiver is or lies inside,
// or nullptr.
Form* OwningForm(QObject* receiver);
