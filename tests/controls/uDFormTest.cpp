/*
 * Exercises TDForm windows and the functions around them: placing on the screen, caption and font,
 * aligning child controls, closing, icons, backgrounds and dialog keys. Positions are written
 * relative to the primary screen's work area and shifted by its top left corner when used. The
 * DFormCommon tests hand the windows their shared settings through a hook that returns the
 * fixture's Common, so a test changes Common and then creates a window or calls
 * UpdateFormBackgrounds. The key tests share TDialogWindow, which records clicks by button name.
 */
#include "controls/uDForm.h"

#include "controls/uDButton.h"

#include "values/uRandom.h"
#include "files/uFiles.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {
// The origin need not be (0, 0), for instance with a panel along the left or top edge, so callers
// add topLeft() to their positions.
QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A shown, active top-level window at Bounds (relative to the work area).
std::unique_ptr<QWidget> ActiveWindow(const QRect& Bounds)
{
    auto Window = std::make_unique<QWidget>();
    Window->setGeometry(Bounds.translated(WorkArea().topLeft()));
    Window->show();
    Window->activateWindow();
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. The
    // window is handed back even if the wait times out.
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
        // Lives until the end of the pass, so this window is still the active one while Form is
        // placed.
        const auto Active = Case.Active.isEmpty() ? nullptr : ActiveWindow(Case.Active);
        // The expected positions depend on which window is active, so a wrong one stops the test
        // here instead of showing up as a misplaced form. Without a window both sides are null.
        ASSERT_EQ(QApplication::activeWindow(), Active.get());
        QWidget Form;
        // Starts away from the expected places, so Center has to move the form. The form is not
        // shown and therefore cannot become the active window itself.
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
    // Centring the form over the active window, which is the form itself, would leave it at (10,
    // 20). The work area has to be used instead.
    EXPECT_EQ(TDForm::CenterPoint(Form.get()),
              Area.topLeft() + QPoint((Area.width() - 240) / 2, (Area.height() - 120) / 2));
}

TEST(DForm, ShowingKeepsTheWindowInsideTheWorkArea)
{
    const QRect Area = WorkArea();
    // A marker that no case uses as a real coordinate. The true value depends on the frame's size,
    // which is read after the window is shown.
    constexpr int Flush = INT32_MIN; // against the right or bottom edge
    struct TCase {
        const char* Why;
        QRect Designed; // the frame, relative to the work area
        QPoint Expected;
    };
    const TCase Cases[] = {
        {"inside: stays", {30, 40, 200, 100}, {30, 40}},
        {"past the right and bottom edges", {Area.width() - 50, Area.height() - 20, 200, 100}, {Flush, Flush}},
        {"left of and above the work area", {-70, -30, 200, 100}, {0, 0}},
        {"larger than the work area: its top-left corner", {-10, 20, Area.width() + 50, Area.height() + 40}, {0, 0}}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Why);
        TDForm Form;
        Form.resize(Case.Designed.size());
        // For a top-level window move() places the frame, title bar included, while resize() sets
        // the size without the frame.
        Form.move(Area.topLeft() + Case.Designed.topLeft());
        Form.show();
        const QRect Frame = Form.frameGeometry();
        // A frame 200 wide in a work area 1000 wide turns Flush into x = 800.
        const QPoint Expected(Case.Expected.x() == Flush ? Area.width() - Frame.width() : Case.Expected.x(),
                              Case.Expected.y() == Flush ? Area.height() - Frame.height() : Case.Expected.y());
        EXPECT_EQ(Frame.topLeft(), Area.topLeft() + Expected);
        // And on every later showing.
        Form.hide();
        // Left of the work area and below it, so the second show() has to correct both axes again.
        Form.move(Area.topLeft() + QPoint(-100, Area.height()));
        Form.show();
        EXPECT_TRUE(Area.contains(Form.frameGeometry().topLeft()));
    }
}

TEST(DForm, CaptionIsSetOnlyWhenItChanges)
{
    TDForm Form;
    QSignalSpy Titles(&Form, &QWidget::windowTitleChanged);
    for (const char* Caption : {"One", "One", "Two", "Two", "One"})
        Form.SetCaption(QString::fromLatin1(Caption));
    // Calls one, three and five change the caption, so five calls give three signals. Going back
    // to "One" counts, because the comparison is with the current caption.
    EXPECT_EQ(Titles.count(), 3);
    EXPECT_EQ(Form.Caption(), "One");
    EXPECT_EQ(Form.windowTitle(), "One");
}

TEST(DForm, TakesTheMessageFontAtElevenPixels)
{
    TDForm Form;
    EXPECT_EQ(Form.font().family(), QApplication::font("QMessageBox").family());
    // pixelSize() is -1 for a font sized in points, so this checks the unit as well as the number.
    EXPECT_EQ(Form.font().pixelSize(), 11);
}

TEST(DForm, AlignControlRightEndsEightPixelsBeforeTheRightEdge)
{
    TDForm Form;
    Form.resize(300, 120);
    auto* Panel = new QWidget(&Form);
    Panel->setGeometry(10, 0, 200, 50);
    auto* Inner = new QWidget(Panel);
    Inner->setGeometry(20, 5, 50, 20);
    // Both calls keep the left edge and set the width, measured in the form's coordinates. Panel
    // starts at 10 and becomes 282 wide. Inner starts at 20 inside Panel, which is 30 in the form,
    // and becomes 262 wide, so both end at 292.
    Form.AlignControlRight(Panel);
    Form.AlignControlRightTop(Inner);
    EXPECT_EQ(Panel->width(), 300 - 10 - 8);
    EXPECT_EQ(Inner->width(), 300 - 30 - 8);
}

TEST(DForm, CloseAndFreeClearsTheReferenceBeforeTheWindowGoes)
{
    // Looks at the caller's pointer from inside the window at two moments, on closing and on
    // destruction. The results go to flags outside the object because they have to outlive it.
    struct TWatched : TDForm {
        TWatched*& Reference;
        bool& SetWhileClosing;
        bool& ClearedWhenFreed;
        TWatched(TWatched*& Ref, bool& Closing, bool& Freed)
            : Reference(Ref), SetWhileClosing(Closing), ClearedWhenFreed(Freed) {}
        ~TWatched() override { ClearedWhenFreed = !Reference; }
        void closeEvent(QCloseEvent* Event) override
        {
            SetWhileClosing = Reference == this;
            TDForm::closeEvent(Event);
        }
    };
    TWatched* Form = nullptr;
    bool SetWhileClosing = false, ClearedWhenFreed = false;
    CloseAndFree(Form); // nothing to do
    // The constructor takes Form by reference, so Reference is the same variable that CloseAndFree
    // is given below.
    Form = new TWatched(Form, SetWhileClosing, ClearedWhenFreed);
    Form->show();
    // The flags are read right after this call with no event loop in between, so the window must
    // be destroyed inside it. The order checked is close, clear the pointer, destroy.
    CloseAndFree(Form);
    EXPECT_EQ(Form, nullptr);
    EXPECT_TRUE(SetWhileClosing);
    EXPECT_TRUE(ClearedWhenFreed);
    EXPECT_FALSE(FormVisible(Form));
}

// Windows with the common settings a test gives, and pictures in a
// temporary graphics folder.
class DFormCommon : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is a global that outlives the test, so its former value is kept for TearDown.
        FormerGraphicsFolder = GraphicsFolder;
        GraphicsFolder = Folder.Path();
        FreeFormTexture();
        // Copies Common as it stands at each call, so changes a test makes later are seen the next
        // time the settings are asked for.
        SetFormCommonHook([this] { return Common; });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture and has to go before the fixture does.
        SetFormCommonHook({});
        FreeFormTexture();
        GraphicsFolder = FormerGraphicsFolder;
    }
    void WriteIcon(const QString& Name, QRgb Color) const
    {
        QImage Icon(16, 16, QImage::Format_ARGB32);
        Icon.fill(Color);
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(Icon.save(Folder.File(Name), "ICO"));
    }
    // Every pixel of the form's background, counted where it differs.
    static int PixelsOtherThan(const TDForm& Form, TColor Color)
    {
        const TDBitmap& Bitmap = Form.BackBitmap();
        int Count = 0;
        for (int Y = 0; Y < Bitmap.Height(); ++Y)
            for (int X = 0; X < Bitmap.Width(); ++X)
                Count += Bitmap.Pixel(X, Y) != Color;
        return Count;
    }
    static void Shown(TDForm& Form, QSize Size)
    {
        Form.resize(Size);
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        // repaint() paints at once, while update() would wait for the event loop, so the caller
        // can read the background straight away.
        Form.repaint();
    }

    // GoogleTest builds a new fixture for each test, so every test starts from these settings: a
    // flat colour, no texture and no main window.
    TFormCommon Common{RGBColor(120, 140, 160), false, QStringLiteral("Tarvin"), nullptr};
    TTestFolder Folder;
    QString FormerGraphicsFolder;
};

TEST_F(DFormCommon, IconIsLookedUpByTheWindowName)
{
    // Red and blue mark the icons that should be found, green the files that must not be picked.
    WriteIcon(QStringLiteral("Options.ico"), qRgb(255, 0, 0));
    WriteIcon(QStringLiteral("Tarvin.ico"), qRgb(0, 0, 255));
    WriteIcon(QStringLiteral("Main.ico"), qRgb(0, 255, 0));
    WriteIcon(QStringLiteral("About.ico"), qRgb(0, 255, 0));
    struct TCase {
        const char* Name;
        QRgb Expected; // 0: no icon
    };
    // A leading f is optional: "fOptions" and "Options" both give Options.ico. "fabout" has to
    // miss About.ico even on a file system that ignores case.
    const TCase Cases[] = {
        {"fOptions", qRgb(255, 0, 0)},
        {"fMain", qRgb(0, 0, 255)}, // the internal name, not Main.ico
        {"Options", qRgb(255, 0, 0)},
        {"fabout", 0},   // names are case-sensitive
        {"fMissing", 0},
        {"", 0}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TDForm Form;
        Form.setObjectName(QLatin1String(Case.Name));
        const QIcon Icon = Form.windowIcon();
        // qRgb sets alpha to 255, so no real colour equals 0. Without an icon of its own a window
        // reports the application's icon.
        if (Case.Expected == 0)
            EXPECT_EQ(Icon.cacheKey(), QApplication::windowIcon().cacheKey());
        else
            EXPECT_EQ(Icon.pixmap(16, 16).toImage().pixel(8, 8), Case.Expected);
    }
}

TEST_F(DFormCommon, BackgroundIsTheCommonColourWithOrWithoutTheTexture)
{
    TDForm Plain;
    EXPECT_EQ(Plain.Color(), Common.WindowBackgroundColor);
    Shown(Plain, {60, 40});
    // Gives the count below its meaning, since an empty bitmap would also count 0. At a ratio of
    // 1.5 the width of 60 becomes 90 device pixels.
    ASSERT_EQ(Plain.BackBitmap().DeviceWidth(), qRound(60 * Plain.devicePixelRatio()));
    EXPECT_EQ(PixelsOtherThan(Plain, Common.WindowBackgroundColor), 0);

    Common.WindowBackgroundTexture = true;
    TDForm Textured;
    Shown(Textured, {60, 40});
    const TDBitmap& Bitmap = Textured.BackBitmap();
    // The texture shows as a lighter first pixel and a darker last one. The last is addressed in
    // device pixels because at a ratio of 1.5 it is number 89, while logical 59 scales to 88.5.
    EXPECT_EQ(Bitmap.Pixel(0, 0), LighterColor(Common.WindowBackgroundColor));
    EXPECT_EQ(Bitmap.DevicePixel(Bitmap.DeviceWidth() - 1, Bitmap.DeviceHeight() - 1),
              DarkerColor(Common.WindowBackgroundColor));

    // The user's picture mode keeps what the window drew, whatever the options.
    Textured.SetBackground(baUser);
    // The texture option is still on, so a repaint that drew the background anew would leave
    // pixels that are not black.
    Textured.BackBitmap().Bar(clBlack, ef16);
    Textured.repaint();
    EXPECT_EQ(PixelsOtherThan(Textured, clBlack), 0);
}

TEST_F(DFormCommon, ChangedOptionsRepaintEveryWindow)
{
    Common.WindowBackgroundTexture = true;
    TDForm First, Second;
    Shown(First, {50, 30});
    Shown(Second, {40, 20});
    // Proves that the texture was drawn, otherwise the zero counts below could pass without any
    // redrawing.
    ASSERT_GT(PixelsOtherThan(First, Common.WindowBackgroundColor), 0);

    Common.WindowBackgroundTexture = false;
    // Gets no window as an argument, yet has to reach both forms.
    UpdateFormBackgrounds();
    for (TDForm* Form : {&First, &Second}) {
        Form->repaint();
        EXPECT_EQ(PixelsOtherThan(*Form, Common.WindowBackgroundColor), 0);
    }

    Common.WindowBackgroundColor = RGBColor(10, 200, 30);
    UpdateFormBackgrounds();
    for (TDForm* Form : {&First, &Second}) {
        // Checked before the repaint: the call itself updates the colour.
        EXPECT_EQ(Form->Color(), Common.WindowBackgroundColor);
        Form->repaint();
        EXPECT_EQ(PixelsOtherThan(*Form, Common.WindowBackgroundColor), 0);
    }
}

TEST_F(DFormCommon, BackgroundFollowsTheSizeButNotAZeroWidth)
{
    TDForm Form;
    Shown(Form, {50, 30});
    const qreal Ratio = Form.devicePixelRatio();
    Form.resize(80, 30);
    // Read without a repaint in between, so the bitmap must take its new size during resize().
    EXPECT_EQ(Form.BackBitmap().DeviceWidth(), qRound(80 * Ratio));

    // A zero width must leave the last bitmap, 80 wide, in place. A platform that enforces a
    // minimum width cannot show this, hence the skip.
    Form.resize(0, 30);
    if (Form.width() != 0)
        GTEST_SKIP() << "the platform keeps windows at least " << Form.width() << " wide";
    EXPECT_EQ(Form.BackBitmap().DeviceWidth(), qRound(80 * Ratio));
}

TEST_F(DFormCommon, SystemColoursFollowThePalette)
{
    // A system colour rather than a fixed one, so what is drawn has to change with the palette's
    // Button role although the setting stays the same.
    Common.WindowBackgroundColor = clBtnFace;
    TDForm Form;
    Shown(Form, {30, 20});
    const QPalette Former = QGuiApplication::palette();
    QPalette Dark = Former;
    Dark.setColor(QPalette::Button, QColor(40, 44, 52));
    // The change reaches the windows as a posted event.
    QApplication::setPalette(Dark);
    EXPECT_TRUE(RunUntil([&] { return PixelsOtherThan(Form, RGBColor(40, 44, 52)) == 0; }));
    // Puts the application-wide palette back for later tests and checks the way back too.
    QApplication::setPalette(Former);
    EXPECT_TRUE(RunUntil([&] { return PixelsOtherThan(Form, ColorToRGB(clBtnFace)) == 0; }));
}

TEST_F(DFormCommon, ActiveFormIsTheActiveWindowElseTheMainWindow)
{
    TDForm Main;
    Common.MainForm = &Main;
    // A window left active by an earlier test would be returned in place of the main window.
    if (QApplication::activeWindow())
        QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(ActiveForm(), &Main);
    // A plain QWidget, so being active is what counts, not being a TDForm.
    const auto Active = ActiveWindow({10, 10, 100, 80});
    EXPECT_EQ(ActiveForm(), Active.get());
}
} // namespace

namespace {
// A window with an edit, a check box and three drawn buttons, the first the
// default and the last the cancel button; each click is counted by name.
struct TDialogWindow {
    // Declared first so that it exists when the controls are created as its children. It is also
    // destroyed last and deletes them.
    TDForm Form;
    QLineEdit* Edit = new QLineEdit(&Form);
    QCheckBox* Check = new QCheckBox(QStringLiteral("&Check"), &Form);
    std::array<TDButton*, 3> Buttons{};
    QStringList Clicks;

    TDialogWindow()
    {
        auto* Layout = new QVBoxLayout(&Form);
        Layout->addWidget(Edit);
        Layout->addWidget(Check);
        const char* Names[] = {"ButtonOk", "ButtonInvert", "ButtonCancel"};
        for (size_t i = 0; i < Buttons.size(); ++i) {
            Buttons[i] = new TDButton(&Form);
            Buttons[i]->setObjectName(QLatin1String(Names[i]));
            // mid(6) cuts off "Button", so "ButtonOk" is labelled "Ok".
            Buttons[i]->setText(QLatin1String(Names[i]).mid(6));
            Layout->addWidget(Buttons[i]);
            QObject::connect(Buttons[i], &QPushButton::clicked, &Form,
                             [this, i] { Clicks += Buttons[i]->objectName(); });
        }
        Form.SetDialogButtons(Buttons[0], Buttons[2]);
        Form.show();
        Form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
    }
};
} // namespace

TEST(DFormKeys, EnterPressesTheFocusedButtonElseTheDefaultOne)
{
    struct TCase {
        const char* Focus; // object name, or "edit", "check"
        Qt::Key Key;
        const char* Clicked;
    };
    // Key_Return is the main key and Key_Enter the one on the keypad. Escape goes to the cancel
    // button even though another button has the focus.
    const TCase Cases[] = {
        {"ButtonInvert", Qt::Key_Return, "ButtonInvert"},
        {"ButtonCancel", Qt::Key_Enter, "ButtonCancel"},
        {"edit", Qt::Key_Return, "ButtonOk"},
        {"check", Qt::Key_Enter, "ButtonOk"},
        {"ButtonInvert", Qt::Key_Escape, "ButtonCancel"},
    };
    for (const TCase& Case : Cases) {
        // A new window for each case keeps Clicks empty at the start, so comparing with a list of
        // one also rules out a second click.
        TDialogWindow Window;
        QWidget* Focus = Case.Focus == QLatin1String("edit")    ? static_cast<QWidget*>(Window.Edit)
                         : Case.Focus == QLatin1String("check") ? static_cast<QWidget*>(Window.Check)
                                                                 : Window.Form.findChild<QWidget*>(Case.Focus);
        Focus->setFocus();
        QTest::keyClick(Focus, Case.Key);
        EXPECT_EQ(Window.Clicks, QStringList{QLatin1String(Case.Clicked)}) << Case.Focus << " " << Case.Key;
    }
}

TEST(DFormKeys, TheDefaultRingFollowsTheFocus)
{
    TDialogWindow Window;
    Window.Edit->setFocus();
    EXPECT_EQ(Window.Form.RingedButton(), Window.Buttons[0]);
    Window.Buttons[1]->setFocus();
    EXPECT_EQ(Window.Form.RingedButton(), Window.Buttons[1]);
    // A check box takes the focus but not the ring, which goes back to the default button.
    Window.Check->setFocus();
    EXPECT_EQ(Window.Form.RingedButton(), Window.Buttons[0]);
    // Drawn: the ring's colour shows 2 pixels inside the focused button only.
    Window.Buttons[1]->setFocus();
    const auto RingPixel = [](TDButton* Button) {
        const QImage Image = Button->grab().toImage();
        const qreal Ratio = Image.devicePixelRatio();
        // The image is in device pixels and the button's width in logical ones. A button 80 wide
        // at a ratio of 2 is sampled at (80, 4).
        return Image.pixelColor(int(Button->width() / 2 * Ratio), int(2 * Ratio));
    };
    EXPECT_EQ(RingPixel(Window.Buttons[1]), ToQColor(ButtonRings.Default));
    // The default button loses its ring while another button has the focus.
    EXPECT_NE(RingPixel(Window.Buttons[0]), ToQColor(ButtonRings.Default));
}
