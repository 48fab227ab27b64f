// The sounds window driven through its list, its pop-up menu and its
// buttons, as FormSounds shows it.

#include "sound/fSounds.h"

#include "config/uDIniFile.h"
#include "controls/uDButton.h"
#include "controls/uDView.h"
#include "files/uFiles.h"
#include "platform/uAsyncSound.h"
#include "sound/uSounds.h"

#include "support/AlsaCapture.h"
#include "support/SoundTestSupport.h"
#include "support/TestSupport.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The rows double as indices into SoundList, because the list shows the events in the order in
// which the constructor passes them to AddSounds.
enum TRow { rowBDown, rowBUp };
enum TColumn { colEvent, colEnabled, colFileName, colLength };

const QString Section = QStringLiteral("Sounds");

// The button events with their files in the work folder: BDown plays 100 ms,
// BUp 200 ms.
class SoundsWindow : public testing::Test {
protected:
    // The wave files are written before the events are added, and the capture is emptied last, so
    // each test starts with files that exist and with nothing played. Lengths follow from 22050
    // samples a second: 2205 samples make 100 ms.
    SoundsWindow()
    {
        QDir().mkpath(Folder.File(QStringLiteral("Sounds")));
        Wave16(1, std::vector<int16_t>(2205, 1000)).WriteToFile(SoundFile(QStringLiteral("BDown")));
        Wave16(1, std::vector<int16_t>(4410, -1000)).WriteToFile(SoundFile(QStringLiteral("BUp")));
        // Clears the events registered at start, so that BDown and BUp become entries 0 and 1, as
        // TRow expects.
        FreeSounds();
        AddSounds({QStringLiteral("BDown"), QStringLiteral("BUp")}, 1);
        MainIni = new TDIniFile(Folder.File(QStringLiteral("Tarvin.ini")));
        Capture.Reset();
    }
    // FreeSounds may still write settings through MainIni, so it comes before the delete. The
    // global pointer is then set to null, which keeps the next test from finding a deleted file
    // object.
    ~SoundsWindow() override
    {
        FreeSounds();
        SoundListChanged = false;
        delete MainIni;
        MainIni = nullptr;
    }

    QString SoundFile(const QString& Name) const { return Folder.File(QStringLiteral("Sounds/") + Name + QStringLiteral(".wav")); }

    // Runs Steps on the window inside FormSounds' modal loop. Steps end by
    // closing it; a window left open is cancelled so that the test goes on.
    static void Drive(const std::function<void(TfSounds&)>& Steps)
    {
        bool Ran = false;
        // Queued before FormSounds is called, the timer fires only once the modal loop runs. The
        // lambda may hold references to Ran and Steps, since both outlive that loop.
        QTimer::singleShot(0, [&] {
            // Steps may destroy the window, as FreeSounds does in the last test. The QPointer then
            // turns null and the check after Steps does not touch a deleted window.
            const QPointer<TfSounds> Window = SoundsForm();
            ASSERT_NE(Window, nullptr);
            Ran = true;
            Steps(*Window);
            if (Window && Window->isVisible()) {
                ADD_FAILURE() << "the steps left the window open";
                Window->EndModal(false);
            }
        });
        FormSounds();
        // An ASSERT inside the lambda leaves only the lambda, and a window that never ran its loop
        // would skip it entirely. Ran makes both cases fail here.
        EXPECT_TRUE(Ran);
        EXPECT_EQ(SoundsForm(), nullptr);
    }

    static QPoint RowPoint(const TfSounds& Window, int Row) { return Window.DViewSounds->CellRect(0, Row).center(); }
    static void ClickRow(TfSounds& Window, int Row, Qt::KeyboardModifiers Mods = {})
    {
        QTest::mouseClick(Window.DViewSounds, Qt::LeftButton, Mods, RowPoint(Window, Row));
    }
    // Right-clicks the row, as the user opens the menu.
    static QMenu* OpenPopup(TfSounds& Window, int Row)
    {
        // QTest's mouse calls on a widget send the press and the release but no context menu
        // event, so that one is sent by hand. It needs the global position as well as the one in
        // the view.
        TDView* View = Window.DViewSounds;
        const QPoint At = RowPoint(Window, Row);
        QTest::mousePress(View, Qt::RightButton, {}, At);
        QTest::mouseRelease(View, Qt::RightButton, {}, At);
        QContextMenuEvent Event(QContextMenuEvent::Mouse, At, View->mapToGlobal(At));
        QApplication::sendEvent(View, &Event);
        QMenu* Menu = Window.PopupMenuSounds;
        // The menu is waited for with RunUntil, which lets events run, so a menu that opens only
        // after the event returns is found too.
        EXPECT_TRUE(RunUntil([Menu] { return Menu->isVisible(); }));
        return Menu;
    }
    // Needs the menu to be open already, through OpenPopup. It clicks the middle of the item
    // instead of triggering the action, so a disabled item or a menu that stays open fails the
    // test.
    static void Choose(TfSounds& Window, TSoundCommand Command)
    {
        QMenu* Menu = Window.PopupMenuSounds;
        QAction* Item = Window.MenuItem(Command);
        ASSERT_TRUE(Menu->isVisible());
        ASSERT_TRUE(Item->isEnabled());
        QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Item).center());
        EXPECT_FALSE(Menu->isVisible());
    }
    static void Popup(TfSounds& Window, int Row, TSoundCommand Command)
    {
        OpenPopup(Window, Row);
        Choose(Window, Command);
    }
    static QString Cell(TfSounds& Window, int Column, int Row) { return Window.DViewSounds->CellText(Column, Row); }
    static bool StruckOut(TfSounds& Window, int Column, int Row)
    {
        return Window.DViewSounds->CellFont(Column, Row).strikeOut();
    }

    TTestFolder Folder;
    // Work is initialised from Folder.Path(), so it has to be declared after Folder; it is also
    // destroyed before it.
    TFolderAt Work{WorkFolder, Folder.Path()};
    const TAlsaCapture& Capture = TAlsaCapture::Instance();
};

TEST_F(SoundsWindow, EnablingAnEventAndOkWritesItsKeysAndMakesItPlay)
{
    Drive([](TfSounds& Window) {
        EXPECT_EQ(Window.windowTitle(), "Sounds");
        EXPECT_EQ(Cell(Window, colEnabled, rowBDown), "No");
        EXPECT_TRUE(StruckOut(Window, colEvent, rowBDown));
        Popup(Window, rowBDown, scEnable);
        EXPECT_EQ(Cell(Window, colEnabled, rowBDown), "Yes");
        EXPECT_FALSE(StruckOut(Window, colEvent, rowBDown));
        // The cell says Yes while SoundList still says false: the window edits values of its own
        // and hands them over on OK.
        EXPECT_FALSE(SoundList[rowBDown].Enabled); // not before OK
        QTest::mouseClick(Window.ButtonOK, Qt::LeftButton);
    });
    EXPECT_TRUE(SoundList[rowBDown].Enabled);
    // OK writes the keys of both events, also those of BUp, which was not touched. Each ReadBool
    // gets the opposite of the expected value as its default, so a missing key fails instead of
    // passing by chance.
    EXPECT_EQ(MainIni->ReadString(Section, QStringLiteral("BDown"), QString()), "Sounds/BDown.wav");
    EXPECT_TRUE(MainIni->ReadBool(Section, QStringLiteral("BDown Enabled"), false));
    EXPECT_EQ(MainIni->ReadString(Section, QStringLiteral("BUp"), QString()), "Sounds/BUp.wav");
    EXPECT_FALSE(MainIni->ReadBool(Section, QStringLiteral("BUp Enabled"), true));

    Capture.Reset();
    // Position 1 of width 2 is the middle, so both channels sound. The output is stereo, which
    // gives two samples for each of the 2205 in the file; the play is asynchronous and must end
    // before they are counted.
    PlaySoundEvent(rowBDown, 1, 2);
    WaitAsyncIdle();
    EXPECT_EQ(Capture.PlayedSamples().size(), 2u * 2205);
}

TEST_F(SoundsWindow, PopupActsOnEverySelectedRowAndCancelChangesNothing)
{
    Drive([](TfSounds& Window) {
        // A plain click selects the first row and a Ctrl click adds the second. The right click on
        // a row already selected must keep both, or the command would reach only one of them.
        ClickRow(Window, rowBDown);
        ClickRow(Window, rowBUp, Qt::ControlModifier);
        Popup(Window, rowBUp, scEnable);
        EXPECT_EQ(Cell(Window, colEnabled, rowBDown), "Yes");
        EXPECT_EQ(Cell(Window, colEnabled, rowBUp), "Yes");
        // The menu shows the current row's state.
        OpenPopup(Window, rowBUp);
        EXPECT_TRUE(Window.MenuItem(scEnable)->isChecked());
        EXPECT_FALSE(Window.MenuItem(scDisable)->isChecked());
        // Uses the menu opened above for the check marks, so it calls Choose alone and not Popup.
        Choose(Window, scSetBeep);
        for (const int Row : {rowBDown, rowBUp}) {
            EXPECT_EQ(Cell(Window, colFileName, Row), "");
            EXPECT_EQ(Cell(Window, colLength, Row), "0.000");
        }
        QTest::mouseClick(Window.ButtonCancel, Qt::LeftButton);
    });
    for (const TSound& Sound : SoundList) {
        EXPECT_FALSE(Sound.Enabled);
        EXPECT_EQ(Sound.FileName, Sound.DefaultFileName);
    }
    // With the flag still false, FreeSounds writes no keys for the single events, which the two
    // checks after it confirm.
    EXPECT_FALSE(SoundListChanged);
    FreeSounds(); // the last write of the settings
    EXPECT_FALSE(MainIni->ValueExists(Section, QStringLiteral("BDown")));
    EXPECT_FALSE(MainIni->ValueExists(Section, QStringLiteral("BUp Enabled")));
}

TEST_F(SoundsWindow, SetBeepPreviewsTheDefaultBeepAndKeepsAnEmptyName)
{
    Drive([this](TfSounds& Window) {
        Popup(Window, rowBUp, scSetBeep);
        EXPECT_EQ(Cell(Window, colFileName, rowBUp), "");
        EXPECT_EQ(Cell(Window, colLength, rowBUp), "0.000");
        EXPECT_EQ(Cell(Window, colFileName, rowBDown), "Sounds/BDown.wav");
        // Emptied right before the preview, so that whatever is captured next comes from the
        // preview. Its length depends on the desktop's sound, so only its presence is checked.
        Capture.Reset();
        Popup(Window, rowBUp, scPreview);
        EXPECT_TRUE(RunUntil([this] { return !Capture.Played().isEmpty(); }));
        // Return closes the window as OK does, so the empty name reaches SoundList and the
        // settings.
        QTest::keyClick(&Window, Qt::Key_Return);
    });
    EXPECT_EQ(SoundList[rowBUp].FileName, "");
    EXPECT_TRUE(MainIni->ValueExists(Section, QStringLiteral("BUp")));
    // The default "none" tells an empty value from a missing key: the empty name must be stored as
    // such.
    EXPECT_EQ(MainIni->ReadString(Section, QStringLiteral("BUp"), QStringLiteral("none")), "");
}

TEST_F(SoundsWindow, DeletedFileIsStruckOutWithoutLength)
{
    // Removed after the constructor registered the event, so the event keeps its name but has no
    // file behind it when the window opens.
    ASSERT_TRUE(QFile::remove(SoundFile(QStringLiteral("BUp"))));
    Drive([](TfSounds& Window) {
        EXPECT_EQ(Cell(Window, colFileName, rowBUp), "Sounds/BUp.wav");
        EXPECT_TRUE(StruckOut(Window, colFileName, rowBUp));
        EXPECT_EQ(Cell(Window, colLength, rowBUp), "0.000");
        EXPECT_FALSE(StruckOut(Window, colFileName, rowBDown));
        EXPECT_EQ(Cell(Window, colLength, rowBDown), "0.100");
        // Only the file name is struck out for a missing file; the length cell beside it keeps its
        // plain font.
        EXPECT_FALSE(StruckOut(Window, colLength, rowBUp));
        QTest::keyClick(&Window, Qt::Key_Escape);
    });
}

TEST_F(SoundsWindow, SelectGivesTheChosenFileAndItsWaveToTheEvent)
{
    const QString Other = SoundFile(QStringLiteral("Other"));
    // 1103 samples at 22050 Hz last 50.02 ms, shown as 0.050, a length neither of the other files
    // has.
    Wave16(1, std::vector<int16_t>(1103, 5)).WriteToFile(Other);
    QString StartFolder;
    // Answers the file dialog once it lists the file, choosing it as a click
    // would: the dialog reads its folder in the background and then chooses
    // the current file, which would undo an earlier selectFile.
    QTimer Answer;
    QObject::connect(&Answer, &QTimer::timeout, [&] {
        auto* Dialog = ShownWindow<QFileDialog>();
        auto* Files = Dialog ? Dialog->findChild<QAbstractItemView*>(QStringLiteral("listView")) : nullptr;
        // A tick that comes before the dialog or its list exists does nothing, and the timer tries
        // again 10 ms later.
        if (!Files)
            return;
        const QModelIndexList Listed = Files->model()->match(Files->model()->index(0, 0, Files->rootIndex()),
                                                             Qt::DisplayRole, QStringLiteral("Other.wav"), 1,
                                                             Qt::MatchExactly);
        if (Listed.isEmpty())
            return;
        // Stopped before the dialog is accepted, so that no later tick answers it a second time.
        Answer.stop();
        StartFolder = Dialog->directory().absolutePath() + u'/';
        Files->setCurrentIndex(Listed.front());
        // QFileDialog declares accept as protected, while it is public in QDialog. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(Dialog)->accept();
    });
    Drive([&](TfSounds& Window) {
        // Started before the command, because the file dialog runs inside Popup and is answered
        // from its event loop.
        Answer.start(10);
        Popup(Window, rowBUp, scSelect);
        EXPECT_EQ(Cell(Window, colFileName, rowBUp), "Sounds/Other.wav");
        EXPECT_EQ(Cell(Window, colLength, rowBUp), "0.050");
        QTest::mouseClick(Window.ButtonOK, Qt::LeftButton);
    });
    // The dialog opens in the folder of the event's present file.
    EXPECT_EQ(StartFolder, Folder.File(QStringLiteral("Sounds/")));
    EXPECT_EQ(SoundList[rowBUp].FileName, "Sounds/Other.wav");
    ASSERT_NE(SoundList[rowBUp].Wave, nullptr);
    EXPECT_EQ(SoundList[rowBUp].Wave->SampleCount(), 1103u);
}

TEST_F(SoundsWindow, SettingsReadAgainRefillTheListAndTheEventsGoingCloseIt)
{
    Drive([](TfSounds& Window) {
        // BUp now names BDown's file, so its length must change from 0.200 to 0.100; a list that
        // was not refilled would show the old one. RWOptions(false) reads the settings, where true
        // writes them.
        MainIni->LoadFromText(QStringLiteral("[Sounds]\nBUp Enabled=1\nBUp=Sounds/BDown.wav\n"));
        RWOptions(false);
        EXPECT_EQ(Cell(Window, colEnabled, rowBUp), "Yes");
        EXPECT_EQ(Cell(Window, colLength, rowBUp), "0.100");
        // As the program ends with the window open.
        FreeSounds();
    });
}

} // namespace
