/*
 * A table drawn as a scrollable picture: the owner supplies cell texts through callbacks, FRows
 * keeps filter, sort order and selection, and the cells in view are painted into the bitmap of
 * TDImage. DataChanged refreshes the row count, filters and sorts, hides empty columns, lays out
 * the widths and repaints. Two pairs of numbers must not be mixed up: a column's index in FColumns
 * and its position in FColumnOrder, and the owner's row number and a row's position in the
 * filtered, sorted order. Row clicks, movement keys and type search all end in ClickCell.
 */
#include "controls/uDView.h"

#include "config/uDIniFile.h"
#include "controls/uDForm.h"
#include "controls/uDViewAccess.h"
#include "controls/uTextFilter.h"
#include "files/uCharTable.h"
#include "messages/uMsg.h"
#include "messages/uTypes.h"
#include "platform/uCollation.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Shared by all views. While none is set, ShowFind still creates the filter but shows nothing.
TFindPresenter FindPresenter;

// Qt does not report the Scroll Lock state; the views follow its key.
bool ScrollLockOn = false;

// Pixels on either side of a column's right edge where the header still grabs it for resizing.
constexpr int BorderReach = 4;
// A header press released less than this many pixels away is a click; from this distance on it is
// a drag.
constexpr int ClickSlack = 3;
constexpr int MinColumnWidth = 3;
constexpr int TextMargin = 3;
constexpr int MaxWidthExtra = 6;
constexpr int CellWidthExtra = 16;
constexpr int ScrollIntoViewLeft = 24;
// From this many rows for each sort key a sort makes each text's collation
// key once and compares bytes; below, comparing the texts pair by pair, most
// pairs by their first letters alone, is cheaper (with one key keys pay
// between 100,000 and 250,000 rows; a second key is compared only where the
// first ties).
constexpr int KeyedSortRowsPerKey = 120'000;
constexpr uint32_t OddRowShade = 63109;

// "SortBy", "SortBy1", "SortBy2" ...: the first key has no number.
QString KeyName(const char* Name, int Index)
{
    const QString Base = QLatin1String(Name);
    return Index == 0 ? Base : Base + QString::number(Index);
}

Qt::Alignment TextAlignment(TAlignment Alignment)
{
    switch (Alignment) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    case taLeftJustify: break;
    }
    return Qt::AlignLeft;
}

// The text height of "W" and room around it.
int RowHeightOf(const QFont& Font) { return QFontMetrics(Font).boundingRect(QStringLiteral("W")).height() + 5; }

QFont MarkerFont(const QFont& Font)
{
    QFont Fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // pixelSize() is -1 for a font set in points, so the font's measured height stands in for it
    // then.
    Fixed.setPixelSize(Font.pixelSize() > 0 ? Font.pixelSize() : QFontMetrics(Font).height());
    return Fixed;
}

} // namespace

void SetFindPresenter(TFindPresenter Presenter) { FindPresenter = std::move(Presenter); }

TDView::TDView(QWidget* Parent) : TDImage(Parent)
{
    InstallViewAccessibility();
    SetHotTrack(true);
    // Shift belongs to the selection here.
    SetShiftScroll(false);
    setFont(StandardFont());
    // The row height depends on the font alone; event() measures it again at each font change.
    FRowHeight = RowHeightOf(font());
}

TDView::~TDView() = default;

// --- Columns and rows ----------------------------------------------------------

void TDView::SetColumnCount(int Value)
{
    Value = std::max(Value, 0);
    if (Value == FColumnCount)
        return;
    TColumn Empty;
    Empty.Caption = TranslateText(QStringLiteral("<Empty>"));
    FColumns.resize(size_t(Value), Empty);
    // Removed columns leave the order wherever they stand and the rest keep their sequence; new
    // ones join at the end. The order 2, 0, 1 cut to two columns becomes 0, 1, and grown to three
    // again 0, 1, 2.
    std::erase_if(FColumnOrder, [Value](int32_t Index) { return Index >= Value; });
    for (int Index = FColumnCount; Index < Value; ++Index)
        FColumnOrder.push_back(Index);
    FRows.DropSortKeys(Value);
    FColumnCount = Value;
    // FActualColumn is a position, and positions now end at Value - 1; -1 means no current column.
    if (FActualColumn >= Value)
        FActualColumn = -1;
    LayoutColumns();
    Invalidate();
}

void TDView::SetColumn(int Index, const QString& Caption, int Width, TAlignment Alignment, bool Sortable,
                       bool OwnDraw)
{
    if (Index < 0 || Index >= FColumnCount)
        return;
    TColumn& Column = FColumns[size_t(Index)];
    Column.Caption = Caption;
    Column.Width = Width;
    Column.Alignment = Alignment;
    Column.Click = Sortable;
    Column.OwnDraw = OwnDraw;
    Column.RealWidth = 0;
    LayoutColumns();
    Invalidate();
}

void TDView::AddColumn(const QString& Caption, int Width, TAlignment Alignment, bool Sortable, bool OwnDraw)
{
    SetColumnCount(FColumnCount + 1);
    SetColumn(FColumnCount - 1, Caption, Width, Alignment, Sortable, OwnDraw);
}

void TDView::AddColumns(std::initializer_list<TColumnDef> Definitions)
{
    for (const TColumnDef& Definition : Definitions)
        AddColumn(Definition.Caption, Definition.Width, Definition.Alignment);
}

void TDView::SetAllSortable(bool Sortable)
{
    for (TColumn& Column : FColumns)
        Column.Click = Sortable;
    Invalidate();
}

void TDView::SetRowCount(int Value)
{
    Value = std::max(Value, 0);
    // An unchanged count returns without filtering or sorting, so new data in the same number of
    // rows needs DataChanged.
    if (Value == FRows.Count())
        return;
    FRows.SetCount(Value);
    FilterAndSort();
    Invalidate();
    NotifyModelReset();
}

void TDView::SetRowSelected(int Row, bool Value)
{
    if (Row < 0 || Row >= FRows.Count())
        return;
    FRows.SetSelected(Row, Value);
    Invalidate();
}

void TDView::LayoutColumns()
{
    // A column of width 0 takes an equal share of the view's width, counted over hidden columns
    // too. In a view 600 wide with three columns that is 200, or 300 at zoom 1.5.
    const int Share = FColumnCount > 0 ? width() / FColumnCount : 0;
    int64_t Sum = 0;
    for (TColumn& Column : FColumns) {
        Column.RealWidth = int(std::lround(TargetZoom * (Column.Width ? Column.Width : Share)));
        // A hidden column has a width as well but adds nothing to the content.
        if (Column.Visible)
            Sum += Column.RealWidth;
    }
    // Summed in 64 bits and then limited, so very wide columns at a high zoom cannot overflow the
    // int.
    FContentWidth = int(std::clamp<int64_t>(Sum, 0, INT_MAX));
    UpdateLayout();
}

QSize TDView::ZoomedContentSize() const
{
    // The extra row is the header. The product is formed in 64 bits, since many rows times their
    // height can exceed an int.
    const int64_t Height = (int64_t(FRows.FilteredCount()) + 1) * FRowHeight;
    return {FContentWidth, int(std::min<int64_t>(Height, INT_MAX))};
}

std::vector<TDView::TVisibleColumn> TDView::VisibleColumns() const
{
    std::vector<TVisibleColumn> Result;
    // Left and Right are in content coordinates, before scrolling, and Right is the first pixel
    // after the column.
    int Left = 0;
    for (int Position = 0; Position < int(FColumnOrder.size()); ++Position) {
        const int Index = FColumnOrder[size_t(Position)];
        const TColumn& Column = FColumns[size_t(Index)];
        // A hidden column keeps its position but takes no room, so positions may skip: for the
        // order 2, 0, 1 with column 0 hidden, the result has positions 0 and 2.
        if (!Column.Visible)
            continue;
        Result.push_back({Position, Index, Left, Left + Column.RealWidth});
        Left += Column.RealWidth;
    }
    return Result;
}

std::vector<TDView::TVisibleColumn> TDView::ColumnsInView() const
{
    std::vector<TVisibleColumn> Result;
    for (TVisibleColumn Column : VisibleColumns()) {
        Column.Left -= OfsX();
        Column.Right -= OfsX();
        // Right is exclusive, so a column with Right at 0 lies wholly outside on the left.
        if (Column.Right > 0 && Column.Left < FNowMaxWidth)
            Result.push_back(Column);
    }
    return Result;
}

// --- Owner calls ----------------------------------------------------------------

template <class TCall>
bool TDView::OwnerCall(const TCall& Call)
{
    // Catches the program's Exception type and reports the failure, so that callers can fall back
    // to a default; exceptions of other types pass through.
    try {
        Call();
        return true;
    } catch (const Exception& E) {
        LogException(E, this);
        return false;
    }
}

QString TDView::CellText(int Column, int Row, const QRect& Rect)
{
    QString Data;
    // Whatever the owner wrote before it failed is dropped, so the cell counts as empty.
    if (OnGetData && !OwnerCall([&] { OnGetData(this, Data, Column, Row, Rect); }))
        Data.clear();
    return Data;
}

// The result may point into Buffer, which must then live and stay unchanged as long as the view is
// used. With OnGetText the characters are the owner's and Buffer is not touched.
QStringView TDView::CellTextView(int Column, int Row, QString& Buffer)
{
    if (!OnGetText) {
        Buffer = CellText(Column, Row);
        return Buffer;
    }
    QStringView Text;
    if (!OwnerCall([&] { Text = OnGetText(this, Column, Row); }))
        Text = {};
    return Text;
}

QFont TDView::CellFont(int Column, int Row)
{
    QFont Font = font();
    if (OnGetCellFont && !OwnerCall([&] { OnGetCellFont(this, Font, Column, Row); }))
        Font = font();
    return Font;
}

// --- Filtering and sorting ------------------------------------------------------------

void TDView::FilterAndSort()
{
    if (!FTextFilter || FTextFilter->IsEmpty())
        FRows.Filter({});
    else
        FRows.Filter([this, Buffer = QString()](int Row) mutable {
            // One accepted column is enough to keep the row, and hidden columns are searched too.
            for (int Column = 0; Column < FColumnCount; ++Column)
                if (FTextFilter->Accept(CellTextView(Column, Row, Buffer)))
                    return true;
            return false;
        });
    // The limit grows with the number of sort keys: 120,000 rows for one, 240,000 for two. Without
    // a key it is 0, so the pairwise sort is not chosen.
    const int64_t KeyedSortRows = int64_t(KeyedSortRowsPerKey) * int64_t(FRows.SortByIndexes().size());
    // An owner with OnColumnClick sorts the rows itself, so both ways of sorting by text are
    // passed over for it.
    if (FRows.FilteredCount() > 1 && !OnColumnClick && FRows.FilteredCount() < KeyedSortRows)
        SortByTextsAtOnce();
    else if (FRows.FilteredCount() > 1)
        FRows.Sort([this](int Column) {
            if (!OnColumnClick) {
                SortByTexts(Column);
                return;
            }
            // Names the column being sorted for as long as the owner's handler runs; outside it
            // FSortBy is -1.
            FSortBy = Column;
            OwnerCall([&] { OnColumnClick(this, Column); });
            FSortBy = -1;
        });
    // Filtering changes the number of rows shown and with it the content's height and the scroll
    // range.
    UpdateLayout();
}

void TDView::SortByTexts(int Column)
{
    const std::span<int32_t> Order = RowOrder();
    // One collation key per row, compared as bytes: far cheaper than a
    // collation per comparison.
    std::vector<int32_t> Positions;
    {
        TCollationKeys Keys{QLocale()};
        Keys.Reserve(Order.size());
        QString Buffer;
        for (const int32_t Row : Order)
            Keys.Add(CellTextView(Column, Row, Buffer));
        // Equal texts keep the order they had, so an order made by an earlier pass over another
        // column survives within them.
        Positions = Keys.StableOrder();
    }
    // Positions index Order as it was before the sort, so they are turned into row numbers before
    // Order is overwritten. With Order 7, 4, 9 and positions 2, 0, 1 the result is 9, 7, 4.
    for (int32_t& Position : Positions)
        Position = Order[size_t(Position)];
    std::copy(Positions.begin(), Positions.end(), Order.begin());
}

void TDView::SortByTextsAtOnce()
{
    const std::vector<int32_t>& Columns = FRows.SortByIndexes();
    const std::span<const int32_t> Order = RowOrder();
    const TCollator Collator{QLocale()};
    // Each text fetched and prepared once, not at every comparison; a copy
    // only where the owner gives none in place.
    std::vector<std::vector<QString>> Copies(Columns.size());
    std::vector<std::vector<TCollator::TText>> Texts(Columns.size());
    QString Unused;
    for (size_t k = 0; k < Columns.size(); ++k) {
        Texts[k].reserve(Order.size());
        // The list gets its full size before any text is prepared: growing it later could move
        // strings that prepared texts may still refer to.
        if (!OnGetText)
            Copies[k].resize(Order.size());
        for (size_t i = 0; i < Order.size(); ++i)
            Texts[k].push_back(
                Collator.Prepare(CellTextView(Columns[k], Order[i], OnGetText ? Unused : Copies[k][i])));
    }
    // A and B are places in Order as it stood when the texts were fetched, not row numbers, since
    // Texts was filled in that sequence.
    FRows.SortAtOnce([&](size_t Key, int32_t A, int32_t B) {
        return Collator.Compare(Texts[Key][size_t(A)], Texts[Key][size_t(B)]);
    });
}

void TDView::SetSortBy(int Column)
{
    // A column that does not exist or cannot be sorted is passed on as -1.
    FRows.SetSortKey(Column >= 0 && Column < FColumnCount && FColumns[size_t(Column)].Click ? Column : -1);
    FilterAndSort();
    Invalidate();
    NotifyModelReset();
}

void TDView::HeaderClick(int Position, bool Ctrl)
{
    // The header works with positions and the sort keys with column indexes, so the position is
    // translated first. DataChanged then also asks the owner for the row count again.
    FRows.ClickSortKey(FColumnOrder[size_t(Position)], Ctrl);
    DataChanged();
}

// --- Data ---------------------------------------------------------------------------

void TDView::ScanColumns()
{
    // Without texts to judge by, every column is shown; an empty table would otherwise lose its
    // whole header.
    if (!OnGetData || FRows.Count() == 0) {
        for (TColumn& Column : FColumns)
            Column.Visible = true;
        return;
    }
    for (int Index = 0; Index < FColumnCount; ++Index) {
        bool Visible = false;
        // Stops at the first text found, so only an empty column costs a call for every row. All
        // rows are looked at, not just the filtered ones, so a filter does not make columns
        // vanish.
        for (int Row = 0; Row < FRows.Count() && !Visible; ++Row)
            Visible = !CellText(Index, Row).isEmpty();
        FColumns[size_t(Index)].Visible = Visible;
    }
}

void TDView::DataChanged()
{
    const int Before = FRows.Count();
    if (OnGetRowCount) {
        // Starts from the present count, which stays in force if the owner's call fails.
        int Count = FRows.Count();
        OwnerCall([&] { Count = OnGetRowCount(this); });
        SetRowCount(Count);
    }
    // A new row count filtered and sorted already.
    if (FRows.Count() == Before)
        FilterAndSort();
    // Visibility must be known before the layout, which leaves hidden columns out of the content's
    // width.
    ScanColumns();
    LayoutColumns();
    Invalidate();
    NotifyModelReset();
}

// --- Selection ------------------------------------------------------------------------

void TDView::SetActualRow(int Value)
{
    if (Value == FRows.ActualRow())
        return;
    FRows.SetActualRow(Value);
    // A row without a place in the current order has no position to scroll to, and the view stays
    // where it is.
    const int Position = ActualPosition();
    if (Position >= 0)
        ScrollIntoView(FActualColumn, Position);
    Invalidate();
}

// Works in content coordinates. With rows 20 high, P = 3 asks for the rows from 60 to 99: that is
// two heights, because the header covers the top one.
void TDView::ScrollIntoView(int C, int P)
{
    // If C names no visible column, as -1 does, both edges stay at the present offset and the view
    // does not move sideways.
    int Left = FOfsX, Right = FOfsX;
    for (const TVisibleColumn& Column : VisibleColumns())
        if (Column.Position == C) {
            Left = Column.Left - ScrollIntoViewLeft;
            Right = Column.Right - 1;
        }
    // The row below the header that stays in place, and the one after it.
    OffsetOnRect(QRect(QPoint(Left, P * FRowHeight), QPoint(Right, (P + 2) * FRowHeight - 1)));
}

// Selection and current column are updated before OnCellClick, so the owner's handler already sees
// the new state. P may lie outside the rows; it is then still passed on, but not scrolled to.
void TDView::ClickCell(int C, int P, Qt::KeyboardModifiers S)
{
    const bool Valid = P >= 0 && P < FRows.FilteredCount();
    FRows.Click(P, S);
    FActualColumn = C;
    if (OnCellClick)
        OwnerCall([&] { OnCellClick(this, C, P, S); });
    if (Valid)
        ScrollIntoView(C, P);
    Invalidate();
    NotifyCurrentCell();
}

void TDView::SelectRow(int Index)
{
    // Index is a position in the filtered order, not the owner's row number.
    if (Index < 0 || Index >= FRows.FilteredCount())
        return;
    FRows.SelectAt(Index);
    if (OnCellClick)
        OwnerCall([&] { OnCellClick(this, -1, Index, {}); });
    Invalidate();
}

void TDView::SelectAll()
{
    FRows.SelectAll();
    // Column and row -1 tell the owner that the selection changed without a single cell being
    // clicked; DeselectAll and SelectInvert report the same way.
    if (OnCellClick)
        OwnerCall([&] { OnCellClick(this, -1, -1, {}); });
    Invalidate();
}

void TDView::DeselectAll()
{
    FRows.DeselectAll();
    if (OnCellClick)
        OwnerCall([&] { OnCellClick(this, -1, -1, {}); });
    Invalidate();
}

void TDView::SelectInvert()
{
    FRows.SelectInvert();
    if (OnCellClick)
        OwnerCall([&] { OnCellClick(this, -1, -1, {}); });
    Invalidate();
}

// --- Sizes ------------------------------------------------------------------------------

int TDView::CellWidth(const QString& Text) const
{
    // Measured in the plain form of the view's font, whatever style a cell may be given.
    QFont Normal = font();
    Normal.setBold(false);
    Normal.setItalic(false);
    return std::max(MinColumnWidth, QFontMetrics(Normal).horizontalAdvance(Text) + CellWidthExtra);
}

int TDView::IdealHeight() const
{
    // The view has no frame of its own; 2 for the focus frame's bottom.
    constexpr int FrameWidth = 0;
    // Counts every row, filtered out or not, and the header: 10 rows of 20 pixels give 11 × 20 + 2
    // = 222.
    return (FRows.Count() + 1) * FRowHeight + FrameWidth + 2;
}

void TDView::OptimalColumnsWidth()
{
    for (int Index = 0; Index < FColumnCount; ++Index) {
        TColumn& Column = FColumns[size_t(Index)];
        if (!Column.Visible)
            continue;
        // Asks for every cell of the column, so the cost grows with the whole table. Captions are
        // not measured.
        int Widest = MinColumnWidth;
        for (int Row = 0; Row < FRows.Count(); ++Row)
            Widest = std::max(Widest, CellWidth(CellText(Index, Row)));
        // Width is the size before zooming; LayoutColumns turns it into RealWidth.
        Column.Width = Widest;
    }
    LayoutColumns();
    Invalidate();
}

void TDView::SetZoom(double Value)
{
    TDImage::SetZoom(Value);
    // The column widths depend on TargetZoom and must be laid out again after the zoom changes.
    // Row heights do not follow the zoom.
    LayoutColumns();
}

void TDView::ScrollPageY(int N)
{
    // A page is the number of whole rows below the header, and at least one: with a height of 210
    // and rows of 20 it is 190 / 20 = 9.
    const int Page = std::max(1, (FNowMaxHeight - FRowHeight) / FRowHeight);
    ScrollTo(FOfsX, FOfsY + N * Page * FRowHeight);
}

void TDView::ScrollLineY(int N) { ScrollTo(FOfsX, FOfsY + N * FRowHeight); }

void TDView::resizeEvent(QResizeEvent* Event)
{
    TDImage::resizeEvent(Event);
    // Columns without a width of their own share the view's width, so they change with it.
    LayoutColumns();
}

// --- Clipboard and settings ---------------------------------------------------------------

void TDView::CopySelection()
{
    // The text follows the screen: visible columns in their current order, separated by tabs.
    const std::vector<TVisibleColumn> Columns = VisibleColumns();
    QString Text;
    for (const int32_t Row : RowOrder()) {
        if (!FRows.Selected(Row))
            continue;
        QString Line;
        for (const TVisibleColumn& Column : Columns)
            Line += CellText(Column.Index, Row) + u'\t';
        // Each column adds a tab, so a row of empty cells is still copied; the line is empty only
        // if no column is visible.
        if (Line.isEmpty())
            continue;
        Line.chop(1);
        Text += Line + QStringLiteral("\r\n");
    }
    // With nothing selected the clipboard keeps what it held.
    if (!Text.isEmpty())
        QGuiApplication::clipboard()->setText(Text);
}

void TDView::Serialize(TDIniFile& IniFile, bool Save)
{
    const QString Section = SettingsSection();
    // Emptied before anything is written, so that keys of sort columns or columns that no longer
    // exist do not stay behind.
    if (Save)
        IniFile.EmptySection(Section);
    TDImage::Serialize(IniFile, Save);

    const std::vector<int32_t>& Keys = FRows.SortByIndexes();
    int32_t KeyCount = Save ? int32_t(Keys.size()) : 1;
    IniFile.RWNum(Section, QStringLiteral("SortByCount"), KeyCount, Save);
    // Limits the loop whatever number the file holds; there cannot be more useful keys than
    // columns.
    KeyCount = std::clamp(KeyCount, 0, FColumnCount);
    std::vector<int32_t> Indexes;
    std::vector<bool> Orders;
    for (int i = 0; i < KeyCount; ++i) {
        // When loading, the present keys serve as starting values. Beyond them the column starts
        // at -1, which the check below drops.
        const bool Known = size_t(i) < Keys.size();
        int32_t Column = Known ? Keys[size_t(i)] : -1;
        bool Descending = Known && FRows.SortByOrders()[size_t(i)];
        IniFile.RWNum(Section, KeyName("SortBy", i), Column, Save);
        IniFile.RWBool(Section, KeyName("SortBySwap", i), Descending, Save);
        // Keys on unknown, unsortable or repeated columns are dropped.
        if (Column >= 0 && Column < FColumnCount && FColumns[size_t(Column)].Click
            && std::find(Indexes.begin(), Indexes.end(), Column) == Indexes.end()) {
            Indexes.push_back(Column);
            Orders.push_back(Descending);
        }
    }

    std::vector<bool> Placed(static_cast<size_t>(FColumnCount));
    for (int j = 0; j < FColumnCount; ++j) {
        TColumn& Column = FColumns[size_t(j)];
        IniFile.RWNum(Section, QStringLiteral("Width") + QString::number(j), Column.Width, Save);
        int32_t Index = Save ? FColumnOrder[size_t(j)] : j;
        IniFile.RWNum(Section, QStringLiteral("Order") + QString::number(j), Index, Save);
        if (Save)
            continue;
        Column.Width = std::max(Column.Width, 0);
        // Every column keeps exactly one place: a repeated one gives way to
        // the lowest column not placed yet.
        Index = std::clamp(Index, 0, FColumnCount - 1);
        // For three columns and a stored order 1, 1, 0, the second 1 gives way to 0 and the 0
        // after it to 2, so the order becomes 1, 0, 2. A free column is always found, because only
        // j of them are placed so far.
        if (Placed[size_t(Index)])
            Index = int32_t(std::find(Placed.begin(), Placed.end(), false) - Placed.begin());
        Placed[size_t(Index)] = true;
        FColumnOrder[size_t(j)] = Index;
    }
    if (Save)
        return;
    // Applied only after all keys and columns are read; the layout that follows needs the new
    // widths and order.
    FRows.SetSortKeys(std::move(Indexes), std::move(Orders));
    FilterAndSort();
    LayoutColumns();
    Invalidate();
}

// --- Hit test ------------------------------------------------------------------------------

TViewAction TDView::CellAt(int X, int Y, int& ColumnPosition, int& RowPosition) const
{
    // Both outputs hold positions, not indexes, and -1 means none.
    ColumnPosition = RowPosition = -1;
    if (X < 0 || Y < 0 || X >= FNowMaxWidth || Y >= FNowMaxHeight)
        return vaNone;
    // Only the horizontal offset is added here, as the header does not scroll with the rows.
    const int CX = X + OfsX();
    const std::vector<TVisibleColumn> Columns = VisibleColumns();
    if (Y < FRowHeight) {
        // Resizing is tested before clicking, and the nearest edge wins. An edge at 100 is caught
        // from 96 to 104, which for the last column reaches past the table.
        int Nearest = BorderReach + 1;
        for (const TVisibleColumn& Column : Columns)
            if (const int Distance = std::abs(CX - Column.Right); Distance < Nearest) {
                Nearest = Distance;
                ColumnPosition = Column.Position;
            }
        if (ColumnPosition >= 0)
            return vaColumnResize;
    }
    for (const TVisibleColumn& Column : Columns)
        if (CX >= Column.Left && CX < Column.Right)
            ColumnPosition = Column.Position;
    if (ColumnPosition < 0)
        return vaNone;
    if (Y < FRowHeight)
        return vaColumnClick;
    // The header's height is taken off because rows start below it. With rows of 20 and an offset
    // of 30, Y = 45 gives (45 + 30 - 20) / 20 = row 2.
    const int Row = (Y + OfsY() - FRowHeight) / FRowHeight;
    if (Row >= FRows.FilteredCount()) {
        // Below the last row the column found above is taken back, so the place counts as empty
        // workspace.
        ColumnPosition = -1;
        return vaNone;
    }
    RowPosition = Row;
    return vaRow;
}

QRect TDView::CellRect(int ColumnPosition, int RowPosition) const
{
    for (const TVisibleColumn& Column : VisibleColumns())
        if (Column.Position == ColumnPosition) {
            // A negative row means the header, which stays at the top. Row 2 with rows of 20 and
            // an offset of 30 starts at 3 × 20 - 30 = 30.
            const int Top = RowPosition < 0 ? 0 : (RowPosition + 1) * FRowHeight - OfsY();
            return QRect(Column.Left - OfsX(), Top, Column.Right - Column.Left, FRowHeight);
        }
    return QRect();
}

// --- Mouse ---------------------------------------------------------------------------------

void TDView::mousePressEvent(QMouseEvent* Event)
{
    const QPoint Pos = Event->position().toPoint();
    const Qt::KeyboardModifiers Mods = Event->modifiers();
    const bool Left = Event->button() == Qt::LeftButton;
    // True only over the content, not over a scroll bar, and while the base class has no mouse
    // action under way.
    const bool OnContent = HitTest(Pos.x(), Pos.y()) == mwScroll && MouseAction == mwNone;
    if (OnContent && (Left || Event->button() == Qt::RightButton)) {
        setFocus(Qt::MouseFocusReason);
        ViewHitTest(Pos.x(), Pos.y());
        LWhere = Where;
        switch (Where) {
        case vaRow:
            // A right press on a selected row keeps the selection, so several selected rows are
            // not reduced to one; on an unselected row it selects like a left press.
            if (Left || !RowSelected(FRows.Order()[size_t(IY)]))
                ClickCell(IX, IY, Mods);
            break;
        case vaColumnClick:
            if (Left) {
                // Whether this becomes a sort or a move is decided at release, by the distance
                // from DragFrom.
                DragColumn = IX;
                DragFrom = Pos.x();
            }
            break;
        case vaColumnResize:
            if (Left) {
                TColumn& Column = FColumns[size_t(FColumnOrder[size_t(IX)])];
                // ColumnMove is a column index, unlike DragColumn, which is a position.
                ColumnMove = FColumnOrder[size_t(IX)];
                // Kept so that Escape can restore the width.
                ColumnMoveW = Column.Width;
                // From the width in use, so a shared column does not jump.
                ColumnMoveX = Pos.x() - int(std::lround(Column.RealWidth / TargetZoom));
            }
            break;
        case vaNone:
            // A press on empty space clears the selection, unless Shift or Ctrl shows that it is
            // being extended.
            if (!(Mods & (Qt::ShiftModifier | Qt::ControlModifier)))
                DeselectAll();
            break;
        }
    }
    TDImage::mousePressEvent(Event);
}

void TDView::mouseMoveEvent(QMouseEvent* Event)
{
    TDImage::mouseMoveEvent(Event);
    const QPoint Pos = Event->position().toPoint();
    if (ColumnMove >= 0) {
        // ColumnMoveX is the pointer's place minus the width at the press. Pressed at 300 on a
        // column 100 wide at zoom 1, it is 200, so moving to 310 gives a width of 110.
        FColumns[size_t(ColumnMove)].Width = std::max(MinColumnWidth, Pos.x() - ColumnMoveX);
        LayoutColumns();
        Invalidate();
        return;
    }
    // Hovering is not followed while a header is dragged or the base class handles a press.
    if (DragColumn < 0 && MouseAction == mwNone)
        UpdateHot(Pos.x(), Pos.y());
}

void TDView::UpdateHot(int X, int Y)
{
    const bool OnContent = HitTest(X, Y) == mwScroll;
    ViewHitTest(X, Y);
    const int Row = Where == vaRow ? IY : -1;
    const int Column = Where == vaColumnClick ? IX : -1;
    // The cursor is left alone over the scroll bars.
    if (OnContent)
        setCursor(Where == vaColumnResize ? QCursor(Qt::SplitHCursor) : AreaCursor());
    // Repainting only when another row or header is under the pointer keeps plain mouse movement
    // cheap.
    if (Row == HotRow && Column == HotColumn)
        return;
    HotRow = Row;
    HotColumn = Column;
    if (HotTrack())
        Invalidate();
}

void TDView::mouseReleaseEvent(QMouseEvent* Event)
{
    TDImage::mouseReleaseEvent(Event);
    if (Event->button() != Qt::LeftButton)
        return;
    ColumnMove = -1;
    if (DragColumn < 0)
        return;
    const int From = DragColumn;
    const QPoint Pos = Event->position().toPoint();
    // Cleared before the click or move is carried out, so the owner's handlers run with the drag
    // already over.
    DragColumn = -1;
    int Target = -1;
    for (const TVisibleColumn& Column : VisibleColumns())
        if (Pos.x() + OfsX() >= Column.Left && Pos.x() + OfsX() < Column.Right)
            Target = Column.Position;
    // Released 2 pixels away the press sorts; from 3 pixels on it moves the column, provided it
    // ends over another one.
    if (std::abs(Pos.x() - DragFrom) < ClickSlack) {
        if (FColumns[size_t(FColumnOrder[size_t(From)])].Click)
            HeaderClick(From, Event->modifiers().testFlag(Qt::ControlModifier));
    } else if (Target >= 0 && Target != From) {
        MoveColumn(From, Target);
    }
    DragFrom = -1;
}

void TDView::MoveColumn(int From, int To)
{
    // To is the position the column ends up with in either direction. Moving position 0 of A B C D
    // to 2 leaves B C D after the removal and gives B C A D; a current column B goes from position
    // 1 to 0.
    const int32_t Index = FColumnOrder[size_t(From)];
    FColumnOrder.erase(FColumnOrder.begin() + From);
    FColumnOrder.insert(FColumnOrder.begin() + To, Index);
    // The current column stays the same column.
    if (FActualColumn == From)
        FActualColumn = To;
    else if (FActualColumn > From && FActualColumn <= To)
        --FActualColumn;
    else if (FActualColumn < From && FActualColumn >= To)
        ++FActualColumn;
    LayoutColumns();
    Invalidate();
    NotifyModelReset();
}

void TDView::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // The second press of a double click is a press as well.
    mousePressEvent(Event);
    // A double click on a scroll bar, or with another button, ends with the press handled above.
    if (Event->button() != Qt::LeftButton || MouseAction != mwNone)
        return;
    if (LWhere == vaColumnResize && ColumnMove >= 0) {
        TColumn& Column = FColumns[size_t(ColumnMove)];
        // The press just passed on has started a resize; it is ended here so that the next mouse
        // movement does not change the width again.
        ColumnMove = -1;
        // MaxWidth was gathered during the last painting, so the column fits its caption and the
        // rows then in view, not the whole table.
        if (Column.MaxWidth > 0)
            Column.Width = Column.MaxWidth;
        LayoutColumns();
        Invalidate();
    } else if (LWhere == vaRow && OnDblClick) {
        OwnerCall([&] { OnDblClick(this); });
    }
}

void TDView::leaveEvent(QEvent* Event)
{
    if (HotRow >= 0 || HotColumn >= 0) {
        HotRow = HotColumn = -1;
        Invalidate();
    }
    TDImage::leaveEvent(Event);
}

bool TDView::event(QEvent* Event)
{
    if (Event->type() == QEvent::ToolTip) {
        const auto* Help = static_cast<QHelpEvent*>(Event);
        UpdateHint(Help->pos(), Help->globalPos());
        return true;
    }
    if (Event->type() == QEvent::FontChange) {
        // The row height enters the content's height, so the layout has to follow a new font.
        FRowHeight = RowHeightOf(font());
        UpdateLayout();
        Invalidate();
    }
    return TDImage::event(Event);
}

void TDView::UpdateHint(const QPoint& Pos, const QPoint& GlobalPos)
{
    ViewHitTest(Pos.x(), Pos.y());
    QString Text;
    int TextWidth = 0;
    const QFontMetrics Metrics(font());
    if (Where == vaRow) {
        const int Index = FColumnOrder[size_t(IX)];
        // The text of an owner-drawn column is not what its cell shows, so it gets no hint.
        if (!FColumns[size_t(Index)].OwnDraw) {
            Text = CellText(Index, FRows.Order()[size_t(IY)]);
            TextWidth = Metrics.horizontalAdvance(Text);
        }
    } else if (Where == vaColumnClick) {
        const int Index = FColumnOrder[size_t(IX)];
        Text = FColumns[size_t(Index)].Caption;
        // Caption and sort marker share the header cell, so both count towards the width that must
        // fit.
        TextWidth = Metrics.horizontalAdvance(Text)
                    + QFontMetrics(MarkerFont(font())).horizontalAdvance(SortMarker(Index));
    }
    // Row -1 asks for the header cell. With a cell 100 wide the hint appears from a text width of
    // 95, as 95 + 6 exceeds 100.
    const QRect Cell = CellRect(IX, Where == vaRow ? IY : -1);
    // A text cut by its cell shows whole.
    if (!Text.isEmpty() && TextWidth + 2 * TextMargin > Cell.width())
        QToolTip::showText(GlobalPos, Text, this, Cell);
    else
        QToolTip::hideText();
}

// --- Keys ----------------------------------------------------------------------------------

void TDView::keyPressEvent(QKeyEvent* Event)
{
    // Without the keypad flag, Enter and the arrows of the numeric keypad act like the main keys.
    const Qt::KeyboardModifiers Mods = Event->modifiers() & ~Qt::KeypadModifier;
    const int Key = Event->key();
    const bool Ctrl = Mods == Qt::ControlModifier;
    FShiftState = Event->modifiers();
    if (Key == Qt::Key_ScrollLock)
        ScrollLockOn = !ScrollLockOn;
    // Branches that set this to false hand the key on to TDImage at the end.
    bool Handled = true;
    if (Ctrl && Key == Qt::Key_A) {
        SelectAll();
    } else if (Ctrl && Key == Qt::Key_C) {
        CopySelection();
    } else if (Ctrl && Key == Qt::Key_F) {
        ShowFind();
    } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (OnDblClick) {
            // Makes the key look like a double click on a row to a handler that checks where the
            // click fell.
            Where = vaRow;
            OwnerCall([&] { OnDblClick(this); });
        } else {
            // A dialog's default button takes it.
            Event->ignore();
        }
        Handled = false;
    } else if (Key == Qt::Key_Escape) {
        // Escape is used up only if there is a resize or a search to cancel; otherwise it goes on,
        // for instance to close a dialog.
        const bool Busy = ColumnMove >= 0 || !FSearchText.isEmpty();
        FSearchText.clear();
        FLastKey = QChar();
        if (ColumnMove >= 0) {
            FColumns[size_t(ColumnMove)].Width = ColumnMoveW;
            ColumnMove = -1;
            LayoutColumns();
            Invalidate();
        }
        Handled = Busy;
    } else if (Key == Qt::Key_Space && !(Mods & ~(Qt::ShiftModifier | Qt::ControlModifier))) {
        // Plain Space is taken here and so never becomes part of a typed search.
        const int Position = ActualPosition();
        if (Position >= 0)
            ClickCell(FActualColumn, Position, Mods);
    } else if (!(Mods & ~(Qt::ShiftModifier | Qt::ControlModifier)) && MovementKey(Key, Mods)) {
    } else if (!Event->text().isEmpty() && Event->text()[0].isPrint()
               && !(Mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        TypeSearch(Event->text()[0]);
    } else {
        Handled = false;
    }
    if (!Handled) {
        // Noted before the base class runs, since its handler may change the flag; the event is
        // then ignored again so that it reaches the parent widget.
        const bool Ignored = !Event->isAccepted();
        TDImage::keyPressEvent(Event);
        if (Ignored || Key == Qt::Key_Escape)
            Event->ignore();
        return;
    }
    // Called only for keys the view has handled itself; the others returned above.
    if (OnKeyDown)
        OnKeyDown(this, Key, Event->modifiers());
}

bool TDView::MovementKey(int Key, Qt::KeyboardModifiers S)
{
    static const int Keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    if (std::find(std::begin(Keys), std::end(Keys), Key) == std::end(Keys))
        return false;
    // With Scroll Lock on, the picture view's keys scroll instead.
    if (ScrollLockOn)
        return false;
    const int Last = FRows.FilteredCount() - 1;
    // An empty table still uses up the movement keys, so they do not fall through to scrolling.
    if (Last < 0)
        return true;
    // -1 if there is no current row: Up then gives -2, which the limit below turns into row 0, and
    // Page Down counts from row 0.
    const int Current = ActualPosition();
    const int Page = std::max(1, (FNowMaxHeight - FRowHeight) / FRowHeight);
    int P = 0;
    switch (Key) {
    case Qt::Key_Up: P = Current - 1; break;
    case Qt::Key_Down: P = Current < 0 ? 0 : Current + 1; break;
    case Qt::Key_PageUp: P = Current - Page; break;
    case Qt::Key_PageDown: P = std::max(Current, 0) + Page; break;
    case Qt::Key_Home: P = 0; break;
    default: P = Last; break;
    }
    // With 5 rows, Page Down from position 3 with a page of 9 aims at 12 and lands on 4.
    ClickCell(FActualColumn, std::clamp(P, 0, Last), S);
    return true;
}

int TDView::FindRow(int From, const std::function<bool(const QString&)>& Matches)
{
    // FActualColumn must be a valid position here; TypeSearch checks it before calling.
    const int Column = FColumnOrder[size_t(FActualColumn)];
    for (int Step = 1; Step <= FRows.FilteredCount(); ++Step) {
        // Starts after From, wraps round and tries From last: for 5 rows and From = 3 the sequence
        // is 4, 0, 1, 2, 3, and for From = -1 it is 0 to 4.
        const int P = (std::max(From, -1) + Step) % FRows.FilteredCount();
        if (Matches(CellText(Column, FRows.Order()[size_t(P)])))
            return P;
    }
    return -1;
}

void TDView::TypeSearch(QChar Char)
{
    if (!OnGetData || FRows.FilteredCount() == 0 || FActualColumn < 0 || FActualColumn >= FColumnCount)
        return;
    const int Current = ActualPosition();
    int Found;
    // Repeating the last key steps to the next row that starts with that letter and does not
    // lengthen the search text.
    if (Char == FLastKey) {
        const QChar First = UpperAscii(Char);
        Found = FindRow(Current, [First](const QString& Text) { return !Text.isEmpty() && UpperAscii(Text[0]) == First; });
    } else {
        // A different key extends the text: "a" and then "b" looks for texts starting with "AB",
        // without regard to case.
        FSearchText += Char;
        const QString Wanted = FSearchText.toUpper();
        Found = FindRow(Current, [&Wanted](const QString& Text) { return Text.toUpper().startsWith(Wanted); });
        // After a miss only the last letter is kept, so the next key continues from it and not
        // from the whole failed text.
        if (Found < 0)
            FSearchText = FSearchText.right(1);
    }
    FLastKey = Char;
    if (Found >= 0)
        ClickCell(FActualColumn, Found, Qt::NoModifier);
}

void TDView::ShowFind()
{
    if (!FTextFilter) {
        // Created at the first search and kept afterwards. Parented to the view, it is deleted
        // with it, so the pointer its handler captures does not outlive the view.
        FTextFilter = new TTextFilter;
        FTextFilter->setParent(this);
        FTextFilter->OnUpdate = [this](TTextFilter*) {
            FilterAndSort();
            Invalidate();
            NotifyModelReset();
        };
    }
    if (FindPresenter)
        FindPresenter(FTextFilter, this);
}

// --- Painting ----------------------------------------------------------------------------------

void TDView::FillContent()
{
    UpdateLayout();
    const int W = FNowMaxWidth, H = FNowMaxHeight;
    if (W <= 0 || H <= 0)
        return;
    // Nothing spills onto the scroll bars.
    FBitmap.GraphMaxX = W - 1;
    FBitmap.GraphMaxY = H - 1;
    // Measured afresh at each painting: PaintCells and PaintHeader raise it to the widest text
    // they meet.
    for (TColumn& Column : FColumns)
        Column.MaxWidth = MinColumnWidth;
    // The top of row position 0, which becomes negative once the table is scrolled by more than a
    // row.
    const int RowsTop = FRowHeight - OfsY();
    const int FirstRow = std::max(0, OfsY() / FRowHeight);
    // With H = 200, rows of 20 and an offset of 30, RowsTop is -10 and positions 1 to 10 are
    // painted, the first half hidden by the header and the last cut at the bottom.
    const int LastRow = std::min(FRows.FilteredCount() - 1, (H - RowsTop) / FRowHeight);
    // The workspace right of the columns and below the rows.
    const int ContentRight = FContentWidth - OfsX();
    const int64_t RowsBottom = RowsTop + int64_t(FRows.FilteredCount()) * FRowHeight;
    if (ContentRight < W)
        FBitmap.Bar(std::max(ContentRight, 0), 0, W - 1, H - 1, clAppWorkSpace, ef16);
    if (RowsBottom < H)
        FBitmap.Bar(0, int(std::max<int64_t>(RowsBottom, 0)), W - 1, H - 1, clAppWorkSpace, ef16);
    {
        QImage Image = BitmapImage(FBitmap);
        QPainter Painter(&Image);
        // The painter draws the texts and gets a clip of its own beside the limits set on FBitmap
        // above.
        Painter.setClipRect(0, 0, W, H);
        Painter.setFont(font());
        // Cells come before the header, which then covers the part of the first row that is
        // scrolled under it.
        PaintCells(Painter, FirstRow, LastRow);
        PaintHeader(Painter);
    }
    if (IsFocused()) {
        const int Position = ActualPosition();
        if (Position >= FirstRow && Position <= LastRow) {
            const int Top = RowsTop + Position * FRowHeight;
            // Keeps the frame of a row half under the header from being drawn over the header; the
            // limit is lifted again right after.
            FBitmap.GraphMinY = FRowHeight;
            FBitmap.Border(-OfsX(), Top, std::min(ContentRight, W) - 1, Top + FRowHeight - 1, clWindowText,
                           clWindowText, 1, ef08);
            FBitmap.GraphMinY = 0;
        }
        FBitmap.Border(0, 0, W - 1, H - 1, clHighlight, clHighlight, 2, ef16);
    }
    // Restores the full limits, so that later drawing can reach the scroll bars' area again.
    FBitmap.GraphMaxX = FBitmap.Width() - 1;
    FBitmap.GraphMaxY = FBitmap.Height() - 1;
}

void TDView::PaintCells(QPainter& Painter, int FirstRow, int LastRow)
{
    const QFontMetrics Metrics(font());
    const std::vector<TVisibleColumn> Columns = ColumnsInView();
    const bool Focused = IsFocused();
    for (int P = FirstRow; P <= LastRow; ++P) {
        const int Row = FRows.Order()[size_t(P)];
        const int Y1 = FRowHeight + P * FRowHeight - OfsY(), Y2 = Y1 + FRowHeight - 1;
        const bool Selected = FRows.Selected(Row);
        TColor Back = ColorToRGB(Selected ? (Focused ? clHighlight : clBtnFace) : clWindow);
        // Shading goes by position, not by row number, so the stripes still alternate after
        // sorting or filtering.
        if (P % 2)
            Back = ScaleColor(Back, OddRowShade);
        // Selection goes before hovering: a selected row under the pointer keeps its selection
        // colours.
        const TColor Fore = Selected ? (Focused ? clWindow : clBtnText)
                            : HotTrack() && P == HotRow ? clHotLight
                                                         : clWindowText;
        Painter.setPen(ToQColor(Fore));
        for (const TVisibleColumn& Column : Columns) {
            const int X1 = Column.Left, X2 = Column.Right - 1;
            TColumn& Info = FColumns[size_t(Column.Index)];
            // The grid is one device pixel thin at every ratio, on the cell's
            // far edges.
            FBitmap.Bar(X1, Y1, X2, Y2, Back, ef16);
            FBitmap.HairLine(X2, Y1, X2, Y2, clBtnFace, ef16, true);
            FBitmap.HairLine(X1, Y2, X2, Y2, clBtnFace, ef16, true);
            // Leaves out the last column and row of pixels, where the grid lines are.
            const QRect Cell(X1, Y1, X2 - X1, Y2 - Y1);
            // Asked for after the background is painted, so anything the owner draws into Cell
            // during the call is not covered by it.
            const QString Text = CellText(Column.Index, Row, Cell);
            if (Text.isEmpty())
                continue;
            // Most owners keep the view's font: no metrics of its own then.
            const QFont Font = OnGetCellFont ? CellFont(Column.Index, Row) : font();
            const bool Styled = Font != font();
            const int TextWidth =
                Styled ? QFontMetrics(Font).horizontalAdvance(Text) : Metrics.horizontalAdvance(Text);
            // Updated before the check for narrow columns, so a column squeezed to nothing can
            // still be widened to its text by a double click.
            Info.MaxWidth = std::max(Info.MaxWidth, TextWidth + MaxWidthExtra);
            if (Info.OwnDraw || Info.RealWidth <= MinColumnWidth)
                continue;
            if (Styled)
                Painter.setFont(Font);
            Painter.drawText(Cell.adjusted(TextMargin, 0, -TextMargin, 0),
                             int(TextAlignment(Info.Alignment) | Qt::AlignVCenter | Qt::TextSingleLine), Text);
            if (Styled)
                Painter.setFont(font());
        }
    }
}

void TDView::PaintHeader(QPainter& Painter)
{
    const QFontMetrics Metrics(font());
    const QFont Marker = MarkerFont(font());
    const QFontMetrics MarkerMetrics(Marker);
    const int Y2 = FRowHeight - 1;
    for (const TVisibleColumn& Column : ColumnsInView()) {
        const int X1 = Column.Left, X2 = Column.Right - 1;
        TColumn& Info = FColumns[size_t(Column.Index)];
        // Only sortable headers light up, and only while the pointer is in the view.
        const bool Hot = HotTrack() && MouseOn && Info.Click && Column.Position == HotColumn;
        const TColor Face = ColorToRGB(Hot ? clHighlight : clBtnFace);
        const TColor Light = LighterColor(Face), Dark = DarkerColor(Face);
        FBitmap.GenerateRGBEx(X1, 0, X2, Y2, 0, gfFade2x, {Light, Dark, Light, Dark}, ef16);
        Painter.setPen(ToQColor(Hot ? clWindow : clBtnText));
        QRect Text(X1 + TextMargin, 0, X2 - X1 - 2 * TextMargin, FRowHeight);
        const QString Sort = SortMarker(Column.Index);
        int MarkerWidth = 0;
        if (!Sort.isEmpty()) {
            // The marker stands at the left whatever the column's alignment, and the caption gets
            // the room that remains.
            MarkerWidth = MarkerMetrics.horizontalAdvance(Sort) + 2;
            Painter.setFont(Marker);
            Painter.drawText(Text, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), Sort);
            Painter.setFont(font());
            Text.setLeft(Text.left() + MarkerWidth);
        }
        Painter.drawText(Text, int(TextAlignment(Info.Alignment) | Qt::AlignVCenter | Qt::TextSingleLine),
                         Info.Caption);
        // The marker is counted as well, so a column fitted by double click shows its caption
        // whole beside it.
        Info.MaxWidth = std::max(Info.MaxWidth, Metrics.horizontalAdvance(Info.Caption) + MarkerWidth + MaxWidthExtra);
        // Sunken for a sort key, flat for a column that cannot be sorted.
        if (!Sort.isEmpty())
            FBitmap.Border(X1, 0, X2, Y2, clBtnShadow, clBtnHighlight, 1, ef16);
        else if (Info.Click)
            FBitmap.Border(X1, 0, X2, Y2, clBtnHighlight, clBtnShadow, 1, ef16);
        else
            FBitmap.Border(X1, 0, X2, Y2, clBtnShadow, clBtnShadow, 1, ef16);
    }
}

// --- Accessibility -------------------------------------------------------------------------------

void TDView::NotifyModelReset()
{
    // Without an active accessibility client, no event is built.
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent Event(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&Event);
}

void TDView::NotifyCurrentCell()
{
    // A focus event from a view without the keyboard focus would mislead a screen reader, so none
    // is sent.
    if (!QAccessible::isActive() || !hasFocus())
        return;
    const int Position = ActualPosition();
    // Before any column is current, the row's first cell is reported.
    const int Column = std::max(FActualColumn, 0);
    if (Position < 0)
        return;
    QAccessibleEvent Event(this, QAccessible::Focus);
    Event.setChild(AccessibleCellIndex(this, Position, Column));
    QAccessible::updateAccessibility(&Event);
}
