/*
 * Checks the splash screen from its picture to its closing. The first part calls the size, fade
 * and file name rules directly, the second draws the texts on a plain picture and looks for
 * changed pixels, and the third drives the real window. There a logo is written to a test folder,
 * ShowSplash opens the window, RunTo moves a test clock along with the idle timer, and EndSplash
 * ends it. The window waits in stWait, fades in stClosing and is then gone, so SplashForm has to
 * be asked again after each step.
 */
#include "controls/uDTimer.h"
#include "files/uFiles.h"
#include "shell/uCommon.h"
#include "shell/uMenus.h"
#include "shell/uSplash.h"

#include "support/TestSupport.h"

#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// GoogleTest finds this through argument-dependent lookup, so it must stand in the global
// namespace, where QSize lives. Inside the unnamed namespace below it would not be found for
// printing.
void PrintTo(const QSize& Size, std::ostream* Out) { *Out << Size.width() << " x " << Size.height(); }

namespace {

// ---- fitting, fading and the logo's name

TEST(SplashPicture, FitsHalfTheWorkArea)
{
    // The limit is half the work area, here 960 x 520.
    const QSize FullHD = QSize(1920, 1040) / 2;
    const struct {
        // Sizes change by factors of two alone, so 1600 x 1200 goes over 800 x 600 to 400 x 300.
        // The strip of 3000 x 100 is halved twice to 750 x 25. Halving 1 x 5000 brings the width
        // to 0, and such a picture gives an invalid QSize, the same as an empty one.
        QSize Limit, Logo, Expected;
    } Cases[] = {
        {FullHD, {1600, 1200}, {400, 300}}, // 800 × 600 is still taller than 520
        {FullHD, {120, 90}, {480, 360}},    // 240 × 180 is still lower than 192
        {FullHD, {150, 100}, {300, 200}},
        {FullHD, {400, 300}, {400, 300}},
        {FullHD, {3000, 100}, {750, 25}}, // a wide strip is never wider than the limit
        {{200, 150}, {190, 100}, {190, 100}}, // doubled to 380 × 200, which is then too large
        {FullHD, {1, 5000}, {}},              // nothing left of it
        {FullHD, {0, 0}, {}},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(FitSplashSize(Case.Logo, Case.Limit), Case.Expected)
            << testing::PrintToString(Case.Logo) << " within " << testing::PrintToString(Case.Limit);
    // The generated picture is at most 512 x 384 here, even where 960 x 520 leaves more room. A
    // limit of 400 x 300 is too small for it, so it is halved to 256 x 192.
    EXPECT_EQ(GeneratedSplashSize(FullHD), QSize(512, 384));
    EXPECT_EQ(GeneratedSplashSize(QSize(1024, 768) / 2), QSize(512, 384));
    EXPECT_EQ(GeneratedSplashSize(QSize(800, 600) / 2), QSize(256, 192));
}

TEST(SplashPicture, FadeGoesFrom240To0In1500Ms)
{
    // The value is 240 x (1500 - Ms) / 1500, rounded to the nearest: 760 ms gives 118.4 and so
    // 118, 40 ms gives 233.6 and so 234. Past 1500 ms it stays at 0 and does not go negative.
    const struct {
        uint32_t Ms;
        int Alpha;
    } Cases[] = {{0, 240}, {40, 234}, {750, 120}, {760, 118}, {1000, 80}, {1480, 3}, {1497, 0}, {1500, 0}, {9000, 0}};
    for (const auto& Case : Cases)
        EXPECT_EQ(SplashFadeAlpha(Case.Ms), Case.Alpha) << Case.Ms << " ms";
}

TEST(SplashPicture, LogoIsTheFirstExtensionFound)
{
    TTestFolder Folder;
    const TFolderAt Graphics(GraphicsFolder, Folder.Path());
    // No logo is an ordinary case and gives an empty name.
    EXPECT_EQ(SplashLogoFile(), "");
    Folder.Write(QStringLiteral("Logo.bmp"), "x");
    Folder.Write(QStringLiteral("logo.png"), "x"); // names are case-sensitive
    EXPECT_EQ(SplashLogoFile(), Folder.File("Logo.bmp"));
    Folder.Write(QStringLiteral("Logo.png"), "x");
    Folder.Write(QStringLiteral("Logo.tif"), "x");
    // The .tif file wins although it was written last, so the order of the extensions decides and
    // not the age of the files.
    EXPECT_EQ(SplashLogoFile(), Folder.File("Logo.tif"));
}

// Drawn by scripts/make-graphics.py.
TEST(SplashPicture, TheShippedLogoIsShownAsDrawnFromA1024x768ScreenOn)
{
    const QImage Logo(SourcePath(QStringLiteral("assets/Graphics/Logo.png")));
    ASSERT_FALSE(Logo.isNull());
    EXPECT_FALSE(Logo.hasAlphaChannel());
    // The limits are 512 x 384 and 960 x 520: the logo must be neither halved for the first nor
    // doubled for the second.
    EXPECT_EQ(FitSplashSize(Logo.size(), QSize(1024, 768) / 2), Logo.size());
    EXPECT_EQ(FitSplashSize(Logo.size(), QSize(1920, 1040) / 2), Logo.size());
}

// ---- the text layer and the frame

// The smallest rectangle within Area holding every pixel that is not Base.
QRect ChangedArea(const TDBitmap& Picture, TColor Base, const QRect& Area)
{
    // Uniting a null rectangle with another gives the other one, so the first changed pixel starts
    // the area. If nothing changed, the result stays empty.
    QRect Changed;
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if (Picture.Pixel(X, Y) != Base)
                Changed |= QRect(X, Y, 1, 1);
    return Changed;
}

TEST(SplashPicture, TextsLieOverThePictureInsideItsFrame)
{
    const TColor Base = RGBColor(40, 80, 120);
    const int W = 400, H = 300;
    TDBitmap Picture;
    Picture.SetSize(W, H, Base);
    DrawSplashTexts(Picture, {QStringLiteral("Tarvin 1.0"), QStringLiteral("17.01.2011"), QStringLiteral("Someone")});

    // Seven lines of frame at half strength: white above, black below.
    EXPECT_EQ(Picture.Pixel(W / 2, 0), RGBColor(147, 167, 187));
    // Row 6 is the last of the seven. White at half strength over the base is (40 + 255) / 2 = 147
    // for red, 167 for green and 187 for blue; black halves the base to 20, 40, 60.
    EXPECT_EQ(Picture.Pixel(W / 2, 6), RGBColor(147, 167, 187));
    EXPECT_EQ(Picture.Pixel(W / 2, H - 1), RGBColor(20, 40, 60));
    EXPECT_EQ(Picture.Pixel(W / 2, 7), Base);
    // Between the texts the layer's silver lets the picture through unchanged.
    const QRect Inside(7, 7, W - 14, H - 14);
    // Rows 120 to 219 lie between the title and the bottom line of texts.
    const QRect Middle(7, 120, W - 14, 100);
    EXPECT_TRUE(ChangedArea(Picture, Base, Middle).isEmpty());

    // The title at the top, centred, raised: lighter and darker than the picture.
    const QRect Title = ChangedArea(Picture, Base, QRect(7, 7, W - 14, 110));
    ASSERT_FALSE(Title.isEmpty());
    EXPECT_GE(Title.top(), 14);
    EXPECT_LE(Title.top(), 30);
    // QRect counts its right column as inside, so left and right of a centred area add up to W -
    // 1, such as 50 + 349 = 399. The tolerance of 4 allows the centre to be off by 2 pixels.
    EXPECT_NEAR(Title.left() + Title.right(), W - 1, 4) << "centred";
    bool Lighter = false, Darker = false;
    for (int Y = Title.top(); Y <= Title.bottom(); ++Y)
        for (int X = Title.left(); X <= Title.right(); ++X) {
            // The base has a red of 40, so values above 150 and below 25 can come just from the
            // raised letters' light and dark sides; the frame lies outside the searched area.
            const int Red = RedOf(Picture.Pixel(X, Y));
            Lighter = Lighter || Red > 150;
            Darker = Darker || Red < 25;
        }
    EXPECT_TRUE(Lighter && Darker);

    // The date 9 pixels from the left and 9 above the bottom, the author
    // 10 from the right, on the same line.
    const QRect Bottom = ChangedArea(Picture, Base, QRect(7, 220, W - 14, H - 7 - 220));
    ASSERT_FALSE(Bottom.isEmpty());
    // Ranges are used since a glyph need not fill its cell up to the edge.
    EXPECT_GE(Bottom.left(), 9);
    EXPECT_LE(Bottom.left(), 12);
    EXPECT_GE(Bottom.right(), W - 16);
    EXPECT_LE(Bottom.right(), W - 10);
    EXPECT_LE(Bottom.bottom(), H - 9);
    // Each half is searched on its own, because the combined area would hide a difference in
    // height between the two texts.
    const QRect Date = ChangedArea(Picture, Base, QRect(7, 220, W / 2 - 7, H - 7 - 220));
    const QRect Author = ChangedArea(Picture, Base, QRect(W / 2, 220, W / 2 - 7, H - 7 - 220));
    EXPECT_LE(std::abs(Date.bottom() - Author.bottom()), 4) << "one line";

    // Without an author the right side stays empty.
    TDBitmap Plain;
    Plain.SetSize(W, H, Base);
    DrawSplashTexts(Plain, {QStringLiteral("Tarvin 1.0"), QStringLiteral("17.01.2011"), QString()});
    EXPECT_TRUE(ChangedArea(Plain, Base, QRect(W / 2, 220, W / 2 - 7, H - 7 - 220)).isEmpty());
    // This shows that the other texts were drawn, so the empty right side does not come from
    // drawing nothing at all.
    EXPECT_FALSE(ChangedArea(Plain, Base, Inside).isEmpty());
}

// ---- the window

class SplashWindowTest : public testing::Test {
protected:
    // Graphics is built from Folder's path, so Folder must stay declared before it: members are
    // initialized in the order of declaration.
    SplashWindowTest() : Graphics(GraphicsFolder, Folder.Path()) {}
    // The body runs before the members are destroyed, so the window is gone while the clock and
    // the folders still exist.
    ~SplashWindowTest() override { FreeSplash(); }

    // Null once the window has closed, so tests check it before they use it.
    static TfSplash* Splash() { return SplashForm(); }

    // Puts a picture of one colour in the graphics folder as the logo.
    void WriteLogo(const QSize& Size, QColor Color = QColor(20, 60, 140)) const
    {
        QImage Logo(Size, QImage::Format_RGB32);
        Logo.fill(Color);
        // A failed assertion leaves just this helper; the calling test goes on.
        ASSERT_TRUE(Logo.save(Folder.File("Logo.png")));
    }

    // Moves the clock to Ms after the window appeared, with an idle pass for
    // the timers at every 40 ms on the way, the window timer's own rhythm.
    void RunTo(int64_t Ms)
    {
        // From 500 ms the next stop is (500 / 40 + 1) * 40 = 520, then 560 and so on. A target off
        // this grid is reached without an idle pass, and one that is not ahead of Shown does
        // nothing.
        while (Shown < Ms) {
            const int64_t Next = std::min(Ms, (Shown / 40 + 1) * 40);
            Clock.Advance(Next - Shown);
            Shown = Next;
            // The timer is asked for again at each stop and may be null.
            if (Shown % 40 == 0 && IdleTimer())
                IdleTimer()->IdlePass();
        }
    }

    TTestClock Clock;
    TTestFolder Folder;
    TFolderAt Graphics;
    // Milliseconds since the window appeared, kept in step with Clock by RunTo. A test that
    // advances Clock itself must set this too.
    int64_t Shown = 0;
};

TEST_F(SplashWindowTest, ShowsTheLogoCentredAndTheBusyCursor)
{
    WriteLogo({300, 200});
    ShowSplash(true);
    ASSERT_NE(Splash(), nullptr);
    EXPECT_TRUE(Splash()->isVisible());
    EXPECT_EQ(Splash()->size(), QSize(300, 200));
    // Width counts logical pixels and DeviceWidth real ones: at a ratio of 1.5 the 300 become 450.
    EXPECT_EQ(Splash()->BackBitmap().Width(), 300);
    // Composed at the screen's device pixels, not enlarged afterwards.
    EXPECT_EQ(Splash()->BackBitmap().Ratio(), Splash()->devicePixelRatio());
    EXPECT_EQ(Splash()->BackBitmap().DeviceWidth(), qRound(300 * Splash()->devicePixelRatio()));
    EXPECT_EQ(Splash()->geometry().center(), Splash()->screen()->availableGeometry().center());
    EXPECT_EQ(Splash()->AlphaBlendValue(), 240);
    EXPECT_EQ(Splash()->State(), stWait);
    EXPECT_TRUE(Splash()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(Splash()->windowFlags() & Qt::FramelessWindowHint);
    // The pointer is null when no override is set, so this must hold before the shape is read.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(Splash()->cursor().shape(), Qt::WaitCursor);
    // The logo's colour in the middle, between the texts.
    EXPECT_EQ(Splash()->BackBitmap().Pixel(150, 130), RGBColor(20, 60, 140));

    // The window has not had its two seconds, so it stays open, but the busy cursor goes at once.
    EndSplash(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Splash()->cursor().shape(), Qt::ArrowCursor);
}

// The first device pixel of Area (in device pixels) that is not Expected.
std::optional<QPoint> FirstOther(const TDBitmap& Picture, const QRect& Area, TColor Expected)
{
    // Goes row by row, so the pixel found is the topmost one. An empty area has its bottom above
    // its top and gives nothing.
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X)
            if (Picture.DevicePixel(X, Y) != Expected)
                return QPoint(X, Y);
    return std::nullopt;
}

TEST_F(SplashWindowTest, TextsKeepClearOfTheLogoAndInsideTheFrameAtEverySize)
{
    // A plain sky with the emblem where the shipped logo has it; the size
    // rule halves the picture for smaller work areas.
    const TColor Sky = RGBColor(40, 80, 120), Emblem = RGBColor(230, 200, 60);
    QImage Logo(480, 320, QImage::Format_RGB32);
    Logo.fill(QColor(40, 80, 120));
    // Centred across the logo: 168 + 144 / 2 = 240, half of 480.
    const QRect EmblemAt(168, 124, 144, 112);
    // The painter is a temporary and ends with this statement, before the image is saved.
    QPainter(&Logo).fillRect(EmblemAt, QColor(230, 200, 60));
    ASSERT_TRUE(Logo.save(Folder.File("Logo.png")));
    const TSplashTexts Texts{QStringLiteral("Tarvin 1.0.47.32"), QStringLiteral("17 Jan 2011"), QStringLiteral("Someone")};

    // Half of each is the limit, so 480 x 320 stays as it is in 800 x 600, becomes 240 x 160 in
    // 400 x 300 and 120 x 80 in 200 x 150.
    for (const QSize WorkArea : {QSize(1600, 1200), QSize(800, 600), QSize(400, 300)}) {
        SCOPED_TRACE(QStringLiteral("work area %1 x %2").arg(WorkArea.width()).arg(WorkArea.height()).toStdString());
        // Made directly and not through ShowSplash, so that the work area can be chosen freely.
        TfSplash Window;
        Window.ShowPicture(Folder.File("Logo.png"), QRect(QPoint(0, 0), WorkArea), Texts);
        const TDBitmap& Picture = Window.BackBitmap();
        ASSERT_EQ(QSize(Picture.Width(), Picture.Height()), FitSplashSize(Logo.size(), WorkArea / 2));
        const int DW = Picture.DeviceWidth(), DH = Picture.DeviceHeight();
        // The frame is 7 logical pixels wide, while the checks below count device pixels.
        const int Frame = Picture.ToDevice(7);
        // Scaling blends the emblem's edge with the sky.
        const int Rim = 2;
        // The emblem scaled like the picture: at 240 x 160 device pixels it lies at 84, 62 and
        // measures 72 x 56.
        const QRect Mark(EmblemAt.x() * DW / 480, EmblemAt.y() * DH / 320, EmblemAt.width() * DW / 480,
                         EmblemAt.height() * DH / 320);
        // The emblem's rows with the rim added, from frame to frame; no text may enter them.
        const QRect Band(Frame, Mark.top() - Rim, DW - 2 * Frame, Mark.height() + 2 * Rim);
        // The sky areas stop just outside the rim: with the emblem at 84 the left one ends at 84 -
        // 2 - 1 = 81. The frame is light at the top and left and dark at the bottom and right; its
        // corners, where the sides meet, are left out.
        const struct {
            const char* Name;
            QRect Area;
            TColor Expected;
        } Untouched[] = {
            {"emblem", Mark.adjusted(Rim, Rim, -Rim, -Rim), Emblem},
            {"left of the emblem", Band.adjusted(0, 0, Mark.left() - Rim - Band.right() - 1, 0), Sky},
            {"right of the emblem", Band.adjusted(Mark.right() + Rim + 1 - Band.left(), 0, 0, 0), Sky},
            {"top frame", QRect(Frame, 0, DW - 2 * Frame, Frame), MixColors(Sky, clWhite)},
            {"bottom frame", QRect(Frame, DH - Frame, DW - 2 * Frame, Frame), MixColors(Sky, clBlack)},
            {"left frame", QRect(0, Frame, Frame, DH - 2 * Frame), MixColors(Sky, clWhite)},
            {"right frame", QRect(DW - Frame, Frame, Frame, DH - 2 * Frame), MixColors(Sky, clBlack)},
        };
        for (const auto& Part : Untouched) {
            const std::optional<QPoint> At = FirstOther(Picture, Part.Area, Part.Expected);
            // The message is put together just when the check fails, and then At holds a pixel, so
            // reading it here is valid.
            EXPECT_FALSE(At) << "text over the " << Part.Name << " at device pixel " << At->x() << ", " << At->y();
        }
        // The texts are all there: the title above the emblem, the date and
        // the author below it.
        const int Above = Band.top() - Frame, Below = DH - Frame - Band.bottom() - 1;
        EXPECT_TRUE(FirstOther(Picture, QRect(Frame, Frame, DW - 2 * Frame, Above), Sky)) << "title";
        EXPECT_TRUE(FirstOther(Picture, QRect(Frame, Band.bottom() + 1, DW / 2 - Frame, Below), Sky)) << "date";
        EXPECT_TRUE(FirstOther(Picture, QRect(DW / 2, Band.bottom() + 1, DW / 2 - Frame, Below), Sky)) << "author";
    }
}

TEST_F(SplashWindowTest, WithoutAReadableLogoTheSizeIsTheGeneratedOnes)
{
    const QSize Size = GeneratedSplashSize(QGuiApplication::primaryScreen()->availableGeometry().size() / 2);
    ShowSplash(false);
    EXPECT_EQ(Splash()->size(), Size);
    // Kept for the comparison below, since this window is closed before the next one opens.
    const TColor Generated = Splash()->BackBitmap().Pixel(128, 130);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EndSplash(true);

    // An unreadable logo leaves the texts on the window's colour, unreported.
    TMessageAnswers Answers;
    Folder.Write(QStringLiteral("Logo.png"), "not a picture");
    ShowSplash(false);
    EXPECT_EQ(Splash()->size(), Size);
    // A missing logo gives the generated picture, whereas a file that cannot be read gives the
    // plain window colour at the same size.
    EXPECT_EQ(Splash()->BackBitmap().Pixel(128, 130), ColorToRGB(Splash()->Color()));
    EXPECT_NE(Generated, ColorToRGB(Splash()->Color()));
    EXPECT_TRUE(Answers.Shown().empty());
}

TEST_F(SplashWindowTest, StaysTwoSecondsAndFadesInOneAndAHalf)
{
    ShowSplash(true);
    RunTo(500);
    // This does not cut the two seconds short: the window is still waiting at 1960 ms.
    EndSplash(false); // start-up over early
    // The fade counts from 2000 ms, so 2760 ms is 760 ms into it and gives 118. The times must
    // rise, because RunTo goes forward only.
    const struct {
        int64_t Ms;
        TSplashState State;
        int Alpha;
    } Steps[] = {{1960, stWait, 240},    {2000, stClosing, 240}, {2040, stClosing, 234}, {2760, stClosing, 118},
                 {3000, stClosing, 80}, {3480, stClosing, 3}};
    for (const auto& Step : Steps) {
        RunTo(Step.Ms);
        ASSERT_NE(Splash(), nullptr) << Step.Ms << " ms";
        EXPECT_EQ(Splash()->State(), Step.State) << Step.Ms << " ms";
        EXPECT_EQ(Splash()->AlphaBlendValue(), Step.Alpha) << Step.Ms << " ms";
    }
    // A QPointer turns null if the window is deleted, so the last check holds for a deleted window
    // as well as a hidden one.
    const QPointer<TfSplash> Window = Splash();
    RunTo(3520);
    EXPECT_EQ(Splash(), nullptr);
    EXPECT_FALSE(Window && Window->isVisible());
}

TEST_F(SplashWindowTest, AStartUpLongerThanTwoSecondsFadesAtOnce)
{
    ShowSplash(true);
    // The timer does not run while start-up holds the event loop.
    Clock.Advance(3000);
    Shown = 3000;
    // The two seconds are already over, so the fade starts in this call without waiting for an
    // idle pass, and it counts from here: 1480 ms later the window is still there, 1520 ms later
    // it is gone.
    EndSplash(false);
    EXPECT_EQ(Splash()->State(), stClosing);
    RunTo(3000 + 1480);
    ASSERT_NE(Splash(), nullptr);
    RunTo(3000 + 1520);
    EXPECT_EQ(Splash(), nullptr);
}

TEST_F(SplashWindowTest, EndingAtOnceClosesWithoutFading)
{
    ShowSplash(true);
    const QPointer<TfSplash> Window = Splash();
    EndSplash(true);
    EXPECT_EQ(Splash(), nullptr);
    // The window is already out of SplashForm's reach but must still exist here, hidden and with
    // its picture released.
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Window->BackBitmap().Empty());
    EndSplash(true); // none left: nothing happens
}

TEST_F(SplashWindowTest, MovesOf16PixelsOrMoreStartTheFade)
{
    // The straight distance counts, in any direction: 11, 11 is about 15.6 pixels and stays, -12,
    // -12 is about 17 and starts the fade.
    const struct {
        QPoint Move;
        bool Fades;
    } Cases[] = {{{10, 0}, false}, {{0, -15}, false}, {{11, 11}, false}, {{16, 0}, true}, {{-12, -12}, true}};
    for (const auto& Case : Cases) {
        ShowSplash(false);
        const QPoint First(100, 80);
        // The first move just sets the point from which the distance is measured.
        QTest::mouseMove(Splash(), First);
        EXPECT_EQ(Splash()->State(), stWait);
        QTest::mouseMove(Splash(), First + Case.Move);
        EXPECT_EQ(Splash()->State(), Case.Fades ? stClosing : stWait) << Case.Move.x() << ", " << Case.Move.y();
        // Closes the window so that the next case starts with a new one and a new first point.
        EndSplash(true);
    }
}

TEST_F(SplashWindowTest, AClickStartsTheFadeAndASecondDoesNotRestartIt)
{
    ShowSplash(false);
    RunTo(600);
    QTest::mouseClick(Splash(), Qt::LeftButton);
    EXPECT_EQ(Splash()->State(), stClosing);
    RunTo(1000);
    // If this click restarted the fade at 1000 ms, the window would last until 2500 ms; it has to
    // be gone at 2120.
    QTest::mouseClick(Splash(), Qt::LeftButton);
    RunTo(600 + 1480);
    ASSERT_NE(Splash(), nullptr);
    RunTo(600 + 1520);
    EXPECT_EQ(Splash(), nullptr);
}

TEST_F(SplashWindowTest, AltF4WhileWaitingStartsTheFadeInstead)
{
    ShowSplash(false);
    // What the window manager makes of Alt+F4: a request to close.
    EXPECT_FALSE(Splash()->close());
    ASSERT_NE(Splash(), nullptr);
    EXPECT_TRUE(Splash()->isVisible());
    EXPECT_EQ(Splash()->State(), stClosing);
    // While fading, a request closes it.
    EXPECT_TRUE(Splash()->close());
    EXPECT_EQ(Splash(), nullptr);
}

TEST_F(SplashWindowTest, SwitchingTheOptionShowsAPreviewAndSwitchingItOffClosesIt)
{
    TParam& Option = CommonParams[goShowSplashScreenWhenApplicationStarts];
    const TValueAt<TParam> Kept(Option);
    // CommonOptionChanged acts on the new value, so Num has to be set before the call.
    Option.Num = 1;
    CommonOptionChanged(goShowSplashScreenWhenApplicationStarts);
    ASSERT_NE(Splash(), nullptr);
    EXPECT_TRUE(Splash()->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the screen's cursor stays";
    Option.Num = 0;
    CommonOptionChanged(goShowSplashScreenWhenApplicationStarts);
    EXPECT_EQ(Splash(), nullptr);
}

} // namespace
