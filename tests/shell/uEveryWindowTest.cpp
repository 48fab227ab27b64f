// Every window of the framework, opened in every shipped language and in a
// long pseudo-language: its accelerators, and that its texts fit.

#include "config/ufOptions.h"
#include "controls/fFind.h"
#include "controls/uAccelerators.h"
#include "controls/uDButton.h"
#include "controls/uDView.h"
#include "controls/uGColor.h"
#include "controls/uTextFilter.h"
#include "controls/uTranslateControls.h"
#include "core/uMain.h"
#include "lang/uDictionary.h"
#include "messages/uGetInt.h"
#include "messages/uGetStr.h"
#include "messages/uGetTime.h"
#include "messages/uMsgDlg.h"
#include "shell/uAbout.h"
#include "shell/uCommon.h"
#include "shell/uMenus.h"
#include "sound/fSounds.h"
#include "support/LangTestSupport.h"
#include "support/TestSupport.h"
#include "sysinfo/ufSysInfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

// Each entry is passed to ChooseLanguage and also becomes the end of a test name, so it may hold
// only characters that googletest allows there.
const char* const Languages[] = {"English", "Czech", "German", "Pseudo"};

// Opens one window, runs Inspect on it while it is shown, and closes it.
using TInspect = std::function<void(QWidget* Window)>;
// One row of the table below. Open has to call Inspect while the window is still there and clean
// up afterwards, so that the next case starts without it.
struct TWindowCase {
    const char* Name;
    std::function<void(const TInspect& Inspect)> Open;
};

// For forms that need no more than their default constructor. The window lives on the stack and is
// gone on return, so Inspect must copy what it wants to keep.
template <class TForm>
void InspectMade(const TInspect& Inspect)
{
    TForm Window;
    Window.show();
    Inspect(&Window);
}

// A modal window, inspected from inside its loop once it shows.
template <class TForm>
void InspectModal(const std::function<void()>& Open, const TInspect& Inspect)
{
    // Open does not return while the modal window runs its event loop, so the inspection has to
    // come from a timer that fires inside that loop. Closing the window ends the loop and lets
    // Open return.
    QTimer Poll;
    bool Seen = false;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        TForm* Window = ShownWindow<TForm>();
        if (!Window || Seen)
            return;
        // Set before Inspect runs, so that a further timeout, during the inspection or while the
        // window closes, does not inspect it twice. If it is still false at the end, the window
        // was never found.
        Seen = true;
        Inspect(Window);
        Window->close();
    });
    Poll.start(10);
    Open();
    EXPECT_TRUE(Seen);
}

std::vector<TOption> CommonOptionTable()
{
    return {std::begin(CommonOptions), std::end(CommonOptions)};
}

const TWindowCase Windows[] = {
    {"Main",
     [](const TInspect& Inspect) {
         TfMain Window;
         // The common menu is added before the form is translated, so that its items are there
         // when the texts are replaced.
         CommonMenu->BuildCommonMenu(static_cast<QWidget*>(Window.MainMenu1));
         if (Dictionary)
             TranslateForm(*Dictionary, &Window);
         Window.show();
         Inspect(&Window);
     }},
    {"Options",
     [](const TInspect& Inspect) {
         TfOptions Window;
         const std::vector<TOption> Options = CommonOptionTable();
         // The window works on a copy, so nothing done in it reaches the global CommonParams that
         // other tests read.
         std::vector<TParam> Params(std::begin(CommonParams), std::end(CommonParams));
         Window.Options = Options;
         Window.Params = Params;
         // Build comes after the tables have been set, as it makes the window from them.
         Window.Build(QGuiApplication::primaryScreen()->availableGeometry());
         Window.FormShow();
         Window.show();
         Inspect(&Window);
     }},
    {"Message",
     [](const TInspect& Inspect) {
         const TRealMessageWindow Real;
         InspectModal<TfMsgDlg>(
             [] {
                 MsgDlgEx(QStringLiteral("Retry the file %1?"), {QStringLiteral("Test.txt")}, true, mlError,
                          {DlgBtnNames[mbRetry], DlgBtnNames[mbIgnore], DlgBtnNames[mbCancel]}, 0);
             },
             Inspect);
         ResetMessageQueue();
     }},
    {"About",
     [](const TInspect& Inspect) {
         // The call returns with the window still open, so it can be inspected here without a
         // timer and is closed and freed by hand.
         ShowAbout(nullptr, false);
         Inspect(AboutForm());
         TfAbout* Shown = AboutForm();
         CloseAndFree(Shown);
     }},
    {"Colour",
     [](const TInspect& Inspect) {
         TColor Color = clBtnFace;
         GetColor(QStringLiteral("Window Background Color"), Color, clBtnFace, [](TColor) {});
         Inspect(GColorForm());
         FreeGColor();
     }},
    {"Number",
     [](const TInspect& Inspect) {
         // The longest numbers there are.
         int64_t Value = INT64_MIN;
         // The value and the lower limit both have 19 digits and a minus sign, 20 characters, so
         // the window has to find room for the widest number an int64_t can give.
         GetNumber(QStringLiteral("Check For Update Days Period"), Value, INT64_MIN, 14, INT64_MAX, [](int64_t) {});
         Inspect(GetIntForm());
         FreeGetInt();
     }},
    {"Duration",
     [](const TInspect& Inspect) {
         int64_t Value = 90'000;
         GetTime(QStringLiteral("Time"), Value, 0, 1000, 86'400'000, [](int64_t) {});
         Inspect(GetTimeForm());
         FreeGetTime();
     }},
    {"Text", [](const TInspect& Inspect) { InspectMade<TfGetStr>(Inspect); }},
    {"Find",
     [](const TInspect& Inspect) {
         TTextFilter Filter;
         ShowFindWindow(&Filter, nullptr);
         Inspect(ShownWindow<TfFindDialog>());
         // The window was given a pointer to the local Filter, so it is deleted here, before
         // Filter goes out of scope.
         delete ShownWindow<TfFindDialog>();
     }},
    {"Sounds", [](const TInspect& Inspect) { InspectMade<TfSounds>(Inspect); }},
    {"SystemInfo",
     [](const TInspect& Inspect) {
         TfSysInfo Window(1 << 20);
         Window.show();
         Inspect(&Window);
     }},
};

// Each window in each language, the dictionary the program's own.
class EveryWindow : public testing::TestWithParam<std::tuple<const char*, const TWindowCase*>> {
protected:
    // Points the global Dictionary at this fixture's own object before a language is chosen, so
    // that windows opened by the test use it. The destructor clears the pointer because Dict ends
    // with the fixture.
    EveryWindow()
    {
        Dictionary = &Dict;
        Dict.ChooseLanguage(QLatin1String(std::get<0>(GetParam())));
    }
    ~EveryWindow() override { Dictionary = nullptr; }
    void Open(const TInspect& Inspect) const { std::get<1>(GetParam())->Open(Inspect); }

    // Declared before Dict, so the languages are set up before the dictionary is built and go away
    // after it. Inside the fixture this member hides the array of the same name.
    TShippedAndPseudoLanguages Languages;
    TDictionary Dict;
};

// Gives a null QChar for a caption without a mark. Case is folded, so "&Red" and "&run" count as
// the same letter.
QChar MarkedLetter(const QString& Caption)
{
    const qsizetype At = AcceleratorPosition(Caption);
    return At < 0 ? QChar() : Caption[At].toCaseFolded();
}

TEST_P(EveryWindow, EachAcceleratorIsThereAndUsedOnce)
{
    Open([](QWidget* Window) {
        ASSERT_NE(Window, nullptr);
        // A letter has to be unique only within its group; the set starts empty for each one.
        for (const QStringList& Group : AcceleratorGroups(Window)) {
            std::set<char16_t> Used;
            for (const QString& Caption : Group) {
                if (const QChar Letter = MarkedLetter(Caption); !Letter.isNull()) {
                    // insert reports false in its second member when the letter is already in the
                    // set, which means two captions of the group share it.
                    EXPECT_TRUE(Used.insert(Letter.unicode()).second)
                        << qPrintable(Caption) << " in " << qPrintable(Group.join(u'|'));
                }
            }
            // Without a mark only where every letter is another's ("RGB"
            // beside "&Red", "&Green", "&Blue").
            for (const QString& Caption : Group) {
                if (!MarkedLetter(Caption).isNull())
                    continue;
                for (const QChar C : Caption) {
                    EXPECT_FALSE(C.isLetterOrNumber() && !Used.contains(C.toCaseFolded().unicode()))
                        << qPrintable(Caption) << " in " << qPrintable(Group.join(u'|'));
                }
            }
        }
    });
}

// The window's own texts without marks: its caption, labels, buttons, check
// boxes, group boxes, the items of its boxes and its lists' headers. Texts with
// digits (times, sizes, counts) are left out, they change from one opening to
// the next.
QStringList WindowTexts(QWidget* Window)
{
    QStringList Texts{Window->windowTitle()};
    for (QWidget* Control : Window->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show if the window did, so controls on hidden
        // pages are left out.
        if (!Control->isVisibleTo(Window))
            continue;
        if (auto* Label = qobject_cast<QLabel*>(Control))
            Texts += Label->text();
        else if (auto* Button = qobject_cast<QAbstractButton*>(Control))
            Texts += Button->text();
        else if (auto* Group = qobject_cast<QGroupBox*>(Control))
            Texts += Group->title();
        else if (auto* Combo = qobject_cast<QComboBox*>(Control)) {
            for (int i = 0; i < Combo->count(); ++i)
                Texts += Combo->itemText(i);
        } else if (auto* View = qobject_cast<TDView*>(Control)) {
            for (const TColumn& Column : View->Columns())
                Texts += Column.Caption;
        }
    }
    QStringList Result;
    for (const QString& Text : Texts)
        if (!std::ranges::any_of(Text, [](QChar C) { return C.isDigit(); }))
            Result += RemoveAccelerators(Text);
    return Result;
}

// Opens the window twice: once directly in the tested language, and once in English with the
// change made while it is shown. Both lists are in child order, so a text that stayed English or a
// control that came or went shows up as a difference.
TEST_P(EveryWindow, FollowsALiveChangeOfLanguageAsIfOpenedInIt)
{
    const QString Language = QLatin1String(std::get<0>(GetParam()));
    if (Language == u"English")
        GTEST_SKIP() << "the language the window starts in";
    QStringList Fresh;
    Open([&](QWidget* Window) { Fresh = WindowTexts(Window); });
    // The fixture has already chosen the tested language, so English must be chosen again before
    // the second opening, or the change below would change nothing.
    Dict.ChooseLanguage(QStringLiteral("English"));
    QStringList Followed;
    Open([&](QWidget* Window) {
        // The texts are read straight after this call, with no event processing between, so the
        // window has to take the new language within the call itself.
        Dict.ChooseLanguage(Language);
        Followed = WindowTexts(Window);
    });
    EXPECT_EQ(Followed, Fresh);
}

// The controls a window lays out: what shows a text or takes input. Parts of
// a control (a box's edit, a list's scroll bars) go with it, and a frame drawn
// over others on purpose (the colour window's ring) lets the mouse through.
std::vector<QWidget*> LaidOutControls(QWidget* Window)
{
    // Group boxes are not in this list on purpose of the overlap check: they surround their
    // controls and would overlap every one of them.
    const auto IsControl = [](const QWidget* W) {
        return qobject_cast<const QLabel*>(W) || qobject_cast<const QAbstractButton*>(W)
               || qobject_cast<const QComboBox*>(W) || qobject_cast<const QLineEdit*>(W)
               || qobject_cast<const QAbstractScrollArea*>(W) || qobject_cast<const QAbstractSlider*>(W)
               || qobject_cast<const TDView*>(W);
    };
    std::vector<QWidget*> Result;
    for (QWidget* Control : Window->findChildren<QWidget*>()) {
        // A child that is a window of its own, such as a popup, has its own place on the screen
        // and takes no room in this one.
        if (!Control->isVisibleTo(Window) || Control->isWindow() || !IsControl(Control)
            || Control->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        bool Part = false;
        // Climbs from the parent towards the window and stops at the first control, menu or
        // separate window on the way. The edit of an editable combo box, for instance, finds the
        // box above it and is left out.
        for (QWidget* Up = Control->parentWidget(); Up && Up != Window && !Part; Up = Up->parentWidget())
            Part = IsControl(Up) || qobject_cast<QMenu*>(Up) || Up->isWindow();
        if (!Part)
            Result.push_back(Control);
    }
    return Result;
}

QString Described(const QWidget* Control)
{
    QString Text;
    if (const auto* Label = qobject_cast<const QLabel*>(Control))
        Text = Label->text();
    else if (const auto* Button = qobject_cast<const QAbstractButton*>(Control))
        Text = Button->text();
    return Control->objectName() + QStringLiteral(" \"") + Text + u'"';
}

// Room the text of a control needs, 0 where it has none of ours.
int NeededWidth(QWidget* Control)
{
    // A wrapped label has no single width to compare, and an empty one needs none; 0 passes in a
    // control of any width.
    if (auto* Label = qobject_cast<QLabel*>(Control)) {
        if (Label->wordWrap() || Label->text().isEmpty())
            return 0;
        // With a buddy a label hides the "&" and underlines the next letter, so the mark must not
        // be measured. Without one the "&" is drawn like any other character.
        const int Flags = Qt::TextSingleLine | (Label->buddy() ? Qt::TextShowMnemonic : 0);
        // Adds the label's margin on both sides and whatever its frame and contents margins take.
        // A text of 80 with a margin of 2, in a label 100 wide whose contents are 96 wide, needs
        // 80 + 4 + 4 = 88.
        return Label->fontMetrics().size(Flags, Label->text()).width() + 2 * Label->margin()
               + Label->width() - Label->contentsRect().width();
    }
    if (qobject_cast<QCheckBox*>(Control) || qobject_cast<QRadioButton*>(Control))
        return Control->sizeHint().width();
    if (auto* Combo = qobject_cast<QComboBox*>(Control)) {
        // All items are measured and not just the current one, since any of them may be chosen.
        // The style then adds the room for the frame and the arrow.
        int Widest = 0;
        for (int i = 0; i < Combo->count(); ++i)
            Widest = std::max(Widest, Combo->fontMetrics().horizontalAdvance(Combo->itemText(i)));
        QStyleOptionComboBox Option;
        Option.initFrom(Combo);
        return Combo->style()->sizeFromContents(QStyle::CT_ComboBox, &Option, QSize(Widest, Combo->height()), Combo)
            .width();
    }
    // Push buttons end up here too; ExpectLaidOut checks the TDButton ones by the caption they
    // show.
    return 0;
}

// Every text fits its control, no two controls overlap, none leaves the window.
void ExpectLaidOut(QWidget* Window)
{
    ASSERT_NE(Window, nullptr);
    const std::vector<QWidget*> Controls = LaidOutControls(Window);
    // Controls may have different parents, so their places are all mapped to the window's
    // coordinates before they are compared. Places and Controls share their index.
    std::vector<QRect> Places;
    for (QWidget* Control : Controls)
        Places.push_back(QRect(Control->mapTo(Window, QPoint(0, 0)), Control->size()));
    for (size_t i = 0; i < Controls.size(); ++i) {
        QWidget* Control = Controls[i];
        EXPECT_TRUE(Window->rect().contains(Places[i])) << qPrintable(Described(Control)) << " lies outside";
        if (auto* Button = qobject_cast<TDButton*>(Control)) {
            // The caption as drawn must equal the full text; a shortened one differs.
            EXPECT_EQ(Button->ShownCaption(), Button->text()) << qPrintable(Described(Control)) << " is cut";
        }
        EXPECT_LE(NeededWidth(Control), Control->width()) << qPrintable(Described(Control)) << " is cut";
        // Starting at i + 1 checks each pair once and no control against itself. Controls that
        // only touch pass: one at x 0 with width 10 ends at 9, and the next may start at 10.
        for (size_t j = i + 1; j < Controls.size(); ++j) {
            EXPECT_FALSE(Places[i].intersects(Places[j]))
                << qPrintable(Described(Control)) << " and " << qPrintable(Described(Controls[j])) << " overlap";
        }
    }
}

TEST_P(EveryWindow, EveryTextFitsAndNoControlsOverlap)
{
    Open(ExpectLaidOut);
}

// Here the window is first laid out for the English texts, so a longer language shows whether it
// makes room again after the change. The layout is checked right after the call, as above.
TEST_P(EveryWindow, EveryTextStillFitsAfterALiveChangeOfLanguage)
{
    const QString Language = QLatin1String(std::get<0>(GetParam()));
    if (Language == u"English")
        GTEST_SKIP() << "the language the window starts in";
    Dict.ChooseLanguage(QStringLiteral("English"));
    Open([&](QWidget* Window) {
        Dict.ChooseLanguage(Language);
        ExpectLaidOut(Window);
    });
}

// The window comes first although the language is first in the tuple: "Options" and "German" give
// "OptionsGerman". Names must be unique within the suite, so no two rows of the table may share
// one.
std::string CaseName(const testing::TestParamInfo<EveryWindow::ParamType>& Info)
{
    return std::string(std::get<1>(Info.param)->Name) + std::get<0>(Info.param);
}

// Hands out pointers into the table, which stays in place for the whole program, so the parameters
// remain valid while the tests run.
std::vector<const TWindowCase*> WindowCases()
{
    std::vector<const TWindowCase*> Result;
    for (const TWindowCase& Case : Windows)
        Result.push_back(&Case);
    return Result;
}

// Four languages by eleven windows give 44 cases for each TEST_P above. A new row in either table
// joins all of them without further changes.
INSTANTIATE_TEST_SUITE_P(InEveryLanguage, EveryWindow,
                         testing::Combine(testing::ValuesIn(Languages), testing::ValuesIn(WindowCases())), CaseName);

} // namespace
