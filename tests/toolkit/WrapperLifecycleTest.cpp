// Every control wrapper owns the control it makes: Destroy and the wrapper's end take
// it away, a second Create replaces it, and a window that ends first takes its
// control along without the wrapper destroying it again.
#include "toolkit/ClassAnimate.h"
#include "toolkit/ClassCalendar.h"
#include "toolkit/ClassComboBoxEx.h"
#include "toolkit/ClassListView.h"
#include "toolkit/ClassProgress.h"
#include "toolkit/ClassReBar.h"
#include "toolkit/ClassSlider.h"
#include "toolkit/ClassStatusBar.h"
#include "toolkit/ClassTabStrip.h"
#include "toolkit/ClassToolBar.h"
#include "toolkit/ClassTreeView.h"
#include "toolkit/ClassUpDown.h"
#include "toolkit/ToolkitSupport.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace gb;

namespace {

// The fixture is empty. It only lets each type listed in Wrappers run both tests below.
template <class Wrapper>
struct WrapperLifecycle : ::testing::Test {};

using Wrappers = ::testing::Types<ClassAnimate, ClassCalendar, ClassComboBoxEx, ClassListView, ClassProgress,
                                  ClassReBar, ClassSlider, ClassStatusBar, ClassTabStrip, ClassToolBar, ClassTreeView,
                                  ClassUpDown>;
TYPED_TEST_SUITE(WrapperLifecycle, Wrappers);

// Only direct children whose ToolkitKindOf matches kind are counted, so a replaced control that
// was left behind would raise the count above 1.
int ControlsOfKind(const QWidget& window, int kind) {
    int count = 0;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) count += ToolkitKindOf(child) == kind;
    return count;
}

} // namespace

TYPED_TEST(WrapperLifecycle, TheWrapperOwnsTheControlItMakes) {
    QWidget window;
    // QPointer becomes null when its widget is deleted, which lets the test see that the control
    // was destroyed without touching freed memory.
    QPointer<QWidget> control;
    {
        TypeParam wrapper;
        wrapper.Create(HandleOf(&window), 0);
        control = WidgetOf(wrapper.Handle());
        ASSERT_TRUE(control);
        EXPECT_EQ(control->parentWidget(), &window);
        EXPECT_EQ(ToolkitKindOf(control), wrapper.Superclass());
        wrapper.Destroy();
        EXPECT_EQ(wrapper.Handle(), 0);
        EXPECT_TRUE(control.isNull());

        wrapper.Create(HandleOf(&window), 0);
        control = WidgetOf(wrapper.Handle());
        // A second Create with no Destroy in between must delete the first control and leave
        // exactly one control of this kind.
        wrapper.Create(HandleOf(&window), 0);
        EXPECT_TRUE(control.isNull()) << "a second Create replaces the control";
        EXPECT_EQ(ControlsOfKind(window, wrapper.Superclass()), 1);
        control = WidgetOf(wrapper.Handle());
        ASSERT_TRUE(control);
    }
    EXPECT_TRUE(control.isNull()) << "the wrapper's end takes its control away";
}

// Deleting the window first takes its child control with it. Destroy after that must still reset
// Handle to 0 without destroying the control a second time.
TYPED_TEST(WrapperLifecycle, AWindowThatEndsFirstTakesItsControlAlong) {
    auto window = std::make_unique<QWidget>();
    TypeParam wrapper;
    wrapper.Create(HandleOf(window.get()), 0);
    ASSERT_NE(wrapper.Handle(), 0);
    window.reset();
    wrapper.Destroy();
    EXPECT_EQ(wrapper.Handle(), 0);
}
