/*
 * Keeps a grid's row order, sort keys, selection and current row. FOrder maps display positions to
 * row numbers, while FSelected and FActualRow go by row number, so filtering and sorting leave
 * both untouched. Filter has to follow SetCount, which does not update the filtered count, and
 * Sort has to follow Filter, which puts the rows back in row order.
 */
#include "controls/uDViewRows.h"

#include "messages/uTypes.h"

#include <algorithm>
#include <numeric>

void TViewRows::SetCount(int Value)
{
    int64_t Needed = Value;
    // The vectors may be longer than FCount, so the other methods stop at FCount instead of the
    // vectors' end.
    if (GrowCapacity(int64_t(FOrder.size()), Needed)) {
        FOrder.resize(size_t(Needed));
        FSelected.resize(size_t(Needed));
    }
    // Going from 10 rows to 4 and then to 8 would otherwise bring back the old marks of rows 4 to
    // 7. FCount must still hold the old count here.
    if (Value > FCount)
        std::fill(FSelected.begin() + FCount, FSelected.begin() + Value, 0);
    FCount = Value;
    if (FActualRow >= Value)
        FActualRow = -1;
}

void TViewRows::Filter(const std::function<bool(int Row)>& Passes)
{
    int32_t* Rows = FOrder.data();
    if (!Passes) {
        std::iota(Rows, Rows + FCount, 0);
        FFilteredCount = FCount;
        return;
    }
    int Passed = 0;
    // Passed never overtakes Row, so the list can be written in place.
    for (int Row = 0; Row < FCount; ++Row)
        if (Passes(Row))
            Rows[Passed++] = Row;
    FFilteredCount = Passed;
}

// Entry k of both lists describes one key, so they must be equally long.
void TViewRows::SetSortKeys(std::vector<int32_t> Indexes, std::vector<bool> Orders)
{
    FSortByIndexes = std::move(Indexes);
    FSortByOrders = std::move(Orders);
}

void TViewRows::SetSortKey(int Column)
{
    FSortByIndexes.clear();
    FSortByOrders.clear();
    if (Column >= 0) {
        FSortByIndexes.push_back(Column);
        FSortByOrders.push_back(false);
    }
}

void TViewRows::ClickSortKey(int Column, bool Ctrl)
{
    const auto Key = std::find(FSortByIndexes.begin(), FSortByIndexes.end(), Column);
    const size_t k = size_t(Key - FSortByIndexes.begin());
    if (!Ctrl) {
        // A missing key gives k the list's size, which is 0 for an empty list; hence the test for
        // emptiness. Clicking column 2 repeatedly gives ascending, descending, ascending.
        const bool Descending = k == 0 && !FSortByOrders.empty() && !FSortByOrders[0];
        FSortByIndexes.assign(1, Column);
        FSortByOrders.assign(1, Descending);
    } else if (Key != FSortByIndexes.end()) {
        FSortByOrders[k] = !FSortByOrders[k];
    } else {
        FSortByIndexes.push_back(Column);
        FSortByOrders.push_back(false);
    }
}

void TViewRows::DropSortKeys(int Columns)
{
    // Runs backwards so that erasing does not shift entries still to be visited.
    for (size_t k = FSortByIndexes.size(); k-- > 0;)
        if (FSortByIndexes[k] >= Columns) {
            FSortByIndexes.erase(FSortByIndexes.begin() + ptrdiff_t(k));
            FSortByOrders.erase(FSortByOrders.begin() + ptrdiff_t(k));
        }
}

QString TViewRows::SortMarker(int Column) const
{
    const auto Key = std::find(FSortByIndexes.begin(), FSortByIndexes.end(), Column);
    if (Key == FSortByIndexes.end())
        return QString();
    const size_t k = size_t(Key - FSortByIndexes.begin());
    QString Marker = FSortByOrders[k] ? QStringLiteral("▼") : QStringLiteral("▲");
    if (k > 0)
        Marker += QString::number(k + 1);
    return Marker;
}

void TViewRows::Sort(const std::function<void(int Column)>& SortByColumn)
{
    // Each key sorts stably after the later ones, and a reversal turns the
    // ties of those as well; so a key is reversed when its direction differs
    // from what the reversals before it already give.
    const size_t Keys = FSortByIndexes.size();
    // With both keys descending only the first is reversed: its reversal turns the second key's
    // ties as well. With descending then ascending both are, and the second key's two reversals
    // cancel out.
    std::vector<bool> Reverse(Keys);
    bool Reversed = false;
    for (size_t k = 0; k < Keys; ++k) {
        Reverse[k] = FSortByOrders[k] != Reversed;
        if (Reverse[k])
            Reversed = !Reversed;
    }
    // The last key sorts first, so that the first key, sorting last, decides.
    for (size_t k = Keys; k-- > 0;) {
        SortByColumn(FSortByIndexes[k]);
        if (Reverse[k])
            std::reverse(Order().begin(), Order().end());
    }
}

void TViewRows::SetSelected(int Row, bool Value)
{
    if (Row >= 0 && Row < FCount)
        FSelected[size_t(Row)] = Value;
}

void TViewRows::SelectAll() { std::fill(FSelected.begin(), FSelected.begin() + FCount, 1); }

void TViewRows::DeselectAll() { std::fill(FSelected.begin(), FSelected.begin() + FCount, 0); }

void TViewRows::SelectInvert()
{
    for (int Row = 0; Row < FCount; ++Row)
        FSelected[size_t(Row)] = !FSelected[size_t(Row)];
}

// Counts selected rows that the filter hides too; the marks are only ever 0 or 1.
int TViewRows::SelCount() const { return int(std::count(FSelected.begin(), FSelected.begin() + FCount, 1)); }

int TViewRows::ActualPosition() const
{
    if (FActualRow < 0)
        return -1;
    // The hint is checked against the order before use, so sorting and filtering need not reset
    // it; a stale one only costs a search.
    if (FActualPositionHint >= 0 && FActualPositionHint < FFilteredCount
        && FOrder[size_t(FActualPositionHint)] == FActualRow)
        return FActualPositionHint;
    const auto Begin = FOrder.begin(), End = Begin + FFilteredCount;
    const auto Found = std::find(Begin, End, FActualRow);
    FActualPositionHint = Found == End ? -1 : int(Found - Begin);
    return FActualPositionHint;
}

// Position must lie among the rows shown. Unlike Click, this leaves other selected rows and the
// start of a Shift range alone.
void TViewRows::SelectAt(int Position)
{
    FActualRow = FOrder[size_t(Position)];
    FSelected[size_t(FActualRow)] = 1;
}

void TViewRows::Click(int Position, Qt::KeyboardModifiers Modifiers)
{
    const bool Valid = Position >= 0 && Position < FFilteredCount;
    if (!Modifiers.testFlag(Qt::ControlModifier))
        DeselectAll();
    if (Modifiers.testFlag(Qt::ShiftModifier) && FActualRow >= 0 && Valid) {
        // The start may lie past the end after filtering: with start 9, 5 rows shown and a click
        // at 2, positions 2 to 4 are selected. Valid guarantees at least one row, so the clamp's
        // bounds are in order.
        const int From = std::clamp(FStartShift, 0, FFilteredCount - 1);
        for (int P = std::min(From, Position); P <= std::max(From, Position); ++P)
            FSelected[size_t(FOrder[size_t(P)])] = 1;
    } else if (Valid) {
        // Only a click without a range moves the start, so further Shift clicks span from the same
        // position.
        FStartShift = Position;
        uint8_t& Selected = FSelected[size_t(FOrder[size_t(Position)])];
        // Without Ctrl everything was just deselected, so this always selects; with Ctrl it can
        // also deselect.
        Selected = !Selected;
    }
    if (Valid) {
        FActualRow = FOrder[size_t(Position)];
        FActualPositionHint = Position;
    }
}
