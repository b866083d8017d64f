#include "platform/EventDelivery.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <vector>

namespace {
thread_local int tDepth = 0;

class Releaser;
// The releaser while it exists; every thread's deliveries compare their receiver with it.
std::atomic<Releaser*> gReleaser{nullptr};

std::vector<QPointer<QObject>>& waiting() {
  static std::vector<QPointer<QObject>> objects;
  return objects;
}

// Receives the posted check. Its own delivery is not counted, so that the check sees the depth
// of whatever delivered it: zero when it comes straight from the dispatcher.
class Releaser : public QObject {
 public:
  ~Releaser() override { gReleaser = nullptr; }
  bool checkPosted = false;

  void postCheck() {
    if (checkPosted) return;
    checkPosted = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
  }

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    checkPosted = false;
    // Inside a nested loop the check comes too early; the end of the delivery that runs that
    // loop posts it again.
    DeleteWaitingObjectsIfIdle();
    return true;
  }
};

bool onWindowThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// The releaser, with its hooks on the dispatcher and on the main loop's end; made on first use.
Releaser* releaser() {
  if (Releaser* existing = gReleaser.load()) return existing;
  if (!onWindowThread()) return nullptr;
  QCoreApplication* app = QCoreApplication::instance();
  auto* r = new Releaser;
  // Known before it is given its parent: that sends an event, whose delivery asks for it again.
  gReleaser = r;
  r->setParent(app);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, r, &DeleteWaitingObjectsIfIdle, Qt::DirectConnection);
  QObject::connect(app, &QCoreApplication::aboutToQuit, r, &DeleteWaitingObjectsIfIdle, Qt::DirectConnection);
  return r;
}
}  // namespace

DeliveryScope::DeliveryScope(const QObject* receiver)
    : counted_(!receiver || receiver != gReleaser.load(std::memory_order_relaxed)) {
  if (counted_) ++tDepth;
}

DeliveryScope::~DeliveryScope() {
  if (!counted_ || --tDepth != 0) return;
  if (!onWindowThread() || waiting().empty()) return;
  if (Releaser* r = releaser()) r->postCheck();
}

int EventDeliveryDepth() { return tDepth; }

void DeleteWhenNoEventIsDelivered(QObject* object) {
  if (!object) return;
  for (const QPointer<QObject>& o : waiting())
    if (o == object) return;
  waiting().emplace_back(object);
  if (Releaser* r = releaser()) r->postCheck();
}

void DeleteWaitingObjectsIfIdle() {
  if (tDepth != 0 || !onWindowThread()) return;
  // A destructor may hand over further objects; they go in the same pass.
  while (!waiting().empty()) {
    std::vector<QPointer<QObject>> batch;
    batch.swap(waiting());
    for (const QPointer<QObject>& o : batch) delete o.data();
  }
}
