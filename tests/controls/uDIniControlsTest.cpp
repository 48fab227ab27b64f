// Window places and the state of widgets, stored in the INI engine under their names.

#include "controls/uDIniControls.h"
#include "controls/uDButton.h"

#include "support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <gtest/gtest.h>

namespace {
// Each test gets a new instance of this fixture, so nothing one test stores can reach another. The
// tests call the RW functions with a last direction flag (true stores, false reads back) and look
// at the engine's keys in between.
class IniControls : public testing::Test {
protected:
    // Loads an INI text in place of the file's content.
    void Load(const QString& Text)
    {
        // The old content goes first, so a test sees the keys of the given text and none it stored
        // before.
        Ini.FreeData();
        Ini.LoadFromText(Text);
    }
    QString Stored(const QString& Section, const QString& Ident)
    {
        // The default cannot be mistaken for a stored value, so a key that was never written fails
        // a comparison visibly instead of passing as an empty text.
        return Ini.ReadString(Section, Ident, QStringLiteral("<missing>"));
    }

    // Members are built in this order and destroyed in reverse: the folder has to exist before the
    // guard and the engine take paths from it, and it outlives both.
    TTestFolder Folder;
    TTempFolderGuard Temp{Folder.Path()};
    TDIniFile Ini{Folder.File(QStringLiteral("Test.ini"))};
};
} // namespace

TEST_F(IniControls, FormPositionCentresAFirstSeenWindowAndKeepsNormalBounds)
{
    QWidget Form;
    Form.setObjectName(QStringLiteral("fTest"));
    Form.resize(200, 100);
    // Nothing is stored under fTest yet, so the read keeps the size and centres the window. On an
    // available area of 1920 x 1040 at the origin, the 200 x 100 window lands at (860, 470).
    RWFormPos(Ini, &Form, false);
    const QRect Area = Form.screen()->availableGeometry();
    EXPECT_EQ(Form.geometry(), QRect(Area.left() + (Area.width() - 200) / 2, Area.top() + (Area.height() - 100) / 2, 200, 100));

    Form.setGeometry(10, 20, 300, 150);
    RWFormPos(Ini, &Form, true);
    QStringList Lines;
    Ini.ReadSection(QStringLiteral("fTest"), Lines);
    // The whole section is compared, so this pins the order of the keys and the absence of others
    // as well as the values.
    EXPECT_EQ(Lines, QStringList({QStringLiteral("WindowState=wsNormal"), QStringLiteral("Width=300"),
                                  QStringLiteral("Height=150"), QStringLiteral("Left=10"), QStringLiteral("Top=20")}));

    Form.show();
    Form.setWindowState(Qt::WindowMaximized);
    // The window system may apply the state later than the call, and storing before that would
    // still see a normal window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form.isMaximized(); }));
    RWFormPos(Ini, &Form, true);
    EXPECT_EQ(Stored(QStringLiteral("fTest"), QStringLiteral("WindowState")), QStringLiteral("wsMaximized"));
    // The width is still the 300 of the normal bounds, not that of the maximized window; otherwise
    // restoring the window later would leave it as large as the screen.
    EXPECT_EQ(Stored(QStringLiteral("fTest"), QStringLiteral("Width")), QStringLiteral("300"));

    // A second widget with the same object name reads the same section, which stands for the next
    // run of a program.
    QWidget Again;
    Again.setObjectName(QStringLiteral("fTest"));
    RWFormPos(Ini, &Again, false);
    EXPECT_TRUE(Again.windowState() & Qt::WindowMaximized);
    // Leaving the maximized state brings out the normal geometry that the read has set underneath
    // it.
    Again.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(Again.geometry(), QRect(10, 20, 300, 150));
}

// The place kept is the frame's, the one place that a window open at the end
// and one closed earlier (whose frame is gone) agree on; a window read back
// opens with its frame there, not its client area.
TEST_F(IniControls, AShownWindowIsKeptAtItsFramesPlace)
{
    QWidget Form;
    Form.setObjectName(QStringLiteral("fPlace"));
    Form.resize(200, 100);
    Form.move(40, 50);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    const QRect Frame = Form.frameGeometry();
    // If the frame and the client area began at the same point, storing either would pass the
    // checks below, so the test insists on a real frame.
    ASSERT_NE(Frame.topLeft(), Form.geometry().topLeft()) << "a window without a frame shows nothing here";
    RWFormPos(Ini, &Form, true);
    EXPECT_EQ(Stored(QStringLiteral("fPlace"), QStringLiteral("Left")), QString::number(Frame.left()));
    EXPECT_EQ(Stored(QStringLiteral("fPlace"), QStringLiteral("Top")), QString::number(Frame.top()));

    QWidget Again;
    Again.setObjectName(QStringLiteral("fPlace"));
    RWFormPos(Ini, &Again, false);
    Again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Again));
    // The full rectangle is compared: a read that put the client area at the stored place would
    // shift the frame by its own border and title.
    EXPECT_EQ(Again.frameGeometry(), Frame);
}

TEST_F(IniControls, MinimizedIsStoredAsNormalAndFixedSizeStoresOnlyThePlace)
{
    QWidget Form;
    Form.setObjectName(QStringLiteral("fFixed"));
    Form.setFixedSize(120, 80);
    Form.move(30, 40);
    Form.setWindowState(Qt::WindowMinimized);
    RWFormPos(Ini, &Form, true);
    QStringList Lines;
    Ini.ReadSection(QStringLiteral("fFixed"), Lines);
    // With the size fixed there is no Width or Height to keep, and the state is left out as well,
    // though the window is minimized.
    EXPECT_EQ(Lines, QStringList({QStringLiteral("Left=30"), QStringLiteral("Top=40")}));

    QWidget Sizable;
    Sizable.setObjectName(QStringLiteral("fMin"));
    Sizable.setWindowState(Qt::WindowMinimized);
    RWFormPosV(Ini, &Sizable, true);
    // A minimized window is stored as normal, so it does not come back minimized.
    EXPECT_EQ(Stored(QStringLiteral("fMin"), QStringLiteral("WindowState")), QStringLiteral("wsNormal"));
    // RWFormPosV adds the Visible key; this window was never shown, hence 0.
    EXPECT_EQ(Stored(QStringLiteral("fMin"), QStringLiteral("Visible")), QStringLiteral("0"));
}

TEST_F(IniControls, ComboBoxesAndEditsReadWithoutFiringTheirHandlers)
{
    // The key is the object name without the prefix for its class: ComboBoxLanguage is kept as
    // Language, ComboBoxFind as Find and EditName as Name.
    QComboBox List;
    List.setObjectName(QStringLiteral("ComboBoxLanguage"));
    List.addItems({QStringLiteral("English"), QStringLiteral("Czech"), QStringLiteral("German")});
    QComboBox Editable;
    Editable.setObjectName(QStringLiteral("ComboBoxFind"));
    Editable.setEditable(true);
    QLineEdit Edit;
    Edit.setObjectName(QStringLiteral("EditName"));
    QSignalSpy ListChanged(&List, &QComboBox::currentIndexChanged);
    QSignalSpy EditableChanged(&Editable, &QComboBox::editTextChanged);
    QSignalSpy EditChanged(&Edit, &QLineEdit::textChanged);

    Load(QStringLiteral("[W]\nLanguage=2\nFind=needle\nName=Ann\n"));
    // A fixed list is kept by the index of its item, while an editable box is kept by its text.
    RWComboBox(Ini, QStringLiteral("W"), &List, false);
    RWComboBox(Ini, QStringLiteral("W"), &Editable, false);
    RWEdit(Ini, QStringLiteral("W"), &Edit, false);
    EXPECT_EQ(List.currentIndex(), 2);
    EXPECT_EQ(Editable.currentText(), QStringLiteral("needle"));
    EXPECT_EQ(Edit.text(), QStringLiteral("Ann"));
    // Counts cannot be negative, so a sum of 0 proves that none of the three signals came.
    EXPECT_EQ(ListChanged.count() + EditableChanged.count() + EditChanged.count(), 0);

    List.setCurrentIndex(1);
    Edit.setText(QStringLiteral("Bob"));
    RWComboBox(Ini, QStringLiteral("W"), &List, true);
    RWEdit(Ini, QStringLiteral("W"), &Edit, true);
    EXPECT_EQ(Stored(QStringLiteral("W"), QStringLiteral("Language")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("W"), QStringLiteral("Name")), QStringLiteral("Bob"));
}

TEST_F(IniControls, ButtonsCheckBoxesListsAndMenus)
{
    QCheckBox Check;
    // The names show the differing key rules: a check box keeps its full name, DButtonSound
    // becomes Sound, ViewGrid2 and Size1 lose the digit at the end, and a list box has a section
    // of its own.
    Check.setObjectName(QStringLiteral("CheckBoxAutoRun"));
    TDButton Button;
    Button.setObjectName(QStringLiteral("DButtonSound"));
    Button.setCheckable(true);
    QListWidget ListBox;
    ListBox.setObjectName(QStringLiteral("ListBoxItems"));
    // Several items must be selectable at once, as the list is stored with one key per item.
    ListBox.setSelectionMode(QAbstractItemView::MultiSelection);
    ListBox.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QAction Grid;
    Grid.setObjectName(QStringLiteral("ViewGrid2"));
    Grid.setCheckable(true);
    QMenu Sizes;
    for (int i = 0; i < 3; ++i)
        Sizes.addAction(QString::number(i))->setCheckable(true);
    QAction Size;
    Size.setObjectName(QStringLiteral("Size1"));
    Size.setMenu(&Sizes);

    Load(QStringLiteral("[W]\nCheckBoxAutoRun=1\nSound=1\nViewGrid=1\nSize=2\n[ListBoxItems]\nIndex1=1\n"));
    RWCheckBox(Ini, QStringLiteral("W"), &Check, false);
    RWButton(Ini, QStringLiteral("W"), &Button, false);
    RWListBox(Ini, &ListBox, false);
    bool GridValue = false;
    // The read sets both the action's check mark and the variable, so the two cannot disagree
    // afterwards.
    RWBoolM(Ini, QStringLiteral("W"), &Grid, GridValue, false, false);
    int32_t SizeValue = 0;
    // The stored number goes to the variable and is also the position of the subitem to check.
    RWNumM(Ini, QStringLiteral("W"), &Size, SizeValue, false, true);
    EXPECT_TRUE(Check.isChecked());
    EXPECT_TRUE(Button.isChecked());
    EXPECT_FALSE(ListBox.item(0)->isSelected());
    EXPECT_TRUE(ListBox.item(1)->isSelected());
    EXPECT_TRUE(Grid.isChecked());
    EXPECT_TRUE(GridValue);
    EXPECT_EQ(SizeValue, 2);
    EXPECT_TRUE(Sizes.actions()[2]->isChecked());

    // A position beyond the subitems checks nothing.
    Sizes.actions()[2]->setChecked(false);
    // The subitems have positions 0 to 2, so 3 is the first one out of range.
    Ini.WriteString(QStringLiteral("W"), QStringLiteral("Size"), QStringLiteral("3"));
    RWNumM(Ini, QStringLiteral("W"), &Size, SizeValue, false, true);
    for (QAction* Item : Sizes.actions())
        EXPECT_FALSE(Item->isChecked());

    uint8_t State = TFormStates::wsNormal;
    Ini.WriteString(QStringLiteral("W"), QStringLiteral("WindowState"), QStringLiteral("wsMaximized"));
    // The value is stored by its name and looked up in the meta enum; the subitem checked is again
    // the one at the value's position.
    RWEnumM(Ini, QStringLiteral("W"), &Size, QMetaEnum::fromType<TWindowState>(), State, false);
    EXPECT_EQ(State, TFormStates::wsMaximized);
    EXPECT_TRUE(Sizes.actions()[2]->isChecked());

    // Both were stored as 1 above, so a 0 found below can come only from the writes.
    Check.setChecked(false);
    Grid.setChecked(false);
    ListBox.item(2)->setSelected(true);
    RWCheckBox(Ini, QStringLiteral("W"), &Check, true);
    RWMenuItem(Ini, QStringLiteral("W"), &Grid, true);
    RWListBox(Ini, &ListBox, true);
    EXPECT_EQ(Stored(QStringLiteral("W"), QStringLiteral("CheckBoxAutoRun")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("W"), QStringLiteral("ViewGrid")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("ListBoxItems"), QStringLiteral("Index2")), QStringLiteral("1"));
}

TEST_F(IniControls, ListViewColumnsKeepWidthAndOrder)
{
    QTreeWidget View;
    View.setObjectName(QStringLiteral("ListViewFiles"));
    View.setColumnCount(3);
    View.header()->setSectionsMovable(true);
    // A stretched last section would take the remaining space and override the width set for it.
    View.header()->setStretchLastSection(false);
    View.setColumnWidth(0, 50);
    View.setColumnWidth(1, 60);
    View.setColumnWidth(2, 70);
    View.header()->moveSection(2, 0); // shown: 2, 0, 1
    RWListView(Ini, &View, true);
    // Index0 names the column shown at position 0, which is 2. Had it held the position of column
    // 0, it would be 1.
    EXPECT_EQ(Stored(QStringLiteral("ListViewFiles"), QStringLiteral("Index0")), QStringLiteral("2"));

    QTreeWidget Again;
    Again.setObjectName(QStringLiteral("ListViewFiles"));
    Again.setColumnCount(3);
    Again.header()->setSectionsMovable(true);
    Again.header()->setStretchLastSection(false);
    RWListView(Ini, &Again, false);
    // Widths belong to the column, not to its position: column 2 is shown first and still gets its
    // own 70.
    EXPECT_EQ(Again.columnWidth(1), 60);
    EXPECT_EQ(Again.columnWidth(2), 70);
    for (int Position = 0; Position < 3; ++Position)
        EXPECT_EQ(Again.header()->logicalIndex(Position), View.header()->logicalIndex(Position));
}
