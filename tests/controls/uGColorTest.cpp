// The colour window, modal and live, driven through its controls.

#include "controls/uGColor.h"

#include "config/uDIniFile.h"
#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "values/uOutputFormat.h"

#include "support/InputWindowTestSupport.h"
#include "support/OutputFormatSettings.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QMenu>
#include <QTest>

#include <ios>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ReduceColor, ShowsWhatADisplayOfThatDepthShows)
{
    // Colours here carry red in the lowest byte, blue in the third and flags in the fourth, so
    // 0x400000 is a dark blue.
    struct TCase {
        TColor Color;
        int Depth;
        TColor Expected;
    };
    // Depth 15 leaves five bits to a channel: 0x7F becomes step 15 of 31, which spreads back to
    // 0x7B. Depth 18 leaves six: step 31 of 63 gives 0x7D. Depth 24 drops the top byte, while 32
    // keeps the number whole. At depth 1 a red of 200 alone is still dark; green has to join it to
    // give white.
    const TCase Cases[] = {
        {0x7F7F7F, 4, 0x808080},
        {0x400000, 4, 0x800000},   // halfway between two: the later one
        {0x7F7F7F, 15, 0x7B7B7B},
        {0x7F7F7F, 18, 0x7D7D7D},
        {0x12345678, 24, 0x345678},
        {0x12345678, 32, 0x12345678},
        {RGBColor(200, 0, 0), 1, clBlack}, // dark
        {RGBColor(200, 220, 0), 1, clWhite},
    };
    for (const TCase& Case : Cases)
        EXPECT_EQ(ReduceColor(Case.Color, Case.Depth), Case.Expected) << std::hex << Case.Color << " " << std::dec
                                                                      << Case.Depth;
}

TEST(BasicColor, HuesHalvedHuesGreysAndFourMore)
{
    // Four steps lead from red to green, so neighbouring hues lie 30 degrees apart. Adding 12 to
    // an index gives the same hue at half strength: 0 is 255 red, 12 is 128 red.
    const std::pair<int, TColor> Cases[] = {
        {0, RGBColor(255, 0, 0)}, {4, RGBColor(0, 255, 0)},  {12, RGBColor(128, 0, 0)}, {16, RGBColor(0, 128, 0)},
        {24, clBlack},            {25, RGBColor(64, 64, 64)}, {31, clWhite},            {35, 0xA4A0A0},
    };
    for (const auto& [Index, Expected] : Cases)
        EXPECT_EQ(BasicColor(Index), Expected) << Index;
}

class ColorWindow : public testing::Test {
protected:
    // The window is shared through GColorForm(), so it is freed after each test to keep one test's
    // state out of the next. This body runs before the members are destroyed, so Format is still
    // in force while the window goes.
    ~ColorWindow() override { FreeGColor(); }
    static TfGColor& Window() { return *GColorForm(); }
    static QString Text(int Part) { return Window().Edits[size_t(Part)]->text(); }
    // Selecting everything first makes the keys replace the old text. The keys arrive one at a
    // time, so the window also reacts to the partial texts: "300" passes through "3" and "30".
    static void Type(QLineEdit* Edit, const QString& Text)
    {
        Edit->selectAll();
        QTest::keyClicks(Edit, Text);
    }
    TScopedNumberFormat Format{PlainSettings()};
};

TEST_F(ColorWindow, OpensWithASystemColourAndChoosesNone)
{
    // clBtnFace is a system colour number and not an RGB value, so it is resolved here to compare
    // its channels with the edits.
    const TColor Face = ColorToRGB(clBtnFace);
    TColor Color = clBtnFace;
    // The steps are handed over before GetColor is called, because the modal call returns only
    // once the window is closed. Each such block therefore has to end by clicking OK or Cancel.
    WhenShown([&] {
        TfGColor& Form = Window();
        // The title passed below is "&Background"; the ampersand does not reach the window title.
        EXPECT_EQ(Form.windowTitle(), "Background");
        EXPECT_EQ(Form.PanelCurrent->text(), "clBtnFace");
        EXPECT_EQ(Form.PanelPrevious->text(), "clBtnFace");
        EXPECT_EQ(Form.PanelDefaultColor->text(), "clWhite");
        EXPECT_EQ(Text(cpRed), QString::number(RedOf(Face)));
        EXPECT_EQ(Text(cpGreen), QString::number(GreenOf(Face)));
        EXPECT_EQ(Text(cpBlue), QString::number(BlueOf(Face)));
        // EditRGBA shows the colour number itself, so a system colour stays recognisable there
        // while the channel edits show what it resolves to.
        EXPECT_EQ(Form.EditRGBA->text(), QString::number(clBtnFace));

        // "None" ends the second column of system colours.
        ASSERT_EQ(Form.SystemColorColumns[0]->actions().size(), 13);
        QAction* None = Form.SystemColorColumns[1]->actions().last();
        EXPECT_EQ(None->data().toInt(), -1);
        None->trigger();
        EXPECT_EQ(Form.NowColor(), clNone);
        EXPECT_EQ(Form.PanelCurrent->text(), "clNone");
        Form.ButtonOk->click();
    });
    // OK makes GetColor return true and write the choice back into Color.
    ASSERT_TRUE(GetColor("&Background", Color, clWhite));
    EXPECT_EQ(Color, clNone);
}

TEST_F(ColorWindow, HexadecimalDisplayAndTypedNumbers)
{
    TColor Color = RGBColor(255, 0, 0);
    WhenShown([&] {
        TfGColor& Form = Window();
        // Index 1 switches the edits to hexadecimal with a "$" in front. Pure red reads $FF as a
        // whole number too, since red is the lowest byte.
        Form.ComboBoxNF->setCurrentIndex(1);
        EXPECT_EQ(Text(cpRed), "$FF");
        EXPECT_EQ(Text(cpHue), "$0");
        EXPECT_EQ(Form.EditRGBA->text(), "$FF");

        Type(Form.Edits[cpRed], "$80");
        EXPECT_EQ(RedOf(Form.NowRGB()), 128);
        EXPECT_EQ(Text(cpRed), "$80") << "the edit typed in is not rewritten";
        EXPECT_EQ(Form.EditRGBA->text(), "$80");
        EXPECT_TRUE(Form.Edits[cpRed]->toolTip().isEmpty());

        // Text that cannot be read keeps the value and says why in the hint.
        Type(Form.Edits[cpGreen], "zz9");
        // Red keeps the 128 typed before and green stays 0, so the unreadable text has changed
        // nothing.
        EXPECT_EQ(Form.NowRGB(), RGBColor(128, 0, 0));
        EXPECT_FALSE(Form.Edits[cpGreen]->toolTip().isEmpty());
        // Out of range: clamped.
        Form.ComboBoxNF->setCurrentIndex(0);
        Type(Form.Edits[cpLightness], "300");
        EXPECT_EQ(Form.NowHLS().L, 255);
        // Full lightness is white whatever the hue and saturation were.
        EXPECT_EQ(Form.NowRGB(), clWhite);
        Type(Form.Edits[cpHue], "-1");
        EXPECT_EQ(Form.NowHLS().H, GreyHue);
        Form.ButtonCancel->click();
    });
    // Cancel returns false and leaves the caller's variable as it was, despite the edits made in
    // between.
    EXPECT_FALSE(GetColor("Color", Color, clBlack));
    EXPECT_EQ(Color, RGBColor(255, 0, 0));
}

TEST_F(ColorWindow, EqualBasicColourIsFramed)
{
    TColor Color = clBlack;
    WhenShown([&] {
        TfGColor& Form = Window();
        EXPECT_TRUE(Form.ShapeBorder->isVisible()); // black is basic colour 24
        QTest::mouseClick(Form.PanelColor[31], Qt::LeftButton);
        EXPECT_EQ(Form.NowColor(), clWhite);
        EXPECT_TRUE(Form.ShapeBorder->isVisible());
        // The frame stands two pixels outside the panel on each side, which also proves that it
        // moved from panel 24 to panel 31.
        EXPECT_EQ(Form.ShapeBorder->geometry(), Form.PanelColor[31]->geometry().adjusted(-2, -2, 2, 2));
        // Only an exact match is framed: one step less red than white is enough to hide the frame.
        Type(Form.Edits[cpRed], "254");
        EXPECT_FALSE(Form.ShapeBorder->isVisible());
        Form.ButtonOk->click();
    });
    ASSERT_TRUE(GetColor("Color", Color, clBlack));
    EXPECT_EQ(Color, RGBColor(254, 255, 255));
}

TEST_F(ColorWindow, SlidersSetTheirPart)
{
    TColor Color = RGBColor(0, 0, 255);
    WhenShown([&] {
        TfGColor& Form = Window();
        struct TCase {
            TColorPart Part;
            int X;
            const char* Expected;
        };
        // The cases build on each other, starting from blue. A channel strip has one pixel per
        // value. The hue strip has 306 pixels for a circle of 1530 units, five to a pixel, so
        // pixel 102 gives 510, a third of the way round. The last case leaves black for the drag
        // below.
        const TCase Cases[] = {
            {cpRed, 128, "128"},
            {cpRed, 255, "255"},
            {cpHue, 102, "510"}, // green, on 306 pixels
            {cpLightness, 0, "0"},
        };
        for (const TCase& Case : Cases) {
            QWidget* Image = Form.Images[Case.Part];
            QTest::mousePress(Image, Qt::LeftButton, {}, QPoint(Case.X, 8));
            QTest::mouseRelease(Image, Qt::LeftButton, {}, QPoint(Case.X, 8));
            EXPECT_EQ(Text(Case.Part), Case.Expected) << Case.Part << " " << Case.X;
        }
        // Dragging beyond the end gives the end.
        QTest::mousePress(Form.Images[cpBlue], Qt::LeftButton, {}, QPoint(10, 8));
        // In a Qt move event the button that caused it is NoButton, and the held one goes into the
        // buttons argument. Without the left button there, this would be a plain hover and not a
        // drag.
        QMouseEvent Drag(QEvent::MouseMove, QPointF(400, 8), Form.Images[cpBlue]->mapToGlobal(QPointF(400, 8)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form.Images[cpBlue], &Drag);
        EXPECT_EQ(Text(cpBlue), "255");
        // The colour is now pure blue. Its lightness is the mean of the largest and smallest
        // channel, (255 + 0) / 2, rounded down to 127.
        EXPECT_EQ(Text(cpLightness), "127");
        Form.ButtonCancel->click();
    });
    GetColor("Color", Color, clBlack);
}

TEST_F(ColorWindow, LiveApplyAndCancelRestoresOnce)
{
    // With a callback GetColor returns while the window is still open, so Applied has to outlive
    // the window's use of the lambda that refers to it.
    std::vector<TColor> Applied;
    TColor Color = RGBColor(10, 20, 30);
    ASSERT_TRUE(GetColor("Grate Color", Color, clWhite, [&](TColor Value) { Applied.push_back(Value); }));
    TfGColor& Form = Window();
    ASSERT_TRUE(Form.isVisible());
    EXPECT_EQ(Applied, std::vector<TColor>({RGBColor(10, 20, 30)})); // applied once on opening
    EXPECT_TRUE(Form.windowFlags() & Qt::WindowStaysOnTopHint);
    QTest::mouseClick(Form.PanelColor[0], Qt::LeftButton);
    Form.PanelDefaultColor->click();
    EXPECT_EQ(Applied.back(), clWhite);
    // Emptied so that the comparison below sees only what Cancel itself applies: one call with the
    // opening colour, not one for each change undone.
    Applied.clear();
    Form.ButtonCancel->click();
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Applied, std::vector<TColor>({RGBColor(10, 20, 30)}));

    // OK applies the colour shown once more.
    ASSERT_TRUE(GetColor("Grate Color", Color, clWhite, [&](TColor Value) { Applied.push_back(Value); }));
    // Form is still valid here: Cancel only hid the window, and the second GetColor showed the
    // same one again.
    QTest::mouseClick(Form.PanelColor[24], Qt::LeftButton);
    Applied.clear();
    Form.ButtonOk->click();
    EXPECT_EQ(Applied, std::vector<TColor>({clBlack}));
}

TEST_F(ColorWindow, SystemColoursStandInTwoColumns)
{
    TColor Color = clBlack;
    WhenShown([&] {
        TfGColor& Form = Window();
        // This call returns with the menu open, so the checks and key presses that follow can work
        // on it.
        Form.PopupSystemColors(Form.mapToGlobal(QPoint(20, 20)));
        QMenu* Left = Form.SystemColorColumns[0];
        QMenu* Right = Form.SystemColorColumns[1];
        ASSERT_TRUE(Form.PopupMenu1->isVisible());
        EXPECT_EQ(Left->actions().size(), 13);
        EXPECT_EQ(Right->actions().size(), 13);
        // Each with a letter of its own in its column.
        EXPECT_EQ(Right->actions().first()->text(), "&Highlight");
        EXPECT_EQ(Left->actions()[5]->text(), "&Window");
        // "W" is already taken by Window in this column, so WindowFrame uses its "n".
        EXPECT_EQ(Left->actions()[6]->text(), "Wi&ndowFrame");
        EXPECT_GE(Right->x(), Left->x() + Left->width());
        EXPECT_EQ(Right->y(), Left->y());
        for (const QAction* Item : Left->actions() + Right->actions())
            EXPECT_FALSE(Item->icon().isNull()) << Item->text().toStdString();

        // The arrows go between the columns, Return chooses, Escape leaves.
        QTest::keyClick(Left, Qt::Key_Down);
        QTest::keyClick(Left, Qt::Key_Right);
        // Right keeps to the row. The left column holds system colours 0 to 12, so row 1 of the
        // right column is 13 + 1 = 14, the number expected below.
        EXPECT_EQ(Right->activeAction(), Right->actions()[1]);
        QTest::keyClick(Right, Qt::Key_Return);
        EXPECT_EQ(Form.NowColor(), SystemColor(14));
        EXPECT_FALSE(Form.PopupMenu1->isVisible());
        // Opened again to try Escape, which must leave colour 14 chosen; the check after GetColor
        // confirms it.
        Form.PopupSystemColors(Form.mapToGlobal(QPoint(20, 20)));
        QTest::keyClick(Form.SystemColorColumns[0], Qt::Key_Escape);
        EXPECT_FALSE(Form.PopupMenu1->isVisible());
        Form.ButtonOk->click();
    });
    ASSERT_TRUE(GetColor("Color", Color, clBlack));
    EXPECT_EQ(Color, SystemColor(14));
}

TEST_F(ColorWindow, BitDepthAndNumberFormatAreKept)
{
    TTestFolder Folder;
    // MainIni is a global raw pointer that this test fills and owns, so it has to be deleted and
    // cleared at the end. The fresh folder holds no settings yet, hence the default of 32 bit.
    MainIni = new TDIniFile(Folder.File("Tarvin.ini"));
    TColor Color = RGBColor(0x7F, 0x7F, 0x7F);
    WhenShown([&] {
        TfGColor& Form = Window();
        EXPECT_EQ(Form.ComboBoxBitDepth->currentText(), "32 bit");
        Form.ComboBoxBitDepth->setCurrentIndex(1);
        EXPECT_EQ(Form.PanelNowBitColor->text(), "clGray");
        // Clicking the reduced colour takes it over as the chosen one: 0x7F7F7F becomes 0x808080.
        Form.PanelNowBitColor->click();
        EXPECT_EQ(Form.NowColor(), 0x808080);
        Form.ComboBoxNF->setCurrentIndex(1);
        Form.ButtonOk->click();
    });
    ASSERT_TRUE(GetColor("Color", Color, clBlack));
    EXPECT_EQ(Color, 0x808080);
    // Freeing the window forces the next GetColor to build a new one, so the indexes checked below
    // must come from the settings and not from controls left over.
    FreeGColor();
    WhenShown([&] {
        EXPECT_EQ(Window().ComboBoxBitDepth->currentIndex(), 1);
        EXPECT_EQ(Window().ComboBoxNF->currentIndex(), 1);
        Window().ButtonCancel->click();
    });
    GetColor("Color", Color, clBlack);
    // The fallback of -1 is no valid index, so a missing entry could not pass for a saved one.
    EXPECT_EQ(MainIni->ReadNum("ColorDialog", "BitDepth", int32_t(-1)), 1);
    delete MainIni;
    // Cleared so that no later test meets a dangling pointer. The fixture's FreeGColor() runs
    // after this, with MainIni already null.
    MainIni = nullptr;
}

} // namespace

namespace {
TEST_F(ColorWindow, TheBasicColoursAndTheStripsWorkFromTheKeyboard)
{
    TColor Color = clBlack;
    WhenShown([&] {
        TfGColor& Form = Window();
        // The arrows walk the three rows of 12; Enter takes the colour and
        // leaves the window open, as Space does.
        Form.PanelColor[0]->setFocus();
        QTest::keyClick(Form.PanelColor[0], Qt::Key_Right);
        EXPECT_EQ(Form.focusWidget(), Form.PanelColor[1]);
        // Down adds a row of 12, from 1 to 13.
        QTest::keyClick(Form.PanelColor[1], Qt::Key_Down);
        EXPECT_EQ(Form.focusWidget(), Form.PanelColor[13]);
        QTest::keyClick(Form.PanelColor[13], Qt::Key_Left);
        // Index 12 begins the second row; moving on to 11 would wrap into the row above.
        QTest::keyClick(Form.PanelColor[12], Qt::Key_Left); // the row's start stays
        EXPECT_EQ(Form.focusWidget(), Form.PanelColor[12]);
        QTest::keyClick(Form.PanelColor[12], Qt::Key_Return);
        EXPECT_EQ(Form.NowColor(), BasicColor(12));
        EXPECT_TRUE(Form.isVisible());
        QTest::keyClick(Form.PanelColor[12], Qt::Key_Down);
        QTest::keyClick(Form.PanelColor[24], Qt::Key_Space);
        EXPECT_EQ(Form.NowColor(), BasicColor(24));

        // Tab reaches the strips; the arrows step, Home and End go to the ends.
        QWidget* Red = Form.Images[cpRed];
        EXPECT_EQ(Red->focusPolicy(), Qt::StrongFocus);
        Red->setFocus();
        QTest::keyClick(Red, Qt::Key_Right);
        // The colour was black, panel 24, so a single arrow step gives a red of 1.
        EXPECT_EQ(Form.NowRGB(), RGBColor(1, 0, 0));
        QTest::keyClick(Red, Qt::Key_End);
        EXPECT_EQ(Form.NowRGB(), RGBColor(255, 0, 0));
        const int Lightness = Form.NowHLS().L;
        QTest::keyClick(Form.Images[cpLightness], Qt::Key_PageDown);
        // A page is 16 units. Pure red has lightness 127, so this goes down to 111.
        EXPECT_EQ(Form.NowHLS().L, Lightness - 16);
        QTest::keyClick(Red, Qt::Key_Home);
        // Only red is compared, because the lightness step before has already changed the colour
        // as a whole.
        EXPECT_EQ(RedOf(Form.NowRGB()), 0);
        Form.ButtonOk->click();
    });
    ASSERT_TRUE(GetColor("Color", Color, clBlack));
}
} // namespace
