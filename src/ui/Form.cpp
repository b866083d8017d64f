#include "ui/Form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <unordered_map>

#include "platform/Delay.h"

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

void loadFinished(Form* form) {
  HandlerScope scope(form);
  form->Form_Load();
}
}  // namespace form_registry

Form::Form(QWidget* parent) : QWidget(parent) {}

Form::~Form() {
  // Deleted without an unload (the program is going down): just forget it.
  if (registered_) unregister(this);
}

void Form::closeEvent(QCloseEvent* event) {
  HandlerScope scope(this);
  event->accept();
  UnloadForm(this);
}

void Form::releaseIfDone() {
  if (!unloading_ || handlersRunning_ != 0 || deletionQueued_) return;
  deletionQueued_ = true;
  // Not deleteLater: Qt may run a deferred deletion inside a nested event loop that a handler of
  // this very window started after the deletion was asked for. The check runs on the
  // application object and counts again when it runs; a handler still running then queues the
  // check anew when it leaves.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [form = QPointer<Form>(this)] {
        if (!form) return;
        form->deletionQueued_ = false;
        if (form->handlersRunning_ == 0) delete form.data();
      },
      Qt::QueuedConnection);
}

HandlerScope::HandlerScope(Form* form) : form_(form) {
  if (form) ++form->handlersRunning_;
}

HandlerScope::~HandlerScope() {
  if (!form_) return;
  --form_->handlersRunning_;
  form_->releaseIfDone();
}

void UnloadForm(Form* form) {
  if (!form || form->unloading_) return;
  form->unloading_ = true;
  {
    HandlerScope scope(form);
    form->hide();
    form->Form_Unload();
  }
  // The scope above may already have queued the deletion check; the object is still alive here,
  // since that check waits for the event loop.
  const bool wasRegistered = form->registered_ && unregister(form);
  form->registered_ = false;
  if (wasRegistered && registry().empty()) QCoreApplication::quit();
}

int LoadedFormCount() { return int(registry().size()); }

Form* OwningForm(QObject* receiver) {
  for (QObject* o = receiver; o; o = o->parent())
    if (Form* form = qobject_cast<Form*>(o)) return form;
  return nullptr;
}

void RedrawAfterPendingEvents(Form* form) {
  // An activation that Qt delivers after the window was unloaded (the window system reports it
  // late) finds nothing to redraw.
  if (!IsLoaded(form)) return;
  HandlerScope scope(form);
  DoEvents();
  if (!IsLoaded(form)) return;
  for (QWidget* child : form->findChildren<QWidget*>()) child->update();
  form->update();
}
