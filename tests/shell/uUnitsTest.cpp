// What the start installs between the layers: the picture view's zoom menu
// reaches the number and the colour window.

#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "controls/uDImage.h"
#include "controls/uGColor.h"
#include "messages/uGetInt.h"

#include "support/TestSupport.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A zoom menu over a 400 by 300 picture in a smaller view, driven through its actions as a user
// would.
class PictureViewMenu : public testing::Test {
protected:
    PictureViewMenu()
    {
        Picture.SetSize(400, 300, clBlack);
        View.resize(200, 150);
        View.SetUserArea(QRect(0, 0, 400, 300));
        View.SetUserBitmap(&Picture);
        View.CreateZoom();
    }
    // Runs before the members are destroyed, so the windows opened from the menu go while the view
    // still exists.
    ~PictureViewMenu() override
    {
        FreeGColor();
        FreeGetInt();
    }
    // Declared before the view, which is given its address, and so destroyed after it.
    TDBitmap Picture;
    TDImage View;
};

TEST_F(PictureViewMenu, GrateColorIsTheLiveColourWindow)
{
    // A colour unlike the one picked below, so that Cancel's return to it shows.
    View.GrateColor = RGBColor(1, 2, 3);
    View.ZoomItem(ziGrateColor)->trigger();
    TfGColor* Colours = GColorForm();
    ASSERT_NE(Colours, nullptr);
    EXPECT_TRUE(Colours->isVisible()) << "the view goes on while the window is open";
    EXPECT_EQ(Colours->windowTitle(), "Grate Color");
    EXPECT_EQ(Colours->PanelDefaultColor->text(), "clWhite");
    // The click alone changes the view, with the window still open.
    QTest::mouseClick(Colours->PanelColor[24], Qt::LeftButton);
    EXPECT_EQ(View.GrateColor, clBlack);
    Colours->ButtonCancel->click();
    EXPECT_EQ(View.GrateColor, RGBColor(1, 2, 3));
}

TEST_F(PictureViewMenu, ZoomToIsTheLiveNumberWindow)
{
    View.ZoomItem(ziZoomTo)->trigger();
    TfGetInt* Number = GetIntForm();
    ASSERT_NE(Number, nullptr);
    EXPECT_TRUE(Number->isVisible());
    EXPECT_EQ(Number->windowTitle(), "Zoom To (×1000)");
    // The window counts in thousandths: 1000 is zoom 1, and typing 2000 gives zoom 2 at once.
    EXPECT_EQ(Number->EditInput->text(), "1000");
    Number->EditInput->setText(QStringLiteral("2000"));
    EXPECT_DOUBLE_EQ(View.Zoom(), 2);
    Number->ButtonCancel->click();
    EXPECT_DOUBLE_EQ(View.Zoom(), 1);
}

} // namespace
