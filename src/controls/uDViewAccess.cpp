/*
 * Presents a grid view to assistive technology through Qt's accessibility interfaces. A factory
 * gives each TDView a TViewTable, which makes a TViewCell when a place is first asked for,
 * registers it with QAccessible and finds it again through the ids in FCells. A cell holds a
 * place, not data: it asks the view for its column, text and rectangle on each query. Child
 * indexes run row by row with the header first, and child, indexOfChild, columnHeaderCells and
 * AccessibleCellIndex all rest on that numbering.
 */
#include "controls/uDViewAccess.h"

#include "controls/uDView.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include <mutex>

namespace {

// Each cell is a row (display position, −1 for the header) and the place of
// its column among the shown ones.
int VisibleOrdinal(const TDView& View, int ColumnPosition)
{
    // Display positions count hidden columns too, ordinals do not: with position 1 hidden,
    // position 2 has ordinal 1. A column that is not shown gives −1.
    const std::vector<TDView::TVisibleColumn> Columns = View.VisibleColumns();
    for (size_t i = 0; i < Columns.size(); ++i)
        if (Columns[i].Position == ColumnPosition)
            return int(i);
    return -1;
}

// A cell of the table or of its header row. FView turns null when the view is destroyed, and the
// place may lie outside the table after a change, so the queries that read the view check isValid
// first.
class TViewCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TViewCell(TDView* View, int Row, int Column) : FView(View), FRow(Row), FColumn(Column) {}

    bool isValid() const override
    {
        // The header's row −1 passes the row test even when no row is shown; Column() answers with
        // position −1 when the ordinal no longer exists.
        return FView && FRow < FView->FilteredRowCount() && Column().Position >= 0;
    }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FView.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text Kind) const override
    {
        if (!isValid() || (Kind != QAccessible::Name && Kind != QAccessible::Value))
            return QString();
        const int Index = Column().Index;
        if (FRow < 0)
            return FView->Columns()[size_t(Index)].Caption;
        // FRow is a display position, while the owner knows its rows by number, so the order
        // translates it.
        return FView->CellText(Index, FView->RowOrder()[size_t(FRow)]);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // CellRect is relative to the view; accessibility clients expect screen coordinates.
        const QRect Cell = FView->CellRect(Column().Position, FRow);
        return QRect(FView->mapToGlobal(Cell.topLeft()), Cell.size());
    }
    QAccessible::Role role() const override { return FRow < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State State;
        if (!isValid() || FRow < 0)
            return State;
        State.selectable = true;
        State.selected = isSelected();
        State.focusable = true;
        // Focus goes by row: every cell of the current row reports it while the view has the
        // keyboard focus.
        State.focused = FView->hasFocus() && FView->ActualPosition() == FRow;
        const QRect Cell = FView->CellRect(Column().Position, FRow);
        // The area tested begins one row height down, so a row scrolled wholly behind the header
        // counts as offscreen.
        State.offscreen = !Cell.intersects(QRect(0, FView->RowHeight(), FView->FNowMaxWidth,
                                                 FView->FNowMaxHeight - FView->RowHeight()));
        return State;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        // The cast must come before the conversion to void*, because the second base lies at
        // another address than the object itself. Header cells do not offer this interface.
        if (Type == QAccessible::TableCellInterface && FRow >= 0)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override
    {
        // The order of the tests matters: the first two keep FRow inside RowOrder() before it is
        // used as an index.
        return isValid() && FRow >= 0 && FView->RowSelected(FView->RowOrder()[size_t(FRow)]);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return FColumn; }
    int rowIndex() const override { return FRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    int Row() const { return FRow; }

private:
    // Looked up afresh on each call, since columns can be hidden or moved while the cell lives.
    TDView::TVisibleColumn Column() const
    {
        if (FView) {
            const std::vector<TDView::TVisibleColumn> Columns = FView->VisibleColumns();
            if (FColumn >= 0 && size_t(FColumn) < Columns.size())
                return Columns[size_t(FColumn)];
        }
        return {-1, -1, 0, 0};
    }

    QPointer<TDView> FView;
    int FRow;
    int FColumn;
};

// The table itself. Rows are display positions and columns are ordinals among the shown ones;
// selection is by whole rows, so the column selection methods report nothing and refuse.
class TViewTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TViewTable(TDView* View) : QAccessibleWidget(View, QAccessible::Table) {}
    // The cells belong to QAccessible's registry and would outlive the table if they were not
    // deleted here.
    ~TViewTable() override { ForgetCells(); }

    TDView* View() const { return static_cast<TDView*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }
    // One row more than the data has, for the header.
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface* child(int Index) const override
    {
        const int Columns = columnCount();
        // With no column shown the child count is 0, so this also keeps the division below from
        // dividing by zero.
        if (Index < 0 || Index >= childCount())
            return nullptr;
        // With 3 columns, index 7 gives row 7 / 3 − 1 = 1 and column 7 % 3 = 1; indexes 0 to 2
        // give row −1, the header.
        return Cell(Index / Columns - 1, Index % Columns);
    }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        const auto* Found = dynamic_cast<const TViewCell*>(Child);
        // A cell of another view's table is no child of this one.
        if (!Found || Found->parent() != this)
            return -1;
        return (Found->Row() + 1) * columnCount() + Found->columnIndex();
    }
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        const QPoint Local = View()->mapFromGlobal(QPoint(X, Y));
        int Column, Row;
        const TViewAction Where = View()->CellAt(Local.x(), Local.y(), Column, Row);
        if (Where == vaNone)
            return nullptr;
        // A border between headers counts as the header too. CellAt gives a display position,
        // which has to become an ordinal.
        return Cell(Where == vaRow ? Row : -1, VisibleOrdinal(*View(), Column));
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int Row, int Column) const override
    {
        // Takes data rows only; header cells are reached through child and childAt.
        if (Row < 0 || Row >= rowCount() || Column < 0 || Column >= columnCount())
            return nullptr;
        return Cell(Row, Column);
    }
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> Cells;
        for (const int Row : selectedRows())
            for (int Column = 0; Column < columnCount(); ++Column)
                Cells += Cell(Row, Column);
        return Cells;
    }
    QString columnDescription(int Column) const override
    {
        const std::vector<TDView::TVisibleColumn> Columns = View()->VisibleColumns();
        if (Column < 0 || size_t(Column) >= Columns.size())
            return QString();
        return View()->Columns()[size_t(Columns[size_t(Column)].Index)].Caption;
    }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return int(View()->VisibleColumns().size()); }
    int rowCount() const override { return View()->FilteredRowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        QList<int> Rows;
        // The result holds display positions in ascending order, so selected rows that the filter
        // hides are left out.
        const std::span<const int32_t> Order = std::as_const(*View()).RowOrder();
        for (size_t Position = 0; Position < Order.size(); ++Position)
            if (View()->RowSelected(Order[Position]))
                Rows += int(Position);
        return Rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int Row) const override
    {
        return Row >= 0 && Row < rowCount() && View()->RowSelected(std::as_const(*View()).RowOrder()[size_t(Row)]);
    }
    bool selectRow(int Row) override { return SetRowSelected(Row, true); }
    bool unselectRow(int Row) override { return SetRowSelected(Row, false); }
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The cells stand for places, not for rows of data: any change makes
    // them anew.
    void modelChange(QAccessibleTableModelChangeEvent*) override { ForgetCells(); }

private:
    QAccessibleInterface* Cell(int Row, int Column) const
    {
        const QPair<int, int> Key(Row, Column);
        // The same place yields the same interface until the cells are forgotten.
        if (const auto Found = FCells.constFind(Key); Found != FCells.constEnd())
            return QAccessible::accessibleInterface(*Found);
        auto* Made = new TViewCell(View(), Row, Column);
        // Registration hands the cell over to QAccessible, so only its id is kept. FCells is
        // mutable because Qt's queries, which make cells, are const.
        FCells.insert(Key, QAccessible::registerAccessibleInterface(Made));
        return Made;
    }
    void ForgetCells() const
    {
        // Deletes the interfaces as well as their ids, so a cell pointer obtained earlier must not
        // be used afterwards.
        for (const QAccessible::Id Id : std::as_const(FCells))
            QAccessible::deleteAccessibleInterface(Id);
        FCells.clear();
    }
    bool SetRowSelected(int Row, bool Selected)
    {
        if (Row < 0 || Row >= rowCount())
            return false;
        // The selection is kept by row number, hence the translation from the display position.
        View()->SetRowSelected(std::as_const(*View()).RowOrder()[size_t(Row)], Selected);
        return true;
    }

    mutable QHash<QPair<int, int>, QAccessible::Id> FCells;
};

QList<QAccessibleInterface*> TViewCell::columnHeaderCells() const
{
    // The header fills the first child indexes, so the column's ordinal is itself the index of its
    // header cell.
    auto* Table = dynamic_cast<TViewTable*>(parent());
    return Table ? QList<QAccessibleInterface*>{Table->child(FColumn)} : QList<QAccessibleInterface*>{};
}

QAccessibleInterface* ViewAccessible(const QString& ClassName, QObject* Object)
{
    // Qt asks with the class names up the object's inheritance, so classes derived from TDView get
    // this table too. Null leaves the object to other factories.
    if (ClassName == QLatin1StringView("TDView") && Object && Object->isWidgetType())
        return new TViewTable(static_cast<TDView*>(Object));
    return nullptr;
}

} // namespace

void InstallViewAccessibility()
{
    static std::once_flag Installed;
    // Repeated calls, even from several threads, install the factory a single time.
    std::call_once(Installed, [] { QAccessible::installFactory(ViewAccessible); });
}

int AccessibleCellIndex(const TDView* View, int RowPosition, int ColumnPosition)
{
    const int Columns = int(View->VisibleColumns().size());
    // Must agree with TViewTable::indexOfChild: with 4 columns, row 2 and ordinal 3 give 3 * 4 + 3
    // = 15. A column that is not shown falls back to the first one.
    return (RowPosition + 1) * Columns + std::max(VisibleOrdinal(*View, ColumnPosition), 0);
}
