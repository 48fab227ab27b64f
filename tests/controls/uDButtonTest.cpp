// The drawn button: its caption rule, shape, toggle, cut caption, picture,
// rings and the sounds of pressing it.

#include "controls/uDButton.h"

#include "files/uFiles.h"
#include "platform/uAsyncSound.h"
#include "sound/uSounds.h"

#include "support/AlsaCapture.h"
#include "support/SoundTestSupport.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Shown() converts to Format_RGB32, whose pixels read back with alpha 0xFF, so they can be
// compared with this opaque value directly.
constexpr QRgb Behind = 0xFFFF00FF; // magenta: what a window behind the button shows

// A plain magenta window holding one button.
struct TButtonFixture {
    // The window gets its colour and font before the button is created, so the button inherits the
    // font. The name and caption are set while nothing has been shown yet, which leaves a "/"
    // caption untouched until the window is polished.
    explicit TButtonFixture(const QString& Name, const QString& Caption, QSize Size)
    {
        Window.setAutoFillBackground(true);
        QPalette Colours = Window.palette();
        Colours.setColor(QPalette::Window, QColor::fromRgb(Behind));
        Window.setPalette(Colours);
        QFont Font = Window.font();
        Font.setPixelSize(11); // as every window of the framework has it
        Window.setFont(Font);
        // Leaves ten pixels of magenta on each side of the button: a 75 x 25 button at (10, 10)
        // sits in a 95 x 45 window.
        Window.resize(Size + QSize(20, 20));
        Button = new TDButton(&Window);
        Button->setObjectName(Name);
        Button->setText(Caption);
        Button->setGeometry(QRect(QPoint(10, 10), Size));
    }
    // The button as the window shows it, painted afresh.
    QImage Shown() { return Window.grab(QRect(Button->geometry())).toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget Window;
    // Owned by Window as its child and deleted with it, so tests must not delete it or keep it
    // longer than the fixture.
    TDButton* Button;
};

TEST(DButtonCaption, ACaptionWithoutAcceleratorGetsOneAndSlashTakesTheName)
{
    struct TCase {
        const char* Caption;
        const char* Name;
        const char* Expected;
    };
    const TCase Cases[] = {
        {"Generate", "ButtonGenerate", "&Generate"},
        {"&OK", "ButtonOk", "&OK"},
        {"", "ButtonEmpty", ""},
        {"/", "ButtonSystemInfo", "&System Info"},
        {"/", "DBUTTONHelpTopics", "&Help Topics"},
        {"/...", "EditFileName", "&File Name..."},
        {"/", "Panel_12", "&Panel"},     // no prefix: the number goes
        {"/", "PanelX12", "&Panel X"},   // digits without "_" go too
        {"C&ur", "ButtonCur", "C&ur"},   // a mark of its own stays the only one
        {"M&ax", "ButtonMax", "M&ax"},
        {"Fish && Chips", "ButtonFood", "&Fish && Chips"}, // "&&" is no mark
        {"<<", "Default0", "<<"},        // signs alone are no word to press
        {"...", "Edit0", "..."},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(ButtonCaption(Case.Caption, Case.Name), Case.Expected) << Case.Caption << " " << Case.Name;
    EXPECT_EQ(CaptionFromName("ButtonSystemInfo", false), "SystemInfo");
}

TEST(DButtonCaption, TheRuleAppliesWhenTheWindowIsCreated)
{
    TButtonFixture Fixture("ButtonSystemInfo", "/", {100, 25});
    EXPECT_EQ(Fixture.Button->text(), "/");
    // Polishing a widget in Qt also polishes its children, so this applies the rule to the button
    // without showing the window.
    Fixture.Window.ensurePolished();
    EXPECT_EQ(Fixture.Button->text(), "&System Info");
    // Later captions are the program's own.
    Fixture.Button->setText("Plain");
    // Showing must not run the rule a second time. If it did, "Plain" would come back as "&Plain".
    Fixture.Window.show();
    EXPECT_EQ(Fixture.Button->text(), "Plain");
}

TEST(DButtonShape, SmallButtonsAreRectangularAndPlainOthersRoundAndFaded)
{
    TButtonFixture Small("ButtonSmall", "", {19, 19});
    const QImage SmallShown = Small.Shown();
    EXPECT_TRUE(Small.Button->Small());
    EXPECT_NE(LogicalPixel(SmallShown, 0, 0), Behind); // no corner cut off
    const QRgb Face = LogicalPixel(SmallShown, 3, 3);
    for (int y = 3; y <= 15; ++y)
        for (int x = 3; x <= 15; ++x)
            ASSERT_EQ(LogicalPixel(SmallShown, x, y), Face) << x << "," << y; // a plain bar

    // A small caption may reach over the frames rather than be cut.
    Small.Button->setText("&<<");
    EXPECT_EQ(Small.Button->ShownCaption(), "&<<");

    TButtonFixture Large("ButtonLarge", "", {75, 25});
    const QImage LargeShown = Large.Shown();
    EXPECT_FALSE(Large.Button->Small());
    EXPECT_EQ(LogicalPixel(LargeShown, 0, 0), Behind);
    EXPECT_EQ(LogicalPixel(LargeShown, 74, 24), Behind);
    EXPECT_NE(LogicalPixel(LargeShown, 37, 0), Behind);
    // The fade: lighter at the top left than at the bottom right.
    EXPECT_GT(qGray(LogicalPixel(LargeShown, 8, 4)), qGray(LogicalPixel(LargeShown, 66, 20)));
}

// The frames are drawn at the screen's own pixels: inside the shape, where
// only the button's drawing shows, the inner frame's curve crosses logical
// pixels, and at ratio 2 their device pixels differ. A face drawn at logical
// size and enlarged shows each logical pixel as a square of one colour.
TEST(DButtonShape, TheRoundedCornerIsDrawnAtDevicePixels)
{
    TButtonFixture Large("ButtonLarge", "", {75, 25});
    const QImage Shown = Large.Shown();
    const int Ratio = qRound(Shown.devicePixelRatio());
    ASSERT_EQ(Shown.width(), 75 * Ratio);
    int Split = 0, Inside = 0;
    for (int Y = 1; Y < 7; ++Y)
        for (int X = 1; X < 7; ++X) {
            // Clear of the shape's own edge, a circle of radius 7 about 7, 7.
            if ((X + 0.5 - 7) * (X + 0.5 - 7) + (Y + 0.5 - 7) * (Y + 0.5 - 7) >= 25)
                continue;
            ++Inside;
            const QRgb First = Shown.pixel(X * Ratio, Y * Ratio);
            bool Same = true;
            for (int dy = 0; dy < Ratio; ++dy)
                for (int dx = 0; dx < Ratio; ++dx)
                    Same = Same && Shown.pixel(X * Ratio + dx, Y * Ratio + dy) == First;
            Split += !Same;
        }
    ASSERT_GT(Inside, 10);
    if (Ratio >= 2) {
        EXPECT_GT(Split, 2) << "the corner is enlarged from logical pixels";
    }
}

TEST(DButtonToggle, AutoChangeFlipsDownWithItsCaptionStyle)
{
    TButtonFixture Fixture("ButtonAll", "&Use Answer for All", {130, 25});
    Fixture.Button->SetAutoChange(true);
    Fixture.Window.show();
    // Reads the font anew on each call and gives (underlined, struck out). With auto change on, a
    // button that is up is struck out and one that is down is underlined.
    const auto Style = [&] {
        const QFont Font = Fixture.Button->CaptionFont();
        return std::pair(Font.underline(), Font.strikeOut());
    };
    EXPECT_FALSE(Fixture.Button->Down());
    EXPECT_EQ(Style(), std::pair(false, true));
    QSignalSpy Clicks(Fixture.Button, &QAbstractButton::clicked);
    QTest::mouseClick(Fixture.Button, Qt::LeftButton);
    EXPECT_TRUE(Fixture.Button->Down());
    EXPECT_TRUE(Fixture.Button->Pressed());
    EXPECT_EQ(Style(), std::pair(true, false));
    // The space bar toggles just as the mouse does, so the second click brings the button up again
    // and the spy has counted two.
    QTest::keyClick(Fixture.Button, Qt::Key_Space);
    EXPECT_FALSE(Fixture.Button->Down());
    EXPECT_EQ(Clicks.count(), 2);

    // Without it the caption is plain and Down only shows pressed.
    Fixture.Button->SetAutoChange(false);
    Fixture.Button->SetDown(true);
    EXPECT_TRUE(Fixture.Button->Pressed());
    EXPECT_EQ(Style(), std::pair(false, false));
    // With auto change off a click leaves Down as the program set it. A toggle would have made it
    // false here.
    QTest::mouseClick(Fixture.Button, Qt::LeftButton);
    EXPECT_TRUE(Fixture.Button->Down());
}

TEST(DButtonCaption, ACutCaptionShowsWholeAsTheHint)
{
    TButtonFixture Fixture("ButtonExit", "&Programm beenden und alles vergessen", {100, 25});
    Fixture.Button->setToolTip("Own hint");
    // Called for the painting it forces; the image itself is not used.
    Fixture.Shown();
    EXPECT_TRUE(Fixture.Button->ShownCaption().endsWith(u'…')) << Fixture.Button->ShownCaption().toStdString();
    // The hint is the whole caption without its "&", and it takes the place of the button's own
    // hint while the caption is cut.
    EXPECT_EQ(Fixture.Button->toolTip(), "Programm beenden und alles vergessen");

    Fixture.Button->setText("&Close");
    Fixture.Shown();
    EXPECT_EQ(Fixture.Button->ShownCaption(), "&Close");
    // The hint set at the start was kept aside and returns once the caption fits again.
    EXPECT_EQ(Fixture.Button->toolTip(), "Own hint");
}

TEST(DButtonCaption, KeysAndAccessibilityAreAPushButtons)
{
    TButtonFixture Fixture("ButtonGenerate", "Generate", {89, 25});
    Fixture.Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Fixture.Window));
    QSignalSpy Clicks(Fixture.Button, &QAbstractButton::clicked);
    QTest::keyClick(Fixture.Button, Qt::Key_Space);
    EXPECT_EQ(Clicks.count(), 1);
    // The accelerator the caption rule gave it.
    QApplication::setActiveWindow(&Fixture.Window);
    // Qt delivers a shortcut only to the active window, so Alt+G would be lost if it were sent
    // before activation has finished.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Fixture.Window));
    QTest::keyClick(&Fixture.Window, Qt::Key_G, Qt::AltModifier);
    // Qt's buttons answer a shortcut with animateClick(), which emits clicked from a timer, so the
    // second click has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Clicks.count() == 2; }));
    QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(Fixture.Button);
    ASSERT_NE(Accessible, nullptr);
    EXPECT_EQ(Accessible->role(), QAccessible::PushButton);
    // The text is "&Generate" by now, but the accessible name leaves out the accelerator mark.
    EXPECT_EQ(Accessible->text(QAccessible::Name), "Generate");
}

class DButtonPicture : public testing::Test {
protected:
    // The button looks for its picture under its own name without the prefix, so "ButtonPicture"
    // finds Images/Picture.png. Write the picture before creating the button. A failed ASSERT here
    // leaves just this helper, and the test goes on.
    void WritePicture(const QString& Name, QSize Size)
    {
        QImage Picture(Size, QImage::Format_RGB32);
        Picture.fill(Qt::red);
        // Path() is joined to "Images" without a separator, so it has to end in one.
        ASSERT_TRUE(QDir().mkpath(Folder.Path() + "Images"));
        ASSERT_TRUE(Picture.save(Folder.File("Images/" + Name + ".png")));
    }
    TTestFolder Folder;
    // Must stay below Folder: members are initialised in the order of declaration, and this one
    // reads Folder.Path().
    TFolderAt At{GraphicsFolder, Folder.Path()};
};

TEST_F(DButtonPicture, SitsAtTheLeftWithTheCaptionAfterIt)
{
    WritePicture("Picture", {10, 12});
    TButtonFixture Fixture("ButtonPicture", "&Picture", {120, 25});
    const QImage Shown = Fixture.Shown();
    const QRect Place = Fixture.Button->GlyphRect();
    EXPECT_EQ(Place.left(), 6);
    EXPECT_EQ(Place.size(), QSize(10, 12));
    EXPECT_LE(std::abs(Place.top() - (24 - Place.bottom())), 1); // centred in the height
    EXPECT_EQ(Fixture.Button->CaptionRect().left(), 6 + 10 + 2);
    EXPECT_EQ(LogicalPixel(Shown, Place.center().x(), Place.center().y()), qRgb(255, 0, 0));

    // Without a caption the picture is centred.
    Fixture.Button->setText(QString());
    EXPECT_EQ(Fixture.Button->GlyphRect().center(), Fixture.Button->rect().center());
}

TEST_F(DButtonPicture, ATallPictureIsScaledToTheHeight)
{
    WritePicture("Tall", {40, 60});
    TButtonFixture Fixture("DButtonTall", "Tall", {120, 36});
    // The picture is 60 high and the button 36. It shrinks to 30, six less than the button, and
    // the width follows in proportion from 40 to 20.
    EXPECT_EQ(Fixture.Button->Glyph().size(), QSize(20, 30));
    // No picture of the name: none.
    TButtonFixture Other("ButtonNothing", "Nothing", {120, 36});
    EXPECT_TRUE(Other.Button->Glyph().isNull());
}

// The border colours are used only if both differ from the face and from each other. Otherwise the
// three rings fall back together to the fixed colours of a default TButtonRings, even if just one
// colour was at fault.
TEST(DButtonRings, BorderColoursUnlessTheyCannotBeToldApart)
{
    const TColor Face = RGBColor(240, 240, 240), A = RGBColor(0, 0, 200), I = RGBColor(100, 100, 100);
    const TButtonRings Plain;
    struct TCase {
        TColor Active, Inactive;
        TButtonRings Expected;
    };
    const TCase Cases[] = {
        {A, I, {A, I, MixColors(A, I)}},
        {Face, I, Plain},
        {A, Face, Plain},
        {A, A, Plain},
    };
    for (const TCase& Case : Cases) {
        const TButtonRings Rings = ChooseButtonRings(Face, Case.Active, Case.Inactive);
        EXPECT_EQ(Rings.Default, Case.Expected.Default);
        EXPECT_EQ(Rings.Cancel, Case.Expected.Cancel);
        EXPECT_EQ(Rings.Both, Case.Expected.Both);
    }
    // Pins the fallback to literal colours, since the cases above compare it only with another
    // default object.
    EXPECT_EQ(Plain.Default, RGBColor(0, 255, 0));
    EXPECT_EQ(Plain.Cancel, RGBColor(255, 0, 0));
    EXPECT_EQ(Plain.Both, RGBColor(255, 255, 0));
}

// The two sound events as registered at start, with waves of their own.
class DButtonSound : public testing::Test {
protected:
    DButtonSound()
    {
        Capture.Reset();
        SetEvent("BUp", Up);
        SetEvent("BDown", DownWave);
    }
    // SoundList outlives the test, so each entry is switched off and given its default file again.
    // The next SetEvent expects the event to be off, and the waves written here belong to this
    // test's folder.
    ~DButtonSound() override
    {
        for (TSound& Sound : SoundList) {
            Sound.Enabled = false;
            Sound.Wave.reset();
            Sound.FileName = Sound.DefaultFileName;
        }
    }
    void SetEvent(const char* Name, const std::vector<int16_t>& Samples)
    {
        for (TSound& Sound : SoundList)
            if (Sound.Name == QLatin1String(Name)) {
                EXPECT_FALSE(Sound.Enabled); // off until the user turns it on
                const QString FileName = Folder.File(QLatin1String(Name) + ".wav");
                Wave16(1, Samples).WriteToFile(FileName);
                Sound.FileName = FileName;
                Sound.Enabled = true;
                return;
            }
        // Reached only if no entry has the name, as a match returns from inside the loop.
        ADD_FAILURE() << Name << " is not registered";
    }
    // The frames played since the last call, as left and right peaks.
    std::pair<int, int> Played()
    {
        // Playing is asynchronous, so the samples are complete only after this wait. The Reset
        // below makes the next call see later sounds alone.
        WaitAsyncIdle();
        const std::vector<int16_t> Samples = Capture.PlayedSamples();
        Capture.Reset();
        int Left = 0, Right = 0;
        // Samples alternate left and right. The bound i + 1 leaves out an unpaired last sample,
        // and with nothing played the result is (0, 0).
        for (size_t i = 0; i + 1 < Samples.size(); i += 2) {
            Left = std::max(Left, std::abs(int(Samples[i])));
            Right = std::max(Right, std::abs(int(Samples[i + 1])));
        }
        return {Left, Right};
    }

    const TAlsaCapture& Capture = TAlsaCapture::Instance();
    TTestFolder Folder;
    // Twice as loud as DownWave, so the peak alone tells which of the two events was played.
    const std::vector<int16_t> Up = {20000, 20000, 20000, 20000};
    const std::vector<int16_t> DownWave = {10000, 10000, 10000, 10000};
};

TEST_F(DButtonSound, PressAtTheLeftEdgePlaysUpOnTheLeftAndReleaseDown)
{
    const QRect Area = QGuiApplication::primaryScreen()->availableGeometry();
    TButtonFixture Fixture("ButtonGenerate", "&Generate", {75, 25});
    // The button goes to the left edge of the screen because the sound is placed left or right by
    // where the button is.
    Fixture.Window.move(Area.topLeft());
    Fixture.Button->move(0, 0);
    Fixture.Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Fixture.Window));

    QTest::mousePress(Fixture.Button, Qt::LeftButton);
    const auto [PressLeft, PressRight] = Played();
    EXPECT_GT(PressLeft, 18000); // "BUp", nearly all on the left
    EXPECT_LT(PressRight, 2000);
    QTest::mouseRelease(Fixture.Button, Qt::LeftButton);
    const auto [ReleaseLeft, ReleaseRight] = Played();
    EXPECT_GT(ReleaseLeft, 9000); // "BDown"
    // This upper limit rules out "BUp", whose left peak was above 18000.
    EXPECT_LT(ReleaseLeft, 10001);
    EXPECT_LT(ReleaseRight, 1000);

    // Down set by the program is no press.
    Fixture.Button->SetDown(true);
    Fixture.Shown();
    EXPECT_EQ(Played(), std::pair(0, 0));
}

} // namespace
