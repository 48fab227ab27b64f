#pragma once
// The rows of a grid view apart from their drawing: which rows pass the
// filter and in which order they show, the sort keys, the selection and the
// current row.

#include <QString>
#include <Qt>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <span>
#include <vector>

class TViewRows {
public:
    int Count() const { return FCount; }
    // Rows that come back after a shrink start unselected; a current row
    // beyond the new count is dropped.
    void SetCount(int Value);
    // The rows that pass the filter, which are the ones shown.
    int FilteredCount() const { return FFilteredCount; }
    // Display position → row number, for the rows shown.
    std::span<int32_t> Order() { return {FOrder.data(), size_t(FFilteredCount)}; }
    std::span<const int32_t> Order() const { return {FOrder.data(), size_t(FFilteredCount)}; }
    // Shows every row for which Passes holds, in row order; all rows when
    // Passes is empty.
    void Filter(const std::function<bool(int Row)>& Passes);

    // The sort keys, first key first, and whether each is descending.
    const std::vector<int32_t>& SortByIndexes() const { return FSortByIndexes; }
    const std::vector<bool>& SortByOrders() const { return FSortByOrders; }
    void SetSortKeys(std::vector<int32_t> Indexes, std::vector<bool> Orders);
    // Makes the column the only key, ascending; −1 for none.
    void SetSortKey(int Column);
    // A click on a column's header: the only key, reversed when it was the
    // first key ascending; with Ctrl one key more, or the key reversed.
    void ClickSortKey(int Column, bool Ctrl);
    // Drops the keys of columns from Columns on.
    void DropSortKeys(int Columns);
    // "▲" or "▼" for a sort key, followed by its number from the second on.
    QString SortMarker(int Column) const;
    // Sorts the rows shown by every key; SortByColumn sorts Order() stably
    // and ascending by one column.
    void Sort(const std::function<void(int Column)>& SortByColumn);
    // The same order in one sort, for rows shown in row order as the filter
    // leaves them: CompareAt(Key, A, B) compares the rows at display
    // positions A and B by the key numbered Key (0 first), below, at or
    // above zero. Rows equal by every key keep their order, reversed where
    // the last key is descending, as the sorts key by key leave them.
    template <class TCompareAt>
    void SortAtOnce(const TCompareAt& CompareAt);

    bool Selected(int Row) const { return FSelected[size_t(Row)] != 0; }
    // A row beyond the count is ignored.
    void SetSelected(int Row, bool Value);
    void SelectAll();
    void DeselectAll();
    void SelectInvert();
    int SelCount() const;

    int ActualRow() const { return FActualRow; }
    void SetActualRow(int Value) { FActualRow = Value; }
    // The display position of the current row, or −1.
    int ActualPosition() const;
    // Makes the row at the display position the current one and selects it.
    void SelectAt(int Position);
    // A click at the display position: without Ctrl the rest is deselected;
    // with Shift the rows from the last plain click on are selected, else the
    // row's selection turns. A position outside the rows shown only deselects.
    void Click(int Position, Qt::KeyboardModifiers Modifiers);

private:
    int FCount = 0;
    int FFilteredCount = 0;
    int FActualRow = -1;
    int FStartShift = 0;
    // Both grow by the framework's rule; FCount entries are in use.
    std::vector<int32_t> FOrder;
    std::vector<uint8_t> FSelected;
    std::vector<int32_t> FSortByIndexes;
    std::vector<bool> FSortByOrders;
    // Where the current row was last found in the order.
    mutable int FActualPositionHint = -1;
};

template <class TCompareAt>
void TViewRows::SortAtOnce(const TCompareAt& CompareAt)
{
    const size_t Keys = FSortByIndexes.size();
    if (Keys == 0)
        return;
    const bool TiesReversed = FSortByOrders.back();
    std::vector<int32_t> Positions(static_cast<size_t>(FFilteredCount));
    std::iota(Positions.begin(), Positions.end(), 0);
    std::stable_sort(Positions.begin(), Positions.end(), [&](int32_t A, int32_t B) {
        for (size_t k = 0; k < Keys; ++k)
            if (const int Compared = CompareAt(k, A, B))
                return FSortByOrders[k] ? Compared > 0 : Compared < 0;
        return TiesReversed ? A > B : A < B;
    });
    for (int32_t& Position : Positions)
        Position = FOrder[size_t(Position)];
    std::copy(Positions.begin(), Positions.end(), FOrder.begin());
}
