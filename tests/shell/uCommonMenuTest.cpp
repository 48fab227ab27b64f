// The common menu: its items in their order, the logging level, the update
// check from the menu, the pictures, the drawing, and the common options'
// effects.

#include "config/uDIniFile.h"
#include "controls/uColor.h"
#include "controls/uDButton.h"
#include "files/uFiles.h"
#include "files/uLog.h"
#include "shell/uCommon.h"
#include "controls/uMenuDraw.h"
#include "shell/uMenus.h"
#include "shell/uSplash.h"
#include "shell/uStartup.h"
#include "sound/fSounds.h"
#include "support/TestSupport.h"

#include "DesktopHome.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A window's menu bar with the three top-level items, each with the items
// given, in a work folder of the test's own.
class CommonMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        // SavedParams holds GlobalOptionCount elements and std::copy checks no bounds, so
        // CommonParams must have no more than that.
        std::copy(std::begin(CommonParams), std::end(CommonParams), SavedParams);
    }
    // CommonMenu is global and outlives the fixture's menu bar. Its two pointers lead to items of
    // that bar, so they are cleared here, before the bar is destroyed.
    void TearDown() override
    {
        std::copy(std::begin(SavedParams), std::end(SavedParams), CommonParams);
        CommonMenu->CheckForUpdate1 = nullptr;
        CommonMenu->LoggingLevel1 = nullptr;
    }

    // The name without its last character is the caption: "File1" gives a menu "File" with the
    // object name "File1", by which BuildCommonMenu finds it. An item "Own" gets the name "Own1"
    // in turn. The bar owns the menu.
    QMenu* TopMenu(const char* Name, const QStringList& Items)
    {
        QMenu* Menu = Bar.addMenu(QString::fromLatin1(Name).chopped(1));
        Menu->setObjectName(QLatin1String(Name));
        for (const QString& Item : Items)
            Menu->addAction(Item)->setObjectName(Item + u'1');
        return Menu;
    }

    // Object names in order, "-" for a separator.
    static QStringList Names(const QWidget* Menu)
    {
        QStringList Result;
        for (const QAction* Item : Menu->actions())
            Result += Item->isSeparator() ? QStringLiteral("-") : Item->objectName();
        return Result;
    }

    TTestFolder Folder;
    QMenuBar Bar;
    // Needs Folder and so has to be declared after it.
    TFolderAt Work{WorkFolder, Folder.Path()};
    TParam SavedParams[GlobalOptionCount];
};

TEST_F(CommonMenuTest, AppendsTheItemsInOrderWithSeparatorsOnlyAfterItemsAlreadyThere)
{
    const QStringList Levels = {"Confirmation21", "Debug21",      "Information21", "Warning21",
                                "Error21",        "FatalError21", "None21"};
    // The second pass gives each menu an item of its own and the work folder a ReadMe/index.html.
    // The first pass has neither, so no separator may lead a menu and the local homepage has to be
    // missing.
    const struct {
        bool Filled;
        bool LocalHomepage;
    } Cases[] = {{false, false}, {true, true}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Filled);
        // Takes the last pass's menus off the bar; otherwise there would be two top-level items of
        // each name.
        Bar.clear();
        if (Case.LocalHomepage) {
            QDir().mkpath(Folder.File(QStringLiteral("ReadMe")));
            Folder.Write(QStringLiteral("ReadMe/index.html"), "<html></html>");
        }
        const QStringList Own = Case.Filled ? QStringList{"Own"} : QStringList{};
        QMenu* File1 = TopMenu("File1", Own);
        QMenu* Options1 = TopMenu("Options1", Own);
        QMenu* Help1 = TopMenu("Help1", Own);

        CommonMenu->BuildCommonMenu(&Bar);

        // An item already there is followed by one separator; an empty menu starts with the common
        // items at once.
        const QStringList Before = Case.Filled ? QStringList{"Own1", "-"} : QStringList{};
        EXPECT_EQ(Names(File1), Before + QStringList{"Exit1"});
        EXPECT_EQ(Names(Options1), Before + QStringList({"GlobalOptions1", "Sounds1", "ViewIniFile1", "Log1"}));
        QStringList Help = Before + QStringList{"WebHomepage1"};
        if (Case.LocalHomepage)
            Help += "LocalHomepage1";
        // The separator before the update check is part of the common items and comes in both
        // passes.
        Help += {"Messages1", "Parameters1", "-", "CheckForUpdate1", "About"};
        EXPECT_EQ(Names(Help1), Help);

        QMenu* Log1 = Options1->findChild<QMenu*>(QStringLiteral("Log1"));
        ASSERT_NE(Log1, nullptr);
        EXPECT_EQ(Log1->title(), "Log");
        EXPECT_EQ(Names(Log1), QStringList({"ViewLogFile1", "ViewAllLogFiles1", "LoggingLevel1"}));
        ASSERT_EQ(CommonMenu->LoggingLevel1.data(), Log1->findChild<QMenu*>(QStringLiteral("LoggingLevel1")));
        EXPECT_EQ(Names(CommonMenu->LoggingLevel1), Levels);
        EXPECT_EQ(CommonMenu->CheckForUpdate1->text(), "Check For Update...");

        const QAction* Exit1 = File1->actions().last();
        EXPECT_EQ(Exit1->text(), "Exit");
        // The shortcut is kept twice, as a 16-bit code in a property and as Qt's key sequence, and
        // the two have to agree.
        EXPECT_EQ(ShortCutName(Exit1->property(ShortCutProperty).value<uint16_t>()), "Alt+F4");
        EXPECT_EQ(Exit1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    }
}

// A pop-up menu with only a Help item: File and Options must not be created for it. The logging
// levels belong under Options, so that pointer has to stay null.
TEST_F(CommonMenuTest, MissingTopLevelItemsGetNothingAndAPopUpMenuServesAsWell)
{
    QMenu PopUp;
    QMenu* Help1 = PopUp.addMenu(QStringLiteral("Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    CommonMenu->BuildCommonMenu(&PopUp);
    EXPECT_EQ(PopUp.actions().size(), 1);
    EXPECT_EQ(Names(Help1).first(), "WebHomepage1");
    EXPECT_EQ(CommonMenu->LoggingLevel1, nullptr);
}

TEST_F(CommonMenuTest, SoundsOpensTheSoundsWindowModally)
{
    QMenu* Options1 = TopMenu("Options1", {});
    CommonMenu->BuildCommonMenu(&Bar);
    QAction* Sounds1 = Options1->findChild<QAction*>(QStringLiteral("Sounds1"));
    ASSERT_NE(Sounds1, nullptr);
    bool Shown = false;
    // Triggering the item returns only when the sounds window has closed, so a queued call looks
    // at the window and presses its Cancel button. The window has to be freed afterwards.
    QTimer::singleShot(0, [&] {
        TfSounds* Window = SoundsForm();
        Shown = Window && Window->isVisible() && Window->isModal();
        if (Window)
            QTest::mouseClick(Window->ButtonCancel, Qt::LeftButton);
    });
    Sounds1->trigger();
    EXPECT_TRUE(Shown);
    EXPECT_EQ(SoundsForm(), nullptr);
}

TEST_F(CommonMenuTest, LoggingLevelItemsFollowAndSetTheLog)
{
    // The log has to be in MainLog before the menu is built, since the checked item is expected to
    // show its level straight away.
    TLog Log(Folder.File(QStringLiteral("Test.log")), mlWarning, true);
    MainLog.store(&Log);
    QMenu* Options1 = TopMenu("Options1", {});
    CommonMenu->BuildCommonMenu(&Bar);
    // The items are indexed by message level below, so their order in the menu has to be that of
    // the level values.
    const QList<QAction*> Items = CommonMenu->LoggingLevel1->actions();
    // Collects every checked item, so a second one left checked would fail the comparisons as
    // well.
    const auto Checked = [&] {
        QStringList Result;
        for (const QAction* Item : Items)
            if (Item->isChecked())
                Result += Item->objectName();
        return Result;
    };
    EXPECT_EQ(Checked(), QStringList{"Warning21"});
    EXPECT_EQ(Items[mlFatalError]->text(), "Fatal Error");
    EXPECT_EQ(Items[mlFatalError]->data().toInt(), int(mlFatalError));

    Items[mlError]->trigger();
    EXPECT_EQ(Log.LoggingLevel(), mlError);
    EXPECT_EQ(Checked(), QStringList{"Error21"});
    // With the level at error a warning is no longer accepted; choosing the debug level lets even
    // debug messages through.
    EXPECT_FALSE(MainLogAccepts(mlWarning));
    Items[mlDebug]->trigger();
    EXPECT_TRUE(MainLogAccepts(mlDebug));
    EXPECT_EQ(Checked(), QStringList{"Debug21"});
    // Log is local to this test, so the global pointer must not keep its address.
    MainLog.store(nullptr);
    Options1->clear();
}

TEST_F(CommonMenuTest, CheckForUpdateIsDisabledWhileItsCheckRuns)
{
    TMessageAnswers Answers(QStringLiteral("&OK"));
    TopMenu("Help1", {});
    CommonMenu->BuildCommonMenu(&Bar);
    // Zero makes the new value stand out. The time is a count of days since 30 December 1899, so
    // 40000 is a day in July 2009 and any present date lies above it.
    LastUpdate = 0;
    QAction* Item = CommonMenu->CheckForUpdate1;
    Item->trigger();
    // Checked before any events are processed: the item has to be disabled by the trigger itself,
    // not by a later step of the check.
    EXPECT_FALSE(Item->isEnabled());
    EXPECT_GT(LastUpdate, 40000.0) << "set to now";
    // The program's web address is not reachable from a test: the check ends
    // with its warning, and the item comes back all the same.
    ASSERT_TRUE(RunUntil([&] { return Item->isEnabled(); }));
    // An assertion and not an expectation, because back() on an empty list is undefined.
    ASSERT_FALSE(Answers.Shown().empty());
    EXPECT_EQ(Answers.Shown().back().Level, mlWarning);
}

// --- pictures ---------------------------------------------------------------------

class MenuPictureTest : public testing::Test {
protected:
    // Columns of Colors.size() colours, one per column band, over the whole picture.
    void WritePicture(const QString& Name, int Size, int ColorCount) const
    {
        QImage Picture(Size, Size, QImage::Format_ARGB32);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                // Counts the pixels row by row and shares them out evenly. At size 4 with 2
                // colours, pixels 0 to 7 get index 0 and 8 to 15 get index 1, so the colours lie
                // in bands of rows. At size 16 with 256 colours every pixel has its own. An index
                // up to 255 still fits a colour channel.
                const int Index = (y * Size + x) * ColorCount / (Size * Size);
                Picture.setPixel(x, y, qRgb(Index, 255 - Index, 128));
            }
        // QImage::save doesn't create folders, so this one has to exist first.
        QDir().mkpath(Folder.File(QStringLiteral("Images")));
        ASSERT_TRUE(Picture.save(Folder.File(QStringLiteral("Images/") + Name), "PNG"));
    }

    TTestFolder Folder;
    TFolderAt Pictures{GraphicsFolder, Folder.Path()};
};

// The name is tried as ViewLogFile, then ViewLog, then View. The pictures are written from the
// shortest name to the longest, so each new one has to win over those found before.
TEST_F(MenuPictureTest, NamesLoseTheirNumberAndThenOneWordAfterAnother)
{
    const auto Found = [](const char* ItemName) {
        return QFileInfo(MenuPictureFileName(QLatin1String(ItemName))).fileName();
    };
    EXPECT_EQ(Found("ViewLogFile1"), "");
    WritePicture(QStringLiteral("View.png"), 4, 2);
    EXPECT_EQ(Found("ViewLogFile1"), "View.png");
    WritePicture(QStringLiteral("ViewLog.png"), 4, 2);
    EXPECT_EQ(Found("ViewLogFile1"), "ViewLog.png");
    WritePicture(QStringLiteral("ViewLogFile.png"), 4, 2);
    EXPECT_EQ(Found("ViewLogFile1"), "ViewLogFile.png");

    // From "Log_2" both the number and the underscore before it have to go.
    WritePicture(QStringLiteral("Log.png"), 4, 2);
    EXPECT_EQ(Found("Log_2"), "Log.png");
    EXPECT_EQ(Found("Log"), "Log.png");
    EXPECT_EQ(Found("About"), "") << "no capital is left to cut before";
    // View.png exists by now. "ExitView" still finds nothing, because cutting its last word leaves
    // "Exit" and not "View".
    EXPECT_EQ(Found("ExitView"), "") << "only the end is cut";
    EXPECT_EQ(Found(""), "");
}

TEST_F(MenuPictureTest, FewColoursAreTintedAndEveryPictureIsScaled)
{
    // The first picture has 256 colours and already the menu's size, so it has to come back
    // unchanged. The second has four colours and twice the size, so it is both tinted and scaled.
    WritePicture(QStringLiteral("Many.png"), 16, 256);
    WritePicture(QStringLiteral("Few.png"), 32, 4);
    const QImage Many(Folder.File(QStringLiteral("Images/Many.png")));

    const QImage Kept = MenuPicture(Folder.File(QStringLiteral("Images/Many.png")), 1);
    EXPECT_EQ(Kept.size(), QSize(16, 16));
    // Both are brought to one format without alpha, so that only the colours are compared.
    EXPECT_EQ(Kept.convertToFormat(QImage::Format_RGB32), Many.convertToFormat(QImage::Format_RGB32));

    const QImage Tinted = MenuPicture(Folder.File(QStringLiteral("Images/Few.png")), 1);
    ASSERT_EQ(Tinted.size(), QSize(16, 16));
    // Light at the top left, dark at the bottom right, over the same colour.
    const QImage Plain = QImage(Folder.File(QStringLiteral("Images/Few.png"))).scaled(16, 16);
    EXPECT_GT(qGray(Tinted.pixel(0, 0)), qGray(Plain.pixel(0, 0)));
    EXPECT_LT(qGray(Tinted.pixel(15, 15)), qGray(Plain.pixel(15, 15)));

    // At scale 2 the picture has 32 pixels a side and a device pixel ratio of 2, so it still takes
    // up 16 by 16 in the menu.
    const QImage Sharp = MenuPicture(Folder.File(QStringLiteral("Images/Few.png")), 2);
    EXPECT_EQ(Sharp.size(), QSize(32, 32)) << "device pixels";
    EXPECT_EQ(Sharp.devicePixelRatio(), 2);

    Folder.Write(QStringLiteral("Images/Broken.png"), "not a picture");
    EXPECT_TRUE(MenuPicture(Folder.File(QStringLiteral("Images/Broken.png")), 1).isNull());
}

TEST_F(MenuPictureTest, PreparedItemsGetTheirPicturesWhenShownButNotTheBarsOwnItems)
{
    // There is a picture for the File menu too, so its missing icon below comes from the rule for
    // the bar's own items and not from a missing file.
    WritePicture(QStringLiteral("View.png"), 16, 256);
    WritePicture(QStringLiteral("File.png"), 16, 256);
    QMenuBar Bar;
    QMenu* File1 = Bar.addMenu(QStringLiteral("File"));
    File1->setObjectName(QStringLiteral("File1"));
    QAction* View = File1->addAction(QStringLiteral("View"));
    // The picture is looked up by object name: "ViewLogFile1" leads to View.png once its number
    // and last two words are cut.
    View->setObjectName(QStringLiteral("ViewLogFile1"));
    QAction* Other = File1->addAction(QStringLiteral("Other"));
    Other->setObjectName(QStringLiteral("Other1"));
    PrepareMenuItems(&Bar);
    EXPECT_TRUE(View->icon().isNull()) << "read when the menu is first shown";
    // Sent by hand, so the pictures are read without a menu opening on the screen.
    emit File1->aboutToShow();
    EXPECT_FALSE(View->icon().isNull());
    EXPECT_TRUE(Other->icon().isNull());
    EXPECT_TRUE(File1->menuAction()->icon().isNull());
    EXPECT_NE(File1->style(), Bar.style()) << "the drop-down menu is drawn by the framework";
}

TEST(ToolButtonsTest, MirrorLeafCommandsWithPicturesAndCloseEachGroupWithABevel)
{
    QPixmap Picture(16, 16);
    Picture.fill(Qt::red);
    QMenuBar Bar;
    QWidget Panel;
    // Adds a command whose caption is its name without the last character. The empty function
    // matters: a command counts as having a handler once something is connected to its triggered
    // signal.
    const auto Add = [&](QMenu* Menu, const char* Name, bool Handler, bool WithPicture) {
        QAction* Item = Menu->addAction(QString::fromLatin1(Name).chopped(1));
        Item->setObjectName(QLatin1String(Name));
        if (WithPicture)
            Item->setIcon(QIcon(Picture));
        if (Handler)
            QObject::connect(Item, &QAction::triggered, [] {});
        return Item;
    };
    QMenu* File1 = Bar.addMenu(QStringLiteral("File"));
    File1->setObjectName(QStringLiteral("File1"));
    QAction* Save = Add(File1, "Save1", true, true);
    SetMenuShortCut(Save, scCtrl | 'S');
    Add(File1, "Print1", false, true);     // nothing happens when chosen
    Add(File1, "Plain1", true, false);     // no picture
    Add(File1, "Exit1", true, true);       // never a button
    Add(File1, "ViewLogFile1", true, true); // the "View" commands neither
    Add(File1, "Hidden1", true, true)->setVisible(false);
    // Has a picture and a handler but lies in a submenu, and neither it nor the submenu may get a
    // button.
    File1->addMenu(QStringLiteral("Sub"))->addAction(Picture, QStringLiteral("Deep"), [] {});
    QMenu* Edit1 = Bar.addMenu(QStringLiteral("Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    QMenu* Help1 = Bar.addMenu(QStringLiteral("Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    // Meets every condition for a button, yet gets none from the bar, because Help is left out
    // there.
    Add(Help1, "Index1", true, true);

    CreateToolButtons(&Bar, &Panel);

    QStringList Names;
    // Direct children only, so that nothing inside a button is counted.
    for (const QWidget* Control : Panel.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        Names += Control->objectName();
    EXPECT_EQ(Names, QStringList({"Save1I", "File1Bevel"})) << "Edit1 added nothing, so no bevel";
    auto* Button = Panel.findChild<QPushButton*>(QStringLiteral("Save1I"));
    ASSERT_NE(Button, nullptr);
    EXPECT_EQ(Button->size(), QSize(22, 22));
    EXPECT_TRUE(Button->text().isEmpty());
    EXPECT_EQ(Button->toolTip(), "Save (Ctrl+S)");
    // The bevel stands right after the group's single button, which is 22 wide.
    EXPECT_EQ(Panel.findChild<QWidget*>(QStringLiteral("File1Bevel"))->x(), 22);
    // The button has to trigger the menu's own command, and just once for each click.
    QSignalSpy Chosen(Save, &QAction::triggered);
    Button->click();
    EXPECT_EQ(Chosen.size(), 1);

    // A pop-up menu gives its own items, Help's among them.
    QWidget HelpPanel;
    CreateToolButtons(Help1, &HelpPanel);
    EXPECT_NE(HelpPanel.findChild<QPushButton*>(QStringLiteral("Index1I")), nullptr);
}

// --- drawing ------------------------------------------------------------------------

class MenuDrawingTest : public testing::Test {
protected:
    // A fixed grey of 160 for the menu and black for its text let the tests work out the expected
    // colours, whatever palette the desktop has. The old palette and options are kept first.
    MenuDrawingTest()
    {
        std::copy(std::begin(CommonParams), std::end(CommonParams), SavedParams);
        SavedPalette = QApplication::palette();
        QPalette Palette = SavedPalette;
        Palette.setColor(QPalette::Window, QColor(160, 160, 160));
        Palette.setColor(QPalette::WindowText, Qt::black);
        QApplication::setPalette(Palette);
    }
    // Options and palette belong to the whole process. Putting them back in the destructor also
    // covers a test that ends early at an assertion.
    ~MenuDrawingTest() override
    {
        std::copy(std::begin(SavedParams), std::end(SavedParams), CommonParams);
        QApplication::setPalette(SavedPalette);
    }

    // Prepares the items before the menu shows, so that it is drawn by the framework. popup()
    // returns at once, unlike exec(), and grab() paints the menu into a picture in device pixels.
    // The check is an EXPECT because ASSERT can't be used in a function that returns a value.
    QImage Shown(QMenu& Menu)
    {
        PrepareMenuItems(&Menu);
        Menu.popup(QPoint(0, 0));
        EXPECT_TRUE(RunUntil([&] { return Menu.isVisible(); }));
        const QImage Image = Menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
        Menu.hide();
        return Image;
    }

    TParam SavedParams[GlobalOptionCount];
    QPalette SavedPalette;
};

TEST_F(MenuDrawingTest, OneGradientRunsFromTopToBottomAcrossTheDropDownMenu)
{
    CommonParams[goWindowBackgroundTexture].Num = 1;
    QMenu Menu;
    for (const char* Caption : {"a", "b", "c", "d", "e"})
        Menu.addAction(QLatin1String(Caption));
    const QImage Image = Shown(Menu);
    // A column of the empty picture column.
    const int X = 10;
    const QRect First = Menu.actionGeometry(Menu.actions().first());
    const QRect Last = Menu.actionGeometry(Menu.actions().last());
    // Above any grey, so the first row always passes.
    int Previous = 256;
    for (int y = First.top(); y <= Last.bottom(); ++y) {
        const int Grey = qGray(LogicalPixel(Image, X, y));
        EXPECT_LE(Grey, Previous + 2) << "no step back up at y = " << y; // dithering may wobble by one
        // Keeps the darkest row so far. Comparing with the row just before would let the grey
        // creep back up in small steps.
        Previous = std::min(Previous, Grey);
    }
    const int Top = qGray(LogicalPixel(Image, X, First.top())), Bottom = qGray(LogicalPixel(Image, X, Last.bottom()));
    // The menu's grey 160 from 1.25 to 0.75 times, halved by the mean with the
    // horizontal ramp.
    // Of the menu's grey 160, the horizontal ramp runs from 1.25 to 0.75 times
    // across an item, the vertical one down the whole menu; each pixel is
    // their mean.
    const double Across = 1.25 - 0.5 * (X - First.left()) / (First.width() - 1);
    // At the item's left edge Across is 1.25, which would give 200 at the top and 160 at the
    // bottom. X lies a few pixels to the right, so both values are slightly lower.
    EXPECT_NEAR(Top, 160 * (Across + 1.25) / 2, 3);
    EXPECT_NEAR(Bottom, 160 * (Across + 0.75) / 2, 3);
}

TEST_F(MenuDrawingTest, TextHasItsShadowOnePixelRightAndBelow)
{
    // Without the texture the background is one plain colour, so text and shadow pixels can be
    // told from it by an exact comparison.
    CommonParams[goWindowBackgroundTexture].Num = 0;
    QMenu Menu;
    QFont Font = Menu.font();
    // Smoothed edges would give blended pixels that match neither the text's colour nor the
    // shadow's.
    Font.setStyleStrategy(QFont::NoAntialias);
    Menu.setFont(Font);
    Menu.addAction(QStringLiteral("HIL"));
    const QImage Image = Shown(Menu);
    const QRect Item = Menu.actionGeometry(Menu.actions().first());
    const QRgb Text = qRgb(0, 0, 0);
    // The weights add up to 65536, so they stand for 3/16 and 13/16.
    const TColor ShadowColor = MixColorsWeighted(clBlack, RGBColor(160, 160, 160), 12288, 53248);
    const QRgb Shadow = qRgb(RedOf(ShadowColor), GreenOf(ShadowColor), BlueOf(ShadowColor));
    // One logical pixel away, in device pixels.
    const int R = qRound(Image.devicePixelRatio());
    int TextPixels = 0, ShadowPixels = 0;
    // Stops one logical pixel short of the item's last row and column, so the pixel looked up at x
    // + R, y + R still lies inside the item. The first 20 pixels on the left are skipped.
    for (int y = Item.top() * R; y < Item.bottom() * R; ++y)
        for (int x = (Item.left() + 20) * R; x < Item.right() * R; ++x) {
            const QRgb Pixel = Image.pixel(x, y);
            if (Pixel == Text) {
                ++TextPixels;
                // The shadow lies under the text, so the place right and below a text pixel shows
                // either more text or the shadow, never the background.
                const QRgb Below = Image.pixel(x + R, y + R);
                EXPECT_TRUE(Below == Text || Below == Shadow) << x << ", " << y;
            } else if (Pixel == Shadow) {
                ++ShadowPixels;
                // The reverse: no shadow pixel without the text pixel that casts it.
                EXPECT_EQ(Image.pixel(x - R, y - R), Text) << x << ", " << y;
            }
        }
    // Makes sure that the loop found something to check; a menu drawn without text or shadow would
    // otherwise pass.
    EXPECT_GT(TextPixels, 10);
    EXPECT_GT(ShadowPixels, 5);
    EXPECT_GE(Image.pixelColor(Item.left() + 5, Item.top()).red(), 155) << "plain menu colour without texture";
}

// --- the common options -------------------------------------------------------------

class CommonOptionsTest : public testing::Test {
protected:
    // The splash option shows its preview.
    void TearDown() override { FreeSplash(); }

    // Still there while TearDown runs. Its destructor puts CommonParams back, so the tests may
    // change the options freely.
    TDesktopHome Home;
};

TEST_F(CommonOptionsTest, DesktopOptionsCreateAndDeleteTheirFilesAtOnce)
{
    // The file names are asked for here, after Home has redirected the environment, so that they
    // lead into the test's folder.
    const struct {
        TGlobalOption Option;
        QString FileName;
    } Cases[] = {
        {goStartMenuIcon, ShortcutFileName(skStartMenu)},
        {goDesktopIcon, ShortcutFileName(skDesktop)},
        {goQuickLaunchIcon, ShortcutFileName(skQuickLaunch)},
        {goRunAfterStartUp, StartupEntryFileName()},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(qPrintable(CommonOptions[Case.Option].Name));
        // Ends the test before anything is created or deleted if a file would lie outside the
        // test's home.
        ASSERT_TRUE(Case.FileName.startsWith(Home.Path()));
        // CommonOptionChanged gets only the option's number and goes by the value in CommonParams,
        // so the value has to be set first.
        CommonParams[Case.Option].Num = 1;
        CommonOptionChanged(Case.Option);
        EXPECT_TRUE(QFileInfo(Case.FileName).isFile());
        CommonParams[Case.Option].Num = 0;
        CommonOptionChanged(Case.Option);
        EXPECT_FALSE(QFileInfo::exists(Case.FileName));
    }
}

TEST_F(CommonOptionsTest, OtherOptionsLeaveTheDesktopAlone)
{
    for (const TGlobalOption Option : {goShowSplashScreenWhenApplicationStarts, goWindowBackgroundTexture,
                                       goWindowBackgroundColor, goAutomaticallyCheckForUpdate,
                                       goCheckForUpdateDaysPeriod})
        CommonOptionChanged(Option);
    // Folders are listed as well as files, so not even an empty data or config folder may have
    // been made.
    EXPECT_TRUE(QDir(Home.Path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(CommonOptionsTest, SettingsReadOlderKeysAndKeepTheStatesTheDesktopHas)
{
    TTestFolder Folder;
    TDIniFile* SavedIni = MainIni;
    const double SavedLastUpdate = LastUpdate;
    MainIni = new TDIniFile(Folder.File("Common.ini"));
    // The older place of this option is the "Options" section; the current one is "Global
    // Options".
    MainIni->WriteString("Options", "AutomaticallyCheckForUpdate", "0");
    MainIni->WriteString("Options", "LastUpdate", "2024-03-05 06:07:08");
    CommonMenu->RWCommon(false);
    EXPECT_EQ(CommonParams[goAutomaticallyCheckForUpdate].Num, 0) << "the older key gives the default";
    // 5 March 2024 is day 45356, and 06:07:08 is 22028 of a day's 86400 seconds, or about 0.25495.
    // The tolerance is just under a tenth of a second.
    EXPECT_NEAR(LastUpdate, 45356.254953, 1e-6);

    // The menu entry that a first run makes, and the states written as found.
    ASSERT_TRUE(ProgramShortcut(skStartMenu, saCreate));
    // Has to come after the shortcut is created and before the save: it takes the options' states
    // from the files that exist, and the save then writes them.
    ReadDesktopStates();
    CommonMenu->RWCommon(true);
    // Saving moves the option: the older key goes and its value appears in the new section.
    // LastUpdate stays where it was.
    EXPECT_FALSE(MainIni->ValueExists("Options", "AutomaticallyCheckForUpdate"));
    EXPECT_EQ(MainIni->ReadString("Global Options", "AutomaticallyCheckForUpdate", ""), "0");
    // An entry that was found is written as -1, one that is missing as 0.
    EXPECT_EQ(MainIni->ReadString("Global Options", "StartMenuIcon", ""), "-1");
    EXPECT_EQ(MainIni->ReadString("Global Options", "DesktopIcon", ""), "0");
    EXPECT_EQ(MainIni->ReadString("Global Options", "QuickLaunchIcon", ""), "0");
    EXPECT_EQ(MainIni->ReadString("Global Options", "RunAfterStartUp", ""), "0");
    EXPECT_EQ(MainIni->ReadString("Options", "LastUpdate", ""), "2024-03-05 06:07:08");

    // A value of its own wins over the older key.
    MainIni->WriteString("Options", "AutomaticallyCheckForUpdate", "0");
    MainIni->WriteString("Global Options", "AutomaticallyCheckForUpdate", "1");
    CommonMenu->RWCommon(false);
    EXPECT_EQ(CommonParams[goAutomaticallyCheckForUpdate].Num, 1);

    delete MainIni;
    MainIni = SavedIni;
    LastUpdate = SavedLastUpdate;
    // RWCommon has changed the common state, so it is taken down and set up anew once MainIni is
    // the former one again.
    FreeCommon();
    InitCommon();
}

// The extension button of a menu bar too narrow for its items shows chevrons
// drawn in the text colour, in the desktop's own style.
TEST(ApplicationStyle, MenuBarExtensionsShowDrawnChevrons)
{
    InstallApplicationStyle();
    const auto* Style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(Style, nullptr);
    // Installing a second time must keep the same object and not wrap one proxy style in another.
    InstallApplicationStyle();
    EXPECT_EQ(QApplication::style(), Style);
    // The proxy only adds to the style beneath it, which has to be a real style with a name.
    EXPECT_FALSE(Style->baseStyle()->name().isEmpty());
    for (const QStyle::StandardPixmap Which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QImage Picture = Style->standardIcon(Which).pixmap(16, 16).toImage();
        // The picture comes in device pixels, so on a screen with ratio 2 it is 32 by 32.
        ASSERT_EQ(Picture.size(), QSize(16, 16) * Picture.devicePixelRatio());
        // The corner has to be transparent, so that the menu bar shows around the chevrons.
        EXPECT_EQ(qAlpha(Picture.pixel(0, 0)), 0);
        int Strokes = 0;
        for (int Y = 0; Y < Picture.height(); ++Y)
            for (int X = 0; X < Picture.width(); ++X)
                Strokes += qAlpha(Picture.pixel(X, Y)) > 128;
        EXPECT_GT(Strokes, 10) << Which;
    }
}

} // namespace
