#include "ui/Form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <unordered_map>

#include "platform/Delay.h"
#include "platform/EventDelivery.h"

namespace {
std::unordered_map<std::type_index, Form*>& registry() {
  static std::unordered_map<std::type_index, Form*> forms;
  return forms;
}

// Drops form from the registry; true when it was there.
bool unregister(Form* form) {
  for (auto it = registry().begin(); it != registry().end(); ++it) {
    if (it->second == form) {
      registry().erase(it);
      return true;
    }
  }
  return false;
}
}  // namespace

namespace form_registry {
Form* find(std::type_index type) {
  const auto it = registry().find(type);
  return it == registry().end() ? nullptr : it->second;
}

void add(std::type_index type, Form* form) {
  registry()[type] = form;
  form->registered_ = true;
}

void loadFinished(Form* form) { form->Form_Load(); }
}  // namespace form_registry

Form::Form(QWidget* parent) : QWidget(parent) {}

Form::~Form() {
  // Deleted without an unload (the program is going down): just forget it.
  if (registered_) unregister(this);
}

void Form::closeEvent(QCloseEvent* event) {
  event->accept();
  UnloadForm(this);
}

void UnloadForm(Form* form) {
  if (!form || form->unloading_) return;
  form->unloading_ = true;
  form->hide();
  // Out of the registry before its own unload runs: whatever that unload starts (the next window
  // it shows, a click that window takes) asks for a window of this class and gets a fresh one.
  const bool wasRegistered = form->registered_ && unregister(form);
  form->registered_ = false;
  form->Form_Unload();
  DeleteWhenNoEventIsDelivered(form);
  // The last window is judged once the unload has run, as an unload may show the next one.
  if (wasRegistered && registry().empty()) QCoreApplication::quit();
}

int LoadedFormCount() { return int(registry().size()); }

void RedrawAfterPendingEvents(Form* form) {
  // An activation that Qt delivers after the window was unloaded (the window system reports it
  // late) finds nothing to redraw.
  if (!IsLoaded(form)) return;
  DoEvents();
  if (!IsLoaded(form)) return;
  for (QWidget* child : form->findChildren<QWidget*>()) child->update();
  form->update();
}
