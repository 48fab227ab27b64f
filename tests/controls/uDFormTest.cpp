#include "controls/uDForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {
QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A shown, active top-level window at Bounds (relative to the work area).
std::unique_ptr<QWidget> ActiveWindow(const QRect& Bounds)
{
    auto Window = std::make_unique<QWidget>();
    Window->setGeometry(Bounds.translated(WorkArea().topLeft()));
    Window->show();
    Window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    return Window;
}

TEST(DForm, CenterKeepsTheWindowInsideTheWorkArea)
{
    const QRect Area = WorkArea();
    const int W = Area.width();
    const int H = Area.height();
    struct TCase {
        const char* Why;
        QRect Active; // relative to the work area; empty: no active window
        QSize Form;
        QPoint Expected; // relative to the work area
    };
    // The cases without an active window come first: later ones leave one.
    const TCase Cases[] = {
        {"no active window: the work area's centre", {}, {200, 101}, {(W - 200) / 2, (H - 101) / 2}},
        {"larger than the work area: its top-left corner", {}, {W + 40, H + 30}, {0, 0}},
        {"over the active window", {100, 80, 401, 300}, {200, 100}, {200, 180}},
        {"a larger form over a small window", {200, 200, 100, 100}, {300, 200}, {100, 150}},
        {"over a window at the right and bottom edges", {W - 150, H - 100, 150, 100}, {300, 200}, {W - 300, H - 200}},
        {"over a window at the left and top edges", {0, 0, 100, 60}, {300, 200}, {0, 0}},
        {"over a window, larger than the work area", {100, 100, 200, 200}, {W + 10, H + 10}, {0, 0}}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Why);
        const auto Active = Case.Active.isEmpty() ? nullptr : ActiveWindow(Case.Active);
        ASSERT_EQ(QApplication::activeWindow(), Active.get());
        QWidget Form;
        Form.setGeometry(QRect(Area.topLeft() + QPoint(7, 9), Case.Form));
        EXPECT_EQ(TDForm::CenterPoint(&Form), Area.topLeft() + Case.Expected);
        TDForm::Center(&Form);
        EXPECT_EQ(Form.geometry(), QRect(Area.topLeft() + Case.Expected, Case.Form));
    }
}

TEST(DForm, ActiveFormItselfIsCentredInTheWorkArea)
{
    const QRect Area = WorkArea();
    const auto Form = ActiveWindow(QRect(10, 20, 240, 120));
    EXPECT_EQ(TDForm::CenterPoint(Form.get()),
              Area.topLeft() + QPoint((Area.width() - 240) / 2, (Area.height() - 120) / 2));
}
} // namespace
