// Every window of the framework as a screen reader reads it through Qt's
// accessibility: each control the keys reach has a name, and each label that
// stands for a control is linked to it.

#include "config/ufOptions.h"
#include "controls/fFind.h"
#include "controls/uDButton.h"
#include "controls/uGColor.h"
#include "core/uMain.h"
#include "messages/uGetInt.h"
#include "messages/uGetStr.h"
#include "messages/uGetTime.h"
#include "messages/uMsgDlg.h"
#include "shell/uAbout.h"
#include "shell/uCommon.h"
#include "sound/fSounds.h"
#include "sysinfo/ufSysInfo.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct TWindowCase {
    const char* Name;
    std::function<std::unique_ptr<QWidget>()> Make;
};
void PrintTo(const TWindowCase& Case, std::ostream* Out) { *Out << Case.Name; }

std::unique_ptr<QWidget> CommonOptionsWindow()
{
    auto Window = std::make_unique<TfOptions>();
    Window->Options = CommonOptions;
    Window->Params = CommonParams;
    Window->Build(QRect(0, 0, 1280, 1000));
    Window->FormShow();
    return Window;
}

const TWindowCase Windows[] = {
    {"Main", [] { return std::make_unique<TfMain>(); }},
    {"About", [] { return std::make_unique<TfAbout>(); }},
    {"Options", CommonOptionsWindow},
    {"Message", [] { return std::make_unique<TfMsgDlg>(); }},
    {"Number", [] { return std::make_unique<TfGetInt>(); }},
    {"Text", [] { return std::make_unique<TfGetStr>(); }},
    {"Time", [] { return std::make_unique<TfGetTime>(); }},
    {"Color", [] { return std::make_unique<TfGColor>(); }},
    {"Find", [] { return std::make_unique<TfFindDialog>(); }},
    {"Sounds", [] { return std::make_unique<TfSounds>(); }},
    {"SystemInformation", [] { return std::make_unique<TfSysInfo>(int64_t(1) << 20); }},
};

// The shown controls the keys reach, with what a screen reader hears of them.
void CollectFocusable(QAccessibleInterface* Interface, std::vector<QAccessibleInterface*>& Found)
{
    for (int i = 0; i < Interface->childCount(); ++i) {
        QAccessibleInterface* Child = Interface->child(i);
        if (!Child || !Child->object() || Child->state().invisible)
            continue;
        if (Child->state().focusable)
            Found.push_back(Child);
        CollectFocusable(Child, Found);
    }
}

std::string Described(QAccessibleInterface* Interface)
{
    return std::string(Interface->object()->metaObject()->className()) + " "
         + Interface->object()->objectName().toStdString();
}

class WindowAccessibility : public testing::TestWithParam<TWindowCase> {};

TEST_P(WindowAccessibility, EveryFocusableControlHasANameAndEveryLabelItsControl)
{
    const std::unique_ptr<QWidget> Window = GetParam().Make();
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    QAccessibleInterface* Root = QAccessible::queryAccessibleInterface(Window.get());
    ASSERT_NE(Root, nullptr);
    // A window, not a plain area: screen readers announce it by its title.
    EXPECT_EQ(Root->role(), QAccessible::Window);
    EXPECT_EQ(Root->text(QAccessible::Name), Window->windowTitle());

    std::vector<QAccessibleInterface*> Focusable;
    CollectFocusable(Root, Focusable);
    EXPECT_FALSE(Focusable.empty());
    for (QAccessibleInterface* Control : Focusable)
        EXPECT_FALSE(Control->text(QAccessible::Name).trimmed().isEmpty()) << Described(Control);

    // A label with an accelerator stands for a control and leads there; the
    // control a label leads to names it as its label.
    for (QLabel* Label : Window->findChildren<QLabel*>()) {
        if (!Label->isVisibleTo(Window.get()))
            continue;
        if (Label->text().contains(u'&')) {
            ASSERT_NE(Label->buddy(), nullptr) << Label->objectName().toStdString();
        }
        if (!Label->buddy())
            continue;
        QAccessibleInterface* Control = QAccessible::queryAccessibleInterface(Label->buddy());
        QAccessibleInterface* Own = QAccessible::queryAccessibleInterface(Label);
        bool Linked = false;
        for (const auto& [Other, Relation] : Control->relations(QAccessible::Label))
            Linked = Linked || Other == Own;
        EXPECT_TRUE(Linked) << Label->objectName().toStdString() << " and " << Described(Control);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowAccessibility, testing::ValuesIn(Windows),
                         [](const testing::TestParamInfo<TWindowCase>& Info) { return Info.param.Name; });

// The options window's value controls are named by their rows' labels, and
// its small buttons say what they do.
TEST(OptionsAccessibility, ControlsAreNamedByTheirRows)
{
    const std::unique_ptr<QWidget> Made = CommonOptionsWindow();
    auto& Window = static_cast<TfOptions&>(*Made);
    for (size_t i = 0; i < Window.Options.size(); ++i) {
        const auto& Row = Window.Rows()[i];
        if (!Row.Label)
            continue;
        const QString Label = Row.Label->text().remove(u'&');
        QAccessibleInterface* Control = QAccessible::queryAccessibleInterface(Row.Control);
        EXPECT_EQ(Control->text(QAccessible::Name), Label);
        const auto Labels = Control->relations(QAccessible::Label);
        EXPECT_TRUE(Labels.size() == 1 && Labels[0].first->object() == Row.Label) << Label.toStdString();
        EXPECT_EQ(QAccessible::queryAccessibleInterface(Row.Default)->text(QAccessible::Name), "Restore default");
        if (Row.Editor) {
            EXPECT_EQ(QAccessible::queryAccessibleInterface(Row.Editor)->text(QAccessible::Name),
                      QStringLiteral("Choose… ") + Label);
        }
    }
}

// A toggle is a button with a pressed state, a button held down by the
// program is pressed, and a default button says so.
TEST(ButtonAccessibility, TogglesAndDefaultButtonsShowTheirState)
{
    TDButton Toggle;
    Toggle.setText(QStringLiteral("&Use Answer for All"));
    Toggle.SetAutoChange(true);
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(&Toggle);
    EXPECT_EQ(Interface->role(), QAccessible::Button);
    EXPECT_EQ(Interface->text(QAccessible::Name), "Use Answer for All");
    EXPECT_TRUE(Interface->state().checkable);
    EXPECT_FALSE(Interface->state().pressed);
    Toggle.SetDown(true);
    EXPECT_TRUE(Interface->state().checked);
    EXPECT_TRUE(Interface->state().pressed);
    Interface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(RunUntil([&] { return !Toggle.Down(); }));

    TDButton Held;
    Held.setText(QStringLiteral("&Version Info"));
    Held.SetDown(true);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&Held)->state().checkable);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&Held)->state().pressed);
    Held.setDefault(true);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&Held)->state().defaultButton);
}

// The basic colours are buttons named by their colours, and the slider
// pictures sliders named by their parts; the keys reach both.
TEST(ColorWindowAccessibility, BasicColoursAndSlidersAreNamedAndFocusable)
{
    TfGColor Window;
    QAccessibleInterface* White = QAccessible::queryAccessibleInterface(Window.PanelColor[31]);
    EXPECT_EQ(White->role(), QAccessible::Button);
    EXPECT_EQ(White->text(QAccessible::Name), ColorToString(BasicColor(31)));
    EXPECT_TRUE(White->state().focusable);
    QAccessibleInterface* Hue = QAccessible::queryAccessibleInterface(Window.Images[cpHue]);
    EXPECT_EQ(Hue->role(), QAccessible::Slider);
    EXPECT_EQ(Hue->text(QAccessible::Name), "Hue");
    EXPECT_TRUE(Hue->state().focusable);
}
} // namespace
