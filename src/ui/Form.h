#pragma once
// Window lifetime: the base of the program's windows (login window, call display, settings
// dialog).
//
// - Each window class exists at most once. FormInstance<T>() returns the one loaded instance,
//   creating it (and running its Form_Load) when none is loaded. LoadedForm<T>() only looks:
//   nullptr when none is loaded. Nothing else creates a window, so a window that was unloaded
//   never comes back by itself.
// - UnloadForm(form) hides the window, drops it from the registry at once, so LoadedForm<T>() is
//   nullptr from then on (during its own Form_Unload too) and the next FormInstance<T>() builds a
//   fresh instance, and then runs its Form_Unload (stop its timers there).
// - An unloaded window is deleted only when no event delivery is under way: only the main loop
//   is then on the stack, so no frame of Qt or of ours can still be using it, whatever order
//   the window system reports its events in (platform/EventDelivery.h keeps that rule). A
//   handler needs nothing for it.
// - A wait inside a handler (DoEvents, Delay, WaitUntil, a message box) runs other handlers, and
//   one of them may unload the very window that waits. After a wait the window may no longer be
//   loaded (its memory stays valid): check `if (!IsLoaded(this)) return;`,
//   and code that keeps a pointer to another window across a wait holds a QPointer and checks
//   IsLoaded(pointer) afterwards.
// - The program quits (QCoreApplication::quit) when its last loaded window is unloaded and its
//   Form_Unload has shown no other; show the next window before unloading the current one, or
//   from the current one's Form_Unload. "End at once" is EndProgramNow() in
//   platform/ProgramEnd.h, which runs no Form_Unload.
// - A window closed by the window manager is unloaded like any other.
//
// Only the window thread touches any of this.
#include <QPointer>
#include <QWidget>
#include <typeindex>

class Form;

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
  friend void UnloadForm(Form* form);
  friend void form_registry::add(std::type_index type, Form* form);
  friend void form_registry::loadFinished(Form* form);

  bool unloading_ = false;
  bool registered_ = false;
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
