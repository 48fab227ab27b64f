#pragma once
// The framework's virtual grid: a table whose cells the owner gives on
// demand, row by row and column by column, drawn by the view itself, with
// sorting by several columns, movable and resizable columns, selection by
// mouse and keys, typing search, filtering through the find window and
// copying as tab-separated text.

#include "controls/uDImage.h"
#include "controls/uDViewRows.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

class QPainter;
class TDIniFile;
class TDView;
class TTextFilter;

// What lies under the pointer: nothing, a data row, a column header, the
// border between two headers.
enum TViewAction : uint8_t { vaNone, vaRow, vaColumnClick, vaColumnResize };

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

struct TColumn {
    QString Caption;
    int Width = 64;    // designed, in pixels; 0 for an equal share of the view
    int MaxWidth = 0;  // the widest text of the last paint, plus 6
    int RealWidth = 0; // in use: Width or the share, zoomed
    TAlignment Alignment = taLeftJustify;
    bool Click = true; // sortable
    bool Visible = true;
    bool OwnDraw = false; // the owner draws the cell, the view no text
};

struct TColumnDef {
    QString Caption;
    int Width;
    TAlignment Alignment;
};

using TGetRowCountEvent = std::function<int(TDView* Sender)>;
// Data is the cell's text; Rect the cell on the view's bitmap while it is
// painted (an owner-drawn cell is drawn there), else empty.
using TGetDataEvent =
    std::function<void(TDView* Sender, QString& Data, int ColIndex, int RowIndex, const QRect& Rect)>;
// The cell's text where the owner keeps it, read in place while the view
// filters and sorts, so that no cell is copied; it stays valid until the
// owner changes it. Without it the view asks OnGetData.
using TGetTextEvent = std::function<QStringView(TDView* Sender, int ColIndex, int RowIndex)>;
// The owner sorts RowOrder itself by the column.
using TColumnClickEvent = std::function<void(TDView* Sender, int Column)>;
// The column position and the display position clicked; −1 for "all".
using TCellClickEvent =
    std::function<void(TDView* Sender, int ColumnPosition, int RowPosition, Qt::KeyboardModifiers Shift)>;
using TViewEvent = std::function<void(TDView* Sender)>;
// Font starts as the view's font; the owner may restyle it for the cell
// (struck out, bold).
using TGetCellFontEvent = std::function<void(TDView* Sender, QFont& Font, int ColIndex, int RowIndex)>;

// The find window lives above this layer; its unit installs this, and Ctrl+F
// hands it the view's filter and the view.
using TFindPresenter = std::function<void(TTextFilter* Filter, QWidget* Owner)>;
void SetFindPresenter(TFindPresenter Presenter);

class TDView : public TDImage {
    Q_OBJECT
public:
    explicit TDView(QWidget* Parent = nullptr);
    ~TDView() override;

    int ColumnCount() const { return FColumnCount; }
    void SetColumnCount(int Value);
    int RowCount() const { return FRows.Count(); }
    void SetRowCount(int Value);
    // The rows that pass the filter, which are the ones shown.
    int FilteredRowCount() const { return FRows.FilteredCount(); }
    int RowHeight() const { return FRowHeight; }
    int ActualRow() const { return FRows.ActualRow(); }
    void SetActualRow(int Value);
    int ActualColumn() const { return FActualColumn; }
    const std::vector<TColumn>& Columns() const { return FColumns; }
    // Display position → column index.
    const std::vector<int32_t>& ColumnOrder() const { return FColumnOrder; }
    // Display position → row number, for the rows shown; an owner sorting
    // by itself reorders these.
    std::span<int32_t> RowOrder() { return FRows.Order(); }
    std::span<const int32_t> RowOrder() const { return FRows.Order(); }
    // The display position of the current row, or −1.
    int ActualPosition() const { return FRows.ActualPosition(); }
    bool RowSelected(int Row) const { return FRows.Selected(Row); }
    void SetRowSelected(int Row, bool Value);
    // The sort keys, first key first, and whether each is descending.
    const std::vector<int32_t>& SortByIndexes() const { return FRows.SortByIndexes(); }
    const std::vector<bool>& SortByOrders() const { return FRows.SortByOrders(); }
    // The column being sorted while OnColumnClick runs.
    int SortBy() const { return FSortBy; }
    // Makes the column the only key, ascending; no key for a column that
    // cannot be sorted.
    void SetSortBy(int Column);
    // "▲" or "▼" for a sort key, followed by its number from the second on.
    QString SortMarker(int Column) const { return FRows.SortMarker(Column); }
    TTextFilter* TextFilter() const { return FTextFilter; }

    void SetColumn(int Index, const QString& Caption, int Width, TAlignment Alignment = taLeftJustify,
                   bool Sortable = true, bool OwnDraw = false);
    void AddColumn(const QString& Caption, int Width, TAlignment Alignment = taLeftJustify, bool Sortable = true,
                   bool OwnDraw = false);
    void AddColumns(std::initializer_list<TColumnDef> Definitions);
    void SetAllSortable(bool Sortable);

    // Makes the row at the display position the current one and selects it.
    void SelectRow(int Index);
    void SelectAll();
    void DeselectAll();
    void SelectInvert();
    int SelCount() const { return FRows.SelCount(); }
    // The owner's data changed: filter, sort, hide the empty columns, paint.
    void DataChanged();
    int CellWidth(const QString& Text) const;
    // The height that shows the header and every row.
    int IdealHeight() const;
    void OptimalColumnsWidth();
    // The selected rows shown, as lines of tab-separated visible cells.
    void CopySelection();
    void Serialize(TDIniFile& IniFile, bool Save);

    // The owner's text of a cell; a failing owner is logged and gives "".
    QString CellText(int Column, int Row, const QRect& Rect = QRect());
    // The font a cell is drawn in: the view's, as the owner styles it; a
    // failing owner is logged and gives the view's.
    QFont CellFont(int Column, int Row);
    // What lies at a pixel of the view, with its column position and row
    // position (−1 where none).
    TViewAction CellAt(int X, int Y, int& ColumnPosition, int& RowPosition) const;
    // CellAt into Where, IX and IY.
    void ViewHitTest(int X, int Y) { Where = CellAt(X, Y, IX, IY); }
    // The rectangle of a cell on the view; Row −1 is the header.
    QRect CellRect(int ColumnPosition, int RowPosition) const;
    // The shown columns in display order, with their place in the content.
    struct TVisibleColumn {
        int Position, Index, Left, Right;
    };
    std::vector<TVisibleColumn> VisibleColumns() const;

    void ScrollPageY(int N) override;
    void ScrollLineY(int N) override;
    void SetZoom(double Value) override;

    TGetRowCountEvent OnGetRowCount;
    TGetDataEvent OnGetData;
    TGetTextEvent OnGetText;
    TGetCellFontEvent OnGetCellFont;
    TColumnClickEvent OnColumnClick;
    TCellClickEvent OnCellClick;
    TViewEvent OnDblClick;

    // The last hit test: what, and the column and row position.
    TViewAction Where = vaNone, LWhere = vaNone;
    int IX = -1, IY = -1;
    int HotRow = -1, HotColumn = -1;

protected:
    void FillContent() override;
    QSize ZoomedContentSize() const override;
    bool event(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void LayoutColumns();
    void FilterAndSort();
    // The text of a cell for filtering and sorting: in place where the owner
    // gives it so, else the copy held by Buffer.
    QStringView CellTextView(int Column, int Row, QString& Buffer);
    void SortByTexts(int Column);
    void SortByTextsAtOnce();
    void ScanColumns();
    // Runs an owner's callback; one that fails is logged, and false.
    template <class TCall>
    bool OwnerCall(const TCall& Call);
    void ClickCell(int C, int P, Qt::KeyboardModifiers S);
    void MoveTo(int P, Qt::KeyboardModifiers S);
    bool MovementKey(int Key, Qt::KeyboardModifiers S);
    void TypeSearch(QChar Char);
    int FindRow(int From, const std::function<bool(const QString&)>& Matches);
    void HeaderClick(int Position, bool Ctrl);
    void MoveColumn(int From, int To);
    void ShowFind();
    void UpdateHot(int X, int Y);
    void UpdateHint(const QPoint& Pos, const QPoint& GlobalPos);
    // Brings the cell into view below the header, with room before it and
    // the next row after it.
    void ScrollIntoView(int C, int P);
    void NotifyModelReset();
    void NotifyCurrentCell();
    void PaintCells(QPainter& Painter, int FirstRow, int LastRow);
    void PaintHeader(QPainter& Painter);
    // The shown columns that reach into the view, placed on the view.
    std::vector<TVisibleColumn> ColumnsInView() const;

    // The resize of a column with the mouse: its index, the pointer's offset
    // and the width before.
    int ColumnMove = -1;
    int ColumnMoveX = 0, ColumnMoveW = 0;
    QChar FLastKey;
    QString FSearchText;
    // The header being dragged (display position) and the pointer's start.
    int DragColumn = -1, DragFrom = -1;
    int FRowHeight = 0;
    int FColumnCount = 0;
    int FActualColumn = -1;
    std::vector<TColumn> FColumns;
    std::vector<int32_t> FColumnOrder;
    TViewRows FRows;
    int FSortBy = -1;
    TTextFilter* FTextFilter = nullptr;
    int FContentWidth = 0;
};
