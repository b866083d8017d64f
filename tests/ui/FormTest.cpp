#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include "TestKit.h"
#include "platform/Delay.h"
#include "ui/Form.h"

namespace {
int gUnloadCalls = 0;
int gLoadCalls = 0;

class WindowA : public Form {
 public:
  void Form_Load() override {
    ++gLoadCalls;
    // Asking for its own class during its load gives this very window.
    self = FormInstance<WindowA>();
  }
  void Form_Unload() override { ++gUnloadCalls; }

  // A click handler whose wait runs another handler that unloads this window.
  bool clickThatWaits(const std::function<void()>& duringWait) {
    HandlerScope scope(this);
    duringWait();
    if (!IsLoaded(this)) return false;
    return true;
  }
  WindowA* self = nullptr;
};

class WindowB : public Form {};

class WindowUnloadingInLoad : public Form {
  void Form_Load() override { UnloadForm(this); }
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
    QPointer<Form> form = OwningForm(this);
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

TEST_F(FormTest, UnloadInsideAHandlerWaitsForTheHandlerToReturn) {
  QPointer<WindowA> a = FormInstance<WindowA>();
  bool aliveDuringHandler = false;
  const bool handlerWentOn = a->clickThatWaits([&] {
    // Another click, run by the wait, unloads the window; nested handlers are counted too.
    HandlerScope inner(a);
    UnloadForm(a);
    RunPendingDeletions();
    aliveDuringHandler = bool(a);
  });
  EXPECT_TRUE(aliveDuringHandler);
  EXPECT_FALSE(handlerWentOn);  // the handler saw it had been unloaded
  EXPECT_EQ(LoadedForm<WindowA>(), nullptr);
  ASSERT_TRUE(a);
  RunPendingDeletions();
  EXPECT_FALSE(a);
}

// The display's activation after its settings button: the unload has queued the window's
// deletion, then a later handler of the same window runs the event loop. The window must outlive
// that handler, however the events fall.
TEST_F(FormTest, AWindowUnloadedEarlierOutlivesTheEventPassOfALaterHandler) {
  QPointer<WindowA> a = FormInstance<WindowA>();
  a->show();
  UnloadForm(a);
  bool aliveAfterPass = false;
  {
    HandlerScope later(a);
    DoEvents();
    DoEvents();
    aliveAfterPass = bool(a);
  }
  EXPECT_TRUE(aliveAfterPass);
  RunPendingDeletions();
  EXPECT_FALSE(a);
}

TEST_F(FormTest, AnEventOfAWidgetInsideTheWindowCountsAsAHandlerOfTheWindow) {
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
