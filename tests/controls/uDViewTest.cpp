/*
 * Drives TDView as a user and an owner would: real mouse and key events go in, and the row order,
 * the selection, the painted bitmap, the clipboard, the INI text or the accessible tree is
 * compared afterwards. A fixture holds the data and answers the view's callbacks from it, so
 * changing the rows and announcing the change is enough to give the view new content. Tests that
 * depend on focus or an active window show the view first, while the others work on it unshown.
 * Sorting tests fix the locale, and the last tests add the find window and its stored settings.
 */
#include "controls/uDView.h"

#include "config/uDIniFile.h"
#include "controls/fFind.h"
#include "controls/uTextFilter.h"
#include "messages/uTypes.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using TRows = std::vector<QStringList>;

// A view of the given rows, one column per field, each 80 pixels wide; the
// owner's data live here.
struct TViewFixture {
    // The callbacks capture this fixture, so it must stay where it was built. Empty data still
    // gets two columns, as there is no row to count fields from.
    explicit TViewFixture(TRows Data, int Width = 400, int Height = 300) : Rows(std::move(Data))
    {
        // The view's INI section is named after this.
        View->setObjectName(QStringLiteral("DView1"));
        View->resize(Width, Height);
        const int Columns = Rows.empty() ? 2 : int(Rows[0].size());
        for (int Column = 0; Column < Columns; ++Column)
            View->AddColumn(QString(QChar(u'A' + Column)), 80);
        View->OnGetRowCount = [this](TDView*) { return int(Rows.size()); };
        View->OnGetData = [this](TDView*, QString& Data, int Column, int Row, const QRect&) {
            Data = Rows[size_t(Row)][Column];
        };
        // This comes last because the view asks for the row count and the texts through the
        // callbacks set above.
        View->DataChanged();
    }
    void Show()
    {
        View->show();
        // Keys and the focus highlight depend on an active window, so a test that clicks or types
        // must not go on before the window system has granted it.
        QApplication::setActiveWindow(View.get());
        View->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(View.get()));
    }
    // The texts of a column in display order.
    QStringList Shown(int Column) const
    {
        QStringList Texts;
        // A const method still reaches a non-const TDView through the pointer, so as_const is what
        // asks for the read-only order.
        for (const int32_t Row : std::as_const(*View).RowOrder())
            Texts += Rows[size_t(Row)][Column];
        return Texts;
    }
    // Row -1 stands for the header; the first argument is a display position, not a column number.
    QPoint Header(int Position) const { return View->CellRect(Position, -1).center(); }
    QPoint Cell(int Position, int Row) const { return View->CellRect(Position, Row).center(); }
    QPoint Border(int Position) const
    {
        // QRect::right() is the last pixel inside the rectangle, so one more is the first pixel
        // past the border, within the zone that resizes.
        const QRect Rect = View->CellRect(Position, -1);
        return {Rect.right() + 1, Rect.center().y()};
    }
    void Click(QPoint Pos, Qt::KeyboardModifiers Mods = {}) { QTest::mouseClick(View.get(), Qt::LeftButton, Mods, Pos); }
    void Key(Qt::Key Key, Qt::KeyboardModifiers Mods = {}) { QTest::keyClick(View.get(), Key, Mods); }
    // Collects data row numbers in ascending order, whatever order the view shows them in.
    std::vector<int> Selected() const
    {
        std::vector<int> Result;
        for (int Row = 0; Row < View->RowCount(); ++Row)
            if (View->RowSelected(Row))
                Result.push_back(Row);
        return Result;
    }

    // Declared before the view and so destroyed after it: the callbacks can read the rows for as
    // long as the view lives.
    TRows Rows;
    std::unique_ptr<TDView> View = std::make_unique<TDView>();
};

TEST(DViewTest, EmptyViewPaintsTheHeaderAndTheWorkspaceOnly)
{
    TViewFixture F({});
    // Paints the bitmap at once if it is out of date, so the pixels can be read without showing
    // the view.
    F.View->FillIfNeeded();
    const TDBitmap& Bitmap = F.View->Bitmap();
    const TColor Workspace = ColorToRGB(clAppWorkSpace);
    const int RH = F.View->RowHeight();
    // The points lie under the header, further down, and beside the columns, which end at 2 * 80 =
    // 160.
    for (const QPoint Pos : {QPoint(40, RH + 2), QPoint(120, 200), QPoint(300, RH / 2)})
        EXPECT_EQ(Bitmap.Pixel(Pos.x(), Pos.y()), Workspace) << Pos.x() << "," << Pos.y();
    EXPECT_NE(Bitmap.Pixel(40, RH / 2), Workspace);
    EXPECT_EQ(F.View->IdealHeight(), RH + 2);
}

// The grid between cells is one device pixel thin at every ratio, on each
// cell's right and bottom edge; the cell's other pixels show its background.
TEST(DViewTest, GridLinesAreOneDevicePixelThin)
{
    TViewFixture F({{"a", "b"}, {"c", "d"}});
    F.View->FillIfNeeded();
    const TDBitmap& Bitmap = F.View->Bitmap();
    const int Ratio = qRound(Bitmap.Ratio());
    ASSERT_EQ(Ratio, qRound(TestRatio()));
    const TColor Grid = ColorToRGB(clBtnFace), Back = ColorToRGB(clWindow);
    // A cell's last device pixel is not right * Ratio: with right = 79 and a ratio of 2 it is (79
    // + 1) * 2 - 1 = 159, while 79 * 2 = 158 is the pixel before it.
    const QRect Cell = F.View->CellRect(0, 0);
    // Across the right edge, then down the bottom edge, in device pixels.
    const int Right = (Cell.right() + 1) * Ratio - 1, Bottom = (Cell.bottom() + 1) * Ratio - 1;
    const int MiddleX = Cell.center().x() * Ratio, MiddleY = Cell.center().y() * Ratio;
    EXPECT_EQ(Bitmap.DevicePixel(Right, MiddleY), Grid);
    EXPECT_EQ(Bitmap.DevicePixel(Right - 1, MiddleY), Back);
    EXPECT_EQ(Bitmap.DevicePixel(MiddleX + 1, Bottom), Grid);
    EXPECT_EQ(Bitmap.DevicePixel(MiddleX + 1, Bottom - 1), Back);
}

TEST(DViewTest, HitTest)
{
    struct TCase {
        QPoint Pos;
        TViewAction Where;
        int IX, IY;
    };
    TViewFixture F({{"a", "b"}, {"c", "d"}});
    const int RH = F.View->RowHeight();
    // The borders are at 80 and 160. A few pixels on either side still resize the column to the
    // left, so 78 and 83 both give column 0. Rows start below the header: row 1 covers 2 * RH to 3
    // * RH, and 3 * RH + 2 is past the data.
    const TCase Cases[] = {
        {{40, RH / 2}, vaColumnClick, 0, -1},  {{78, RH / 2}, vaColumnResize, 0, -1},
        {{83, RH / 2}, vaColumnResize, 0, -1}, {{158, RH / 2}, vaColumnResize, 1, -1},
        {{120, RH + 2}, vaRow, 1, 0},          {{10, 2 * RH + 2}, vaRow, 0, 1},
        {{10, 3 * RH + 2}, vaNone, -1, -1},    {{200, RH + 2}, vaNone, -1, -1},
    };
    for (const TCase& Case : Cases) {
        // The hit test returns its result in the view's own fields, which the next call
        // overwrites.
        F.View->ViewHitTest(Case.Pos.x(), Case.Pos.y());
        EXPECT_EQ(F.View->Where, Case.Where) << Case.Pos.x() << "," << Case.Pos.y();
        EXPECT_EQ(F.View->IX, Case.IX) << Case.Pos.x() << "," << Case.Pos.y();
        EXPECT_EQ(F.View->IY, Case.IY) << Case.Pos.x() << "," << Case.Pos.y();
    }
}

// Texts are compared by the user's locale; the tests pick one.
struct TEnglishLocale {
    // The default locale is shared by the whole process, so the destructor has to put the system's
    // back for later tests.
    TEnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~TEnglishLocale() { QLocale::setDefault(QLocale::system()); }
};

TEST(DViewTest, HeaderClicksSortAscendingThenDescending)
{
    TEnglishLocale Locale;
    TViewFixture F({{"pear", "2"}, {"apple", "1"}, {"Fig", "3"}});
    F.Show();
    F.Click(F.Header(0));
    // By character codes the capital F would come first; the locale's order puts Fig between the
    // others.
    EXPECT_EQ(F.Shown(0), QStringList({"apple", "Fig", "pear"}));
    EXPECT_EQ(F.View->SortMarker(0), "▲");
    F.Click(F.Header(0));
    EXPECT_EQ(F.Shown(0), QStringList({"pear", "Fig", "apple"}));
    EXPECT_EQ(F.View->SortMarker(0), "▼");
    // Another column without Ctrl is the only key again, ascending.
    F.Click(F.Header(1));
    EXPECT_EQ(F.Shown(1), QStringList({"1", "2", "3"}));
    EXPECT_EQ(F.View->SortMarker(0), "");
}

// Ctrl adds keys that break the ties of the earlier ones, each in its own
// direction, and equal rows keep their order.
TEST(DViewTest, CtrlClickAddsANumberedKeyThatBreaksTies)
{
    TEnglishLocale Locale;
    // The third column only labels the rows, which makes the order of ties visible.
    TViewFixture F({{"b", "2", "r0"}, {"a", "2", "r1"}, {"b", "1", "r2"}, {"a", "1", "r3"}, {"a", "2", "r4"}});
    F.Show();
    F.Click(F.Header(0));
    EXPECT_EQ(F.Shown(2), QStringList({"r1", "r3", "r4", "r0", "r2"})) << "stable";
    F.Click(F.Header(1), Qt::ControlModifier);
    EXPECT_EQ(F.View->SortMarker(1), "▲2");
    // Among the a rows the "1" of r3 comes first, then r1 and r4, equal in both keys and still in
    // data order; among the b rows r2 comes before r0.
    EXPECT_EQ(F.Shown(2), QStringList({"r3", "r1", "r4", "r2", "r0"}));
    // The first key descending keeps the second ascending within its ties.
    F.Click(F.Header(0));
    // The plain click before this turned the first key and dropped the second, so the second has
    // to be added again and starts ascending.
    F.Click(F.Header(1), Qt::ControlModifier);
    ASSERT_EQ(F.View->SortByIndexes(), std::vector<int32_t>({0, 1}));
    EXPECT_EQ(F.View->SortMarker(0), "▼");
    EXPECT_EQ(F.Shown(2), QStringList({"r2", "r0", "r3", "r1", "r4"}));
    // Two descending keys: rows equal in both come in reverse.
    F.Click(F.Header(1), Qt::ControlModifier);
    EXPECT_EQ(F.View->SortMarker(1), "▼2");
    // r1 and r4 are equal in both keys and now come as r4, r1.
    EXPECT_EQ(F.Shown(2), QStringList({"r0", "r2", "r4", "r1", "r3"}));
}

TEST(DViewTest, EqualCellsOfAMillionCharactersSort)
{
    TEnglishLocale Locale;
    // Two equal texts of this length must compare as equal and keep their data order, with the
    // short one before them.
    const QString Long(1'200'000, QChar(u'é'));
    TViewFixture F({{Long, "r0"}, {Long, "r1"}, {"a", "r2"}});
    F.View->SetSortBy(0);
    EXPECT_EQ(F.Shown(1), QStringList({"r2", "r0", "r1"}));
}

// The view's filter as Ctrl+F makes it, without the find window.
TTextFilter* FilterOf(TViewFixture& F)
{
    TTextFilter* Filter = nullptr;
    // The presenter writes to a local variable of this function, so it has to be taken out again
    // before the return; the key press calls it at once.
    SetFindPresenter([&Filter](TTextFilter* Shown, QWidget*) { Filter = Shown; });
    F.Key(Qt::Key_F, Qt::ControlModifier);
    SetFindPresenter({});
    return Filter;
}

// Many rows sort by collation keys, few by comparing texts pair by pair: a
// filter that leaves few of many rows shows them in the order the keys gave
// them, for every direction of two keys.
TEST(DViewTest, KeyedAndPairwiseSortsGiveTheSameOrder)
{
    TEnglishLocale Locale;
    // Case and accent variants make the order depend on collation rather than on character codes.
    static const char* const Firsts[] = {"b", "a", "B", "á", "ab"};
    // Five first texts and three second ones over 250,000 rows give thousands of equal pairs, so
    // the order of ties is tested too. The third text differs in each row and starts with x in
    // every fourth.
    TRows Rows;
    // Sorted by keys; a quarter of them, as the filter leaves them, pair by
    // pair.
    for (int Row = 0; Row < 250'000; ++Row)
        Rows.push_back({QString::fromUtf8(Firsts[Row % 5]), QString::number(Row % 7 % 3),
                        (Row % 4 == 0 ? QStringLiteral("x") : QStringLiteral("y")) + QString::number(Row)});
    TViewFixture F(std::move(Rows));
    TTextFilter* const Filter = FilterOf(F);
    ASSERT_NE(Filter, nullptr);
    TTestFolder Folder;
    // Each text completes the "SortBySwap=" below: "0\nSortBySwap1=1" sorts the first column
    // ascending and the second descending.
    for (const char* Swaps : {"0\nSortBySwap1=0", "0\nSortBySwap1=1", "1\nSortBySwap1=0", "1\nSortBySwap1=1"}) {
        TDIniFile Ini(Folder.File(QStringLiteral("a.ini")));
        Ini.LoadFromText(QStringLiteral("[DView1]\nSortByCount=2\nSortBy=0\nSortBy1=1\nSortBySwap=") + Swaps);
        F.View->Serialize(Ini, false);
        // The order is taken with all rows shown, and the rows the filter will hide are then
        // removed from the copy.
        QStringList Keyed = F.Shown(2);
        Keyed.removeIf([](const QString& Text) { return !Text.startsWith(u'x'); });
        Filter->SetPattern(QStringLiteral("x"));
        // 250,000 / 4 rows remain; x occurs in no other column.
        ASSERT_EQ(F.View->FilteredRowCount(), 62'500);
        EXPECT_EQ(F.Shown(2), Keyed) << Swaps;
        // All rows have to be back before the next round, or its order would not come from the
        // full set.
        Filter->SetPattern(QString());
    }
}

// An owner that keeps its texts hands them over in place: the filter and
// the sort read those, not the painted ones.
TEST(DViewTest, FilterAndSortReadTheTextsTheOwnerKeeps)
{
    TEnglishLocale Locale;
    TViewFixture F({{"pear"}, {"apple"}, {"fig"}, {"plum"}});
    // Were this text used, all rows would be equal, so the sort would change nothing and the
    // filter would keep all four.
    F.View->OnGetData = [](TDView*, QString& Data, int, int, const QRect&) { Data = QStringLiteral("painted"); };
    // The return type must be spelled out: a deduced one would be a QString copy, and the view of
    // it would dangle. The view points into F.Rows, which therefore must not change during the
    // call.
    F.View->OnGetText = [&F](TDView*, int Column, int Row) -> QStringView { return F.Rows[size_t(Row)][Column]; };
    F.View->SetSortBy(0);
    EXPECT_EQ(F.Shown(0), QStringList({"apple", "fig", "pear", "plum"}));
    TTextFilter* const Filter = FilterOf(F);
    ASSERT_NE(Filter, nullptr);
    Filter->SetPattern(QStringLiteral("P"));
    // Case is ignored, but apple has its p only inside the word and is left out.
    EXPECT_EQ(F.Shown(0), QStringList({"pear", "plum"}));
}

TEST(DViewTest, AnOwnerWithAHandlerSortsByItself)
{
    TViewFixture F({{"10"}, {"9"}, {"100"}});
    std::vector<int> Calls;
    // During the call SortBy() names the clicked column, and the owner rearranges the writable row
    // order in place. Afterwards the view holds no sort key of its own, so SortBy() is -1.
    F.View->OnColumnClick = [&](TDView* View, int Column) {
        Calls.push_back(View->SortBy());
        EXPECT_EQ(Column, View->SortBy());
        const std::span<int32_t> Order = View->RowOrder();
        std::stable_sort(Order.begin(), Order.end(),
                         [&](int32_t A, int32_t B) { return F.Rows[size_t(A)][0].toInt() < F.Rows[size_t(B)][0].toInt(); });
    };
    F.View->SetSortBy(0);
    EXPECT_EQ(Calls, std::vector<int>({0}));
    EXPECT_EQ(F.View->SortBy(), -1);
    // These are numbers in order; as texts 9 would come last.
    EXPECT_EQ(F.Shown(0), QStringList({"9", "10", "100"}));
}

// The content scrolls, yet Shift selects rather than drags.
TEST(DViewTest, ClickCtrlAndShiftSelect)
{
    TRows Rows;
    for (int i = 0; i < 50; ++i)
        Rows.push_back({QString::number(i)});
    TViewFixture F(Rows);
    F.Show();
    // Without content to scroll, a drag could not be told from a selection here.
    ASSERT_GT(F.View->MaxOfsY, 0);
    std::vector<int> Clicked;
    F.View->OnCellClick = [&](TDView*, int, int Row, Qt::KeyboardModifiers) { Clicked.push_back(Row); };
    F.Click(F.Cell(0, 1));
    F.Click(F.Cell(0, 3), Qt::ControlModifier);
    EXPECT_EQ(F.Selected(), std::vector<int>({1, 3}));
    F.Click(F.Cell(0, 3), Qt::ControlModifier);
    EXPECT_EQ(F.Selected(), std::vector<int>({1}));
    F.Click(F.Cell(0, 4), Qt::ShiftModifier);
    // The range starts at row 3, the last one clicked, even though that click deselected it; row 1
    // is dropped.
    EXPECT_EQ(F.Selected(), std::vector<int>({3, 4}));
    EXPECT_EQ(F.View->ActualRow(), 4);
    // Every click on a cell is reported once, including the one that deselects.
    EXPECT_EQ(Clicked, std::vector<int>({1, 3, 3, 4}));
    EXPECT_EQ(F.View->GetImageOffset(), QPoint(0, 0));
    // A double click on a row and Enter both open it.
    int Opened = 0;
    F.View->OnDblClick = [&](TDView*) { ++Opened; };
    QTest::mouseDClick(F.View.get(), Qt::LeftButton, {}, F.Cell(0, 2));
    F.Key(Qt::Key_Return);
    EXPECT_EQ(Opened, 2);
    // Beside the columns: everything goes.
    F.Click({300, 100});
    EXPECT_TRUE(F.Selected().empty());
    EXPECT_EQ(F.View->SelCount(), 0);
}

TEST(DViewTest, KeysMoveAndExtendTheSelection)
{
    TRows Rows;
    for (int i = 0; i < 100; ++i)
        Rows.push_back({QString::number(i)});
    TViewFixture F(Rows);
    F.Show();
    // The number of whole rows that fit below the header: a height of 300 with rows of 20 gives
    // (300 - 20) / 20 = 14.
    const int Page = (F.View->FNowMaxHeight - F.View->RowHeight()) / F.View->RowHeight();
    F.Click(F.Cell(0, 0));
    F.Key(Qt::Key_Down);
    EXPECT_EQ(F.Selected(), std::vector<int>({1}));
    F.Key(Qt::Key_Down, Qt::ShiftModifier);
    F.Key(Qt::Key_Down, Qt::ShiftModifier);
    // Shift keeps row 1 as the start of the range while the current row moves on to 3.
    EXPECT_EQ(F.Selected(), std::vector<int>({1, 2, 3}));
    F.Key(Qt::Key_Up);
    // A plain key moves on from the current row 3, not from the start of the range, and leaves one
    // row selected.
    EXPECT_EQ(F.Selected(), std::vector<int>({2}));
    F.Key(Qt::Key_PageDown);
    EXPECT_EQ(F.View->ActualRow(), 2 + Page);
    F.Key(Qt::Key_End);
    EXPECT_EQ(F.Selected(), std::vector<int>({99}));
    // The last row shows right above the bottom.
    EXPECT_EQ(F.View->GetImageOffset().y(), F.View->MaxOfsY);
    F.Key(Qt::Key_Home);
    EXPECT_EQ(F.View->ActualRow(), 0);
    EXPECT_EQ(F.View->GetImageOffset().y(), 0);
    F.Key(Qt::Key_Up);
    // At the first row the key stays there; it does not wrap around to the last.
    EXPECT_EQ(F.View->ActualRow(), 0);
    F.Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(F.View->SelCount(), 100);
    F.Key(Qt::Key_Space);
    // Ctrl+A left row 0 current, so Space selects that row alone; with Ctrl it toggles the row,
    // which leaves nothing.
    EXPECT_EQ(F.Selected(), std::vector<int>({0}));
    F.Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(F.Selected(), std::vector<int>({}));

    // With Scroll Lock the keys scroll a row or a page and leave the selection.
    F.Key(Qt::Key_ScrollLock);
    F.Key(Qt::Key_Down);
    EXPECT_EQ(F.View->GetImageOffset().y(), F.View->RowHeight());
    F.Key(Qt::Key_PageDown);
    // One row from the Down key plus a page.
    EXPECT_EQ(F.View->GetImageOffset().y(), (1 + Page) * F.View->RowHeight());
    EXPECT_EQ(F.View->ActualRow(), 0);
    F.Key(Qt::Key_ScrollLock);
}

TEST(DViewTest, TypingSearchesTheCurrentColumn)
{
    TViewFixture F({{"x", "-"}, {"Apple", "-"}, {"banana", "-"}, {"abacus", "-"}, {"Apricot", "-"}});
    F.Show();
    F.Click(F.Cell(0, 0));
    QTest::keyClicks(F.View.get(), "ab");
    // The letters add up to one text: "a" alone would stop at Apple, but "ab" is matched by
    // abacus.
    EXPECT_EQ(F.View->ActualRow(), 3);
    EXPECT_EQ(F.Selected(), std::vector<int>({3}));
    // The same letter again goes on to the next row starting with it.
    F.Key(Qt::Key_Escape);
    // The search starts from the current row, so the click goes back to row 0 for the trace below.
    F.Click(F.Cell(0, 0));
    QTest::keyClicks(F.View.get(), "a");
    EXPECT_EQ(F.View->ActualRow(), 1);
    QTest::keyClicks(F.View.get(), "a");
    // No row starts with "aa", so a repeated letter is taken as the same search again: it goes
    // from row 1 to 3 and then to 4, with case ignored.
    EXPECT_EQ(F.View->ActualRow(), 3);
    QTest::keyClicks(F.View.get(), "a");
    EXPECT_EQ(F.View->ActualRow(), 4);
    // A text no row starts with leaves the current row.
    QTest::keyClicks(F.View.get(), "q");
    EXPECT_EQ(F.View->ActualRow(), 4);
}

// Two selected rows of three visible columns: the fourth is empty in
// every row and hidden.
TEST(DViewTest, CtrlCCopiesTheVisibleColumnsOfTheSelectedRows)
{
    TViewFixture F({{"a0", "b0", "", "d0"}, {"a1", "b1", "", "d1"}, {"a2", "b2", "", "d2"}});
    EXPECT_FALSE(F.View->Columns()[2].Visible);
    EXPECT_TRUE(F.View->Columns()[3].Visible);
    F.Show();
    QGuiApplication::clipboard()->clear();
    F.Click(F.Cell(0, 2));
    F.Click(F.Cell(0, 0), Qt::ControlModifier);
    F.Key(Qt::Key_C, Qt::ControlModifier);
    // The rows come in display order although row 2 was clicked first. Tabs stand between the
    // visible columns, and each row ends in a line break, the last one included.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a0\tb0\td0\r\na2\tb2\td2\r\n");
    // The column comes back once it has a text.
    F.Rows[1][2] = QStringLiteral("c1");
    F.View->DataChanged();
    EXPECT_TRUE(F.View->Columns()[2].Visible);
}

TEST(DViewTest, AFailingOwnerIsLoggedAndItsCellCountsAsEmpty)
{
    TTestMainLog Log;
    TViewFixture F({{"a", "b"}, {"c", "d"}});
    // The view has to catch what its owner throws; the other column must go on working.
    F.View->OnGetData = [&](TDView*, QString& Data, int Column, int Row, const QRect&) {
        if (Column == 1)
            throw Exception(QStringLiteral("owner failed"));
        Data = F.Rows[size_t(Row)][Column];
    };
    F.View->DataChanged();
    // Both cells of the column failed and count as empty, which hides it like any empty column.
    EXPECT_FALSE(F.View->Columns()[1].Visible);
    F.View->SelectAll();
    F.View->CopySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a\r\nc\r\n");
    const QStringList Failures = Log.Entries().filter(QStringLiteral("owner failed"));
    // How often the failure is logged depends on how often the view asks, so only the first entry
    // is looked at.
    ASSERT_FALSE(Failures.isEmpty());
    EXPECT_TRUE(Failures[0].startsWith("F\t")) << Failures[0].toStdString();
    EXPECT_TRUE(Failures[0].contains("TDView")) << Failures[0].toStdString();
}

TEST(DViewTest, HeaderDragMovesAColumnAndBorderDragResizes)
{
    TViewFixture F({{"a", "b", "c"}});
    F.Show();
    QTest::mousePress(F.View.get(), Qt::LeftButton, {}, F.Header(0));
    QTest::mouseMove(F.View.get(), F.Header(2));
    QTest::mouseRelease(F.View.get(), Qt::LeftButton, {}, F.Header(2));
    // Column 0 has gone to the last position, and the others have moved up.
    EXPECT_EQ(F.View->ColumnOrder(), std::vector<int32_t>({1, 2, 0}));
    // The release at the end of a drag must not count as a header click, which would have sorted.
    EXPECT_TRUE(F.View->SortByIndexes().empty());

    // After the move, position 0 shows column 1, so it is that column's width that changes below.
    const QPoint Border = F.Border(0);
    QTest::mousePress(F.View.get(), Qt::LeftButton, {}, Border);
    QTest::mouseMove(F.View.get(), Border + QPoint(30, 0));
    EXPECT_EQ(F.View->Columns()[1].Width, 110);
    QTest::mouseMove(F.View.get(), Border - QPoint(200, 0));
    // 80 - 200 would be negative; the width stops at its minimum of 3.
    EXPECT_EQ(F.View->Columns()[1].Width, 3);
    // Escape gives the width back.
    F.Key(Qt::Key_Escape);
    EXPECT_EQ(F.View->Columns()[1].Width, 80);
    QTest::mouseRelease(F.View.get(), Qt::LeftButton, {}, Border);

    // A double click on the border fits the widest text of the last paint.
    F.View->FillIfNeeded();
    const int Widest = F.View->Columns()[1].MaxWidth;
    // A width above the minimum shows that the paint really measured a text.
    ASSERT_GT(Widest, 3);
    QTest::mouseDClick(F.View.get(), Qt::LeftButton, {}, F.Border(0));
    EXPECT_EQ(F.View->Columns()[1].Width, Widest);
}

TEST(DViewTest, CellsPaintInTheFontTheOwnerStyles)
{
    TViewFixture F(TRows{{"Wide text", "x"}});
    F.View->OnGetCellFont = [](TDView*, QFont& Font, int Column, int) { Font.setBold(Column == 0); };
    QFont Bold = F.View->font();
    Bold.setBold(true);
    const int BoldWidth = QFontMetrics(Bold).horizontalAdvance(QStringLiteral("Wide text"));
    // If bold were no wider than the normal font, the width below would prove nothing.
    ASSERT_NE(BoldWidth, QFontMetrics(F.View->font()).horizontalAdvance(QStringLiteral("Wide text")));
    F.View->FillIfNeeded();
    // The measured width is that of the text in the styled font plus 6 pixels for the cell.
    EXPECT_EQ(F.View->Columns()[0].MaxWidth, BoldWidth + 6);
    // The owner's styling of one cell must not carry over to the next.
    EXPECT_FALSE(F.View->CellFont(1, 0).bold());
}

TEST(DViewTest, SelectedRowPaintsInTheHighlightWithTheFocus)
{
    TViewFixture F({{"a"}, {"b"}});
    // The highlight expected below is the one for a focused view, so the view must have the focus
    // before it paints.
    F.Show();
    F.Click(F.Cell(0, 1));
    F.View->FillIfNeeded();
    const QPoint Inside = F.View->CellRect(0, 1).topLeft() + QPoint(5, 5);
    const QPoint Other = F.View->CellRect(0, 0).topLeft() + QPoint(5, 5);
    EXPECT_EQ(F.View->Bitmap().Pixel(Inside.x(), Inside.y()), ScaleColor(ColorToRGB(clHighlight), 63109));
    EXPECT_EQ(F.View->Bitmap().Pixel(Other.x(), Other.y()), ColorToRGB(clWindow));
}

// Ctrl+F of the views opens the real find window while it lives.
struct TFindWindowInstalled {
    TFindWindowInstalled() { SetFindPresenter(ShowFindWindow); }
    ~TFindWindowInstalled() { FreeFindWindow(); }
};

// Sets the global MainIni for one test. The folder is a member, so it is ready before the
// constructor's body runs and is removed only after the destructor has deleted the engine.
struct TTestMainIni {
    TTestMainIni() { MainIni = new TDIniFile(Folder.File(QStringLiteral("Tarvin.ini"))); }
    ~TTestMainIni()
    {
        delete MainIni;
        // The pointer is global, so it must not be left pointing at the deleted engine.
        MainIni = nullptr;
    }
    TTestFolder Folder;
};

TEST(DViewTest, FindWindowFiltersTheRowsWhileItIsOpen)
{
    // Declared before the view's fixture, so the find window is freed only after the view is gone.
    TFindWindowInstalled Installed;
    TViewFixture F({{"this is my pen", "x"}, {"other", "this is my pencil"}, {"that was my pen", "y"}});
    F.Show();
    F.Key(Qt::Key_F, Qt::ControlModifier);
    TfFindDialog* Window = FindWindow();
    ASSERT_NE(Window, nullptr);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Window->TextFilter(), F.View->TextFilter());
    // Each part has to begin a word: "this is my pen" fits, and so does the pencil in the second
    // column of "other", while "that was my pen" has no word with i.
    QTest::keyClicks(Window->cbPattern->lineEdit(), "t i m p");
    EXPECT_EQ(F.View->FilteredRowCount(), 2);
    EXPECT_EQ(F.Shown(0), QStringList({"this is my pen", "other"}));
    // Every switch takes effect at once.
    Window->cbInteligentMode->setChecked(false);
    // Taken literally, "t i m p" occurs in no cell.
    EXPECT_EQ(F.View->FilteredRowCount(), 0);
    Window->cbInteligentMode->setChecked(true);
    EXPECT_EQ(F.View->FilteredRowCount(), 2);
    Window->close();
    EXPECT_FALSE(Window->isVisible());
    // Closing the window gives the view all its rows back.
    EXPECT_EQ(F.View->FilteredRowCount(), 3);
    EXPECT_TRUE(F.View->TextFilter()->IsEmpty());
}

TEST(DViewTest, FindWindowOkKeepsThePatternForTheNextWindow)
{
    // The pattern and the switches have to outlast the first window, and this is where they are
    // kept in between.
    TTestMainIni Ini;
    TFindWindowInstalled Installed;
    TViewFixture F({{"alpha"}, {"beta"}});
    F.Show();
    F.Key(Qt::Key_F, Qt::ControlModifier);
    // A QPointer turns null when the window is deleted, which is checked once the second one has
    // opened.
    QPointer<TfFindDialog> First = FindWindow();
    QTest::keyClicks(First->cbPattern->lineEdit(), "be");
    First->cbIgnoreCaseSensitive->setChecked(false);
    EXPECT_EQ(F.View->FilteredRowCount(), 1);
    // Enter in the pattern is the default button.
    QTest::keyClick(First->cbPattern->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(First->isVisible());
    EXPECT_EQ(First->cbPattern->itemText(0), "be");
    // Enter stores the pattern and ends the filter: all rows return, and the view's filter is back
    // to ignoring case.
    EXPECT_EQ(F.View->FilteredRowCount(), 2);
    EXPECT_TRUE(F.View->TextFilter()->IsEmpty());
    EXPECT_TRUE(F.View->TextFilter()->IgnoreCaseSensitive());

    // The next window replaces this one and filters with what it stored.
    F.Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(First.isNull());
    TfFindDialog* Second = FindWindow();
    EXPECT_EQ(Second->cbPattern->count(), 1);
    EXPECT_EQ(Second->cbPattern->currentText(), "be");
    EXPECT_FALSE(Second->cbIgnoreCaseSensitive->isChecked());
    EXPECT_FALSE(F.View->TextFilter()->IgnoreCaseSensitive());
    // The stored pattern filters as soon as the window opens, without anything being typed.
    EXPECT_EQ(F.View->FilteredRowCount(), 1);
}

TEST(DViewTest, SerializeRepairsRepeatedOrders)
{
    // A view with a parent window is stored under both names, hence the section fMain.DView1.
    QWidget Form;
    Form.setObjectName(QStringLiteral("fMain"));
    TViewFixture F({{"b", "x", "1"}, {"a", "y", "2"}});
    F.View->setParent(&Form);
    TTestFolder Folder;
    TDIniFile Ini(Folder.File(QStringLiteral("a.ini")));
    // The text holds two faults on purpose: a second sort key for column 7 of three, and an order
    // that names column 1 twice and column 2 not at all.
    Ini.LoadFromText(QStringLiteral("[fMain.DView1]\nSortByCount=2\nSortBy=2\nSortBySwap=1\nSortBy1=7\n"
                                    "SortBySwap1=0\nWidth0=50\nOrder0=1\nOrder1=1\nOrder2=0\n"));
    F.View->Serialize(Ini, false);
    // Each column appears exactly once again: the repeated 1 counts once, and the column left out
    // is put at the end.
    EXPECT_EQ(F.View->ColumnOrder(), std::vector<int32_t>({1, 0, 2}));
    EXPECT_EQ(F.View->Columns()[0].Width, 50);
    EXPECT_EQ(F.View->SortByIndexes(), std::vector<int32_t>({2})); // the unknown column's key is dropped
    // The remaining key is descending, as its SortBySwap of 1 says.
    EXPECT_EQ(F.Shown(2), QStringList({"2", "1"}));

    F.View->Serialize(Ini, true);
    const QString Text = Ini.SaveToText();
    EXPECT_TRUE(Text.contains(QStringLiteral("Zoom=1\r\nOffsetX=0\r\nOffsetY=0\r\nDisplayMode=dmCustom\r\nCenter=1\r\n"
                                             "Grate=0\r\nGrateColor=16777215\r\nSortByCount=1\r\nSortBy=2\r\n"
                                             "SortBySwap=1\r\nWidth0=50\r\nOrder0=1\r\nWidth1=80\r\nOrder1=0\r\n")))
        << Text.toStdString();
    // The dropped key must also disappear from the text, where it was loaded from, and not stay
    // behind beside a count of 1.
    EXPECT_FALSE(Text.contains(QStringLiteral("SortBy1"))) << Text.toStdString();
    // A parent widget deletes its children, so the view is taken out of the form and the fixture's
    // pointer remains its one owner.
    F.View->setParent(nullptr);
}

TEST(DViewTest, AccessibleAsATableWithItsCells)
{
    TViewFixture F({{"a0", "b0"}, {"a1", "b1"}, {"a2", "b2"}});
    F.View->SetSortBy(0);
    F.View->SelectRow(1);
    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(F.View.get());
    ASSERT_NE(Interface, nullptr);
    EXPECT_EQ(Interface->role(), QAccessible::Table);
    QAccessibleTableInterface* Table = Interface->tableInterface();
    ASSERT_NE(Table, nullptr);
    EXPECT_EQ(Table->rowCount(), 3);
    EXPECT_EQ(Table->columnCount(), 2);
    EXPECT_EQ(Table->columnDescription(1), "B");
    EXPECT_EQ(Table->cellAt(2, 1)->text(QAccessible::Name), "b2");
    EXPECT_EQ(Table->selectedRows(), QList<int>({1}));
    EXPECT_TRUE(Table->cellAt(1, 0)->state().selected);
    // The children run row by row with the header first, so with two columns child 1 is the header
    // of column B.
    QAccessibleInterface* Header = Interface->child(1);
    EXPECT_EQ(Header->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(Header->text(QAccessible::Name), "B");
    QAccessibleInterface* Cell = Table->cellAt(2, 0);
    // The header counts as a row, so the cell at row 2, column 0 has the index (2 + 1) * 2 + 0 =
    // 6.
    EXPECT_EQ(Interface->indexOfChild(Cell), 3 * 2);
    EXPECT_EQ(Cell->tableCellInterface()->columnHeaderCells().value(0), Interface->child(0));
    EXPECT_TRUE(Table->selectRow(2));
    // Selecting through the accessible table reaches the view's own selection.
    EXPECT_TRUE(F.View->RowSelected(2));
    // The cells follow the view's order.
    F.Rows.pop_back();
    // The row was removed from the data first; the view then learns the new count, and the table
    // interface obtained earlier has to follow it.
    F.View->SetRowCount(2);
    EXPECT_EQ(Table->rowCount(), 2);
    EXPECT_EQ(Table->cellAt(1, 0)->text(QAccessible::Name), "a1");
}

} // namespace
