#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "TestKit.h"
#include "platform/Delay.h"
#include "platform/EventDelivery.h"
#include "ui/Form.h"

namespace {
int gUnloadCalls = 0;
int gLoadCalls = 0;

// How a handler lets other events run in the middle of its work.
enum class Wait { DoEvents, Delay, NestedLoop };

class WindowA : public Form {
 public:
  void Form_Load() override {
    ++gLoadCalls;
    // Asking for its own class during its load gives this very window.
    self = FormInstance<WindowA>();
  }
  void Form_Unload() override { ++gUnloadCalls; }

  WindowA* self = nullptr;
  // A handler (of the event QEvent::User) that waits; what the wait runs may unload the window.
  Wait wait = Wait::DoEvents;
  bool aliveAfterWait = false, loadedAfterWait = true;

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return Form::event(event);
    QPointer<WindowA> me(this);
    switch (wait) {
      case Wait::DoEvents: DoEvents(); break;
      case Wait::Delay: Delay(50); break;
      case Wait::NestedLoop: {
        // As a message box runs its own loop until the person closes it.
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        break;
      }
    }
    // Not even what the test would run next deletes the window while its handler runs.
    RunPendingDeletions();
    aliveAfterWait = bool(me);
    if (me) loadedAfterWait = IsLoaded(this);
    return true;
  }
};

class WindowB : public Form {};

class WindowUnloadingInLoad : public Form {
  void Form_Load() override { UnloadForm(this); }
};

// A window whose activation lets pending events run and redraws, as the program's windows do.
class RedrawingWindow : public Form {
 public:
  int activations = 0;

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) {
      ++activations;
      RedrawAfterPendingEvents(this);
    }
    return Form::event(event);
  }
};

// A window that hands over to a RedrawingWindow from its own first activation, as an automatic
// login does: shows the next window, then unloads itself.
class HandingOverWindow : public Form {
 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && isLoaded()) {
      RedrawingWindow* next = FormInstance<RedrawingWindow>();
      next->show();
      next->activateWindow();
      UnloadForm(this);
    }
    return Form::event(event);
  }
};

// A widget inside a window whose own event handling unloads that window and then runs a pass of
// the event loop, as a control whose handler waits would.
class WaitingChild : public QWidget {
 public:
  using QWidget::QWidget;
  bool windowSurvivedTheWait = false;

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QWidget::event(event);
    QPointer<Form> form = static_cast<Form*>(window());
    UnloadForm(form);
    DoEvents();
    windowSurvivedTheWait = bool(form);
    return QWidget::event(event);
  }
};

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override { gUnloadCalls = gLoadCalls = 0; }
  void TearDown() override {
    delete LoadedForm<WindowA>();
    delete LoadedForm<WindowB>();
    delete LoadedForm<RedrawingWindow>();
    delete LoadedForm<HandingOverWindow>();
    RunPendingDeletions();
    ASSERT_EQ(LoadedFormCount(), 0);
  }
};

TEST_F(FormTest, OneInstancePerClassCreatedOnFirstUse) {
  EXPECT_EQ(LoadedForm<WindowA>(), nullptr);
  WindowA* a = FormInstance<WindowA>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->self, a);
  EXPECT_EQ(FormInstance<WindowA>(), a);
  EXPECT_EQ(LoadedForm<WindowA>(), a);
  EXPECT_EQ(gLoadCalls, 1);
  EXPECT_EQ(LoadedForm<WindowB>(), nullptr);
  EXPECT_EQ(LoadedFormCount(), 1);
}

TEST_F(FormTest, UnloadDropsTheRegistryAtOnceAndANewUseBuildsANewWindow) {
  QPointer<WindowA> first = FormInstance<WindowA>();
  first->show();
  UnloadForm(first);
  EXPECT_EQ(gUnloadCalls, 1);
  EXPECT_EQ(LoadedForm<WindowA>(), nullptr);
  EXPECT_FALSE(IsLoaded(first));
  ASSERT_TRUE(first);  // deletion waits for the event loop
  EXPECT_FALSE(first->isVisible());
  UnloadForm(first);  // a second unload does nothing
  EXPECT_EQ(gUnloadCalls, 1);
  RunPendingDeletions();
  EXPECT_FALSE(first);

  WindowA* second = FormInstance<WindowA>();
  EXPECT_NE(second, nullptr);
  EXPECT_TRUE(IsLoaded(second));
  EXPECT_EQ(gLoadCalls, 2);
}

// A click that a handler's wait runs unloads the handler's own window: the window stays in
// memory, unloaded, until the handler has returned, whatever kind of wait it was.
TEST_F(FormTest, AWindowUnloadedDuringItsOwnHandlersWaitOutlivesTheHandler) {
  for (const Wait wait : {Wait::DoEvents, Wait::Delay, Wait::NestedLoop}) {
    SCOPED_TRACE(int(wait));
    QPointer<WindowA> a = FormInstance<WindowA>();
    a->wait = wait;
    QTimer::singleShot(0, a, [a] { UnloadForm(a); });
    QEvent click(QEvent::User);
    QCoreApplication::sendEvent(a, &click);
    EXPECT_TRUE(a->aliveAfterWait);
    EXPECT_FALSE(a->loadedAfterWait);  // the handler sees that it has been unloaded
    EXPECT_EQ(LoadedForm<WindowA>(), nullptr);
    RunPendingDeletions();
    EXPECT_FALSE(a);
  }
}

// The real road of a hand-over: the next window is activated by Qt's handling of the window
// system's activation, which goes on using the previous window after the next window's
// activation handler has let events run. The previous window goes only once Qt is done.
TEST_F(FormTest, TheWindowHandedOverFromOutlivesQtsWorkOnTheNextWindowsActivation) {
  QPointer<HandingOverWindow> previous = FormInstance<HandingOverWindow>();
  int depthAtDeletion = -1;
  QObject::connect(previous, &QObject::destroyed, [&] { depthAtDeletion = EventDeliveryDepth(); });
  previous->show();
  previous->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !previous && QApplication::activeWindow() == LoadedForm<RedrawingWindow>(); }));
  EXPECT_EQ(depthAtDeletion, 0) << "deleted while an event was being delivered";
  EXPECT_GE(LoadedForm<RedrawingWindow>()->activations, 1);
  EXPECT_EQ(LoadedFormCount(), 1);
}

// The main loop of a busy program may never wait for events: the window goes all the same.
TEST_F(FormTest, AnUnloadedWindowIsDeletedByALoopThatNeverWaits) {
  QPointer<WindowA> a = FormInstance<WindowA>();
  QTimer::singleShot(0, a, [a] { UnloadForm(a); });
  QEvent click(QEvent::User);
  QCoreApplication::sendEvent(a, &click);
  ASSERT_TRUE(a);
  for (int pass = 0; pass < 3 && a; ++pass) QCoreApplication::processEvents();
  EXPECT_FALSE(a);
}

TEST_F(FormTest, AWindowUnloadedByAWidgetInsideItOutlivesThatWidgetsWait) {
  QPointer<WindowA> a = FormInstance<WindowA>();
  auto* child = new WaitingChild(a);
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(child, &event);
  EXPECT_TRUE(child->windowSurvivedTheWait);
  EXPECT_EQ(LoadedForm<WindowA>(), nullptr);
  RunPendingDeletions();
  EXPECT_FALSE(a);
}

TEST_F(FormTest, ALoadThatUnloadsItsWindowGivesNoWindow) {
  EXPECT_EQ(FormInstance<WindowUnloadingInLoad>(), nullptr);
  EXPECT_EQ(LoadedForm<WindowUnloadingInLoad>(), nullptr);
  RunPendingDeletions();
}

TEST_F(FormTest, ClosingByTheWindowManagerUnloads) {
  QPointer<WindowA> a = FormInstance<WindowA>();
  a->show();
  EXPECT_TRUE(a->close());
  EXPECT_EQ(gUnloadCalls, 1);
  EXPECT_EQ(LoadedForm<WindowA>(), nullptr);
  RunPendingDeletions();
  EXPECT_FALSE(a);
}

TEST_F(FormTest, TheProgramQuitsWhenItsLastWindowIsUnloaded) {
  WindowA* a = FormInstance<WindowA>();
  QTimer::singleShot(0, [a] {
    // The next window is shown before the current one goes: no quit yet.
    FormInstance<WindowB>()->show();
    UnloadForm(a);
    QTimer::singleShot(0, [] {
      EXPECT_EQ(LoadedFormCount(), 1);
      UnloadForm(LoadedForm<WindowB>());
    });
  });
  QTimer failSafe;
  failSafe.setSingleShot(true);
  QObject::connect(&failSafe, &QTimer::timeout, [] { QCoreApplication::exit(7); });
  failSafe.start(5000);
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(LoadedFormCount(), 0);
  RunPendingDeletions();
}
}  // namespace
