/*
 * Checks the order, filter, current row and selection that TViewRows keeps, without a view around
 * it. The row count is set first and a filter then fills the order; sorting and clicks work on the
 * rows that result. The values to sort by stay with the caller, who sorts by one column at a time
 * when asked.
 */
#include "controls/uDViewRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
std::vector<int32_t> Shown(const TViewRows& Rows) { return {Rows.Order().begin(), Rows.Order().end()}; }

// Rows with their values by column, sorted stably by one column at a time.
struct TSortedRows {
    explicit TSortedRows(std::vector<std::vector<int>> Values) : Values(std::move(Values))
    {
        // The parameter hides the member and has been moved from, so `this->` is needed to reach
        // the values.
        Rows.SetCount(int(this->Values[0].size()));
        Rows.Filter({});
    }
    void Sort()
    {
        // The callback sorts ascending and stably in each case; the direction of a key is applied
        // by TViewRows.
        Rows.Sort([this](int Column) {
            const std::vector<int>& Of = Values[size_t(Column)];
            std::stable_sort(Rows.Order().begin(), Rows.Order().end(),
                             [&](int32_t A, int32_t B) { return Of[size_t(A)] < Of[size_t(B)]; });
        });
    }
    std::vector<std::vector<int>> Values;
    TViewRows Rows;
};

TEST(ViewRows, SortsByEveryKeyInItsOwnDirection)
{
    TSortedRows Sorted({{1, 0, 1, 0, 1, 0}, {5, 4, 3, 2, 1, 0}});
    Sorted.Rows.ClickSortKey(0, false);
    Sorted.Rows.ClickSortKey(1, true);
    Sorted.Sort();
    // Rows 1, 3 and 5 hold 0 in the first column, and their second values 4, 2, 0 put them as 5,
    // 3, 1; rows 4, 2, 0 follow likewise.
    EXPECT_EQ(Shown(Sorted.Rows), (std::vector<int32_t>{5, 3, 1, 4, 2, 0}));
    EXPECT_EQ(Sorted.Rows.SortMarker(1), QStringLiteral("▲2"));

    Sorted.Rows.ClickSortKey(0, false); // the first key again: descending, alone
    Sorted.Sort();
    EXPECT_EQ(Sorted.Rows.SortMarker(0), QStringLiteral("▼"));
    EXPECT_EQ(Sorted.Rows.SortMarker(1), QString());
    // Descending by the first column puts the ones first, which are the even rows.
    EXPECT_EQ(Shown(Sorted.Rows).front() % 2, 0);

    Sorted.Rows.ClickSortKey(1, true);
    Sorted.Rows.ClickSortKey(1, true); // Ctrl on a key turns it
    Sorted.Sort();
    EXPECT_EQ(Shown(Sorted.Rows), (std::vector<int32_t>{0, 2, 4, 1, 3, 5}));

    Sorted.Rows.DropSortKeys(1);
    EXPECT_EQ(Sorted.Rows.SortByIndexes(), std::vector<int32_t>{0});
}

TEST(ViewRows, FiltersAndFindsTheCurrentRowAmongTheShown)
{
    TViewRows Rows;
    Rows.SetCount(6);
    Rows.Filter([](int Row) { return Row % 2 == 1; });
    EXPECT_EQ(Shown(Rows), (std::vector<int32_t>{1, 3, 5}));
    Rows.SetActualRow(5);
    EXPECT_EQ(Rows.ActualPosition(), 2);
    Rows.SetActualRow(4);
    // Row 4 is filtered out, so it has no position, though it is the current row.
    EXPECT_EQ(Rows.ActualPosition(), -1);
    Rows.SetCount(3);
    EXPECT_EQ(Rows.ActualRow(), -1);
}

TEST(ViewRows, ClicksSelectAsTheModifiersSay)
{
    TViewRows Rows;
    Rows.SetCount(5);
    Rows.Filter({});
    Rows.Click(1, {});
    Rows.Click(3, Qt::ShiftModifier);
    EXPECT_EQ(Rows.SelCount(), 3);
    Rows.Click(0, Qt::ControlModifier);
    EXPECT_TRUE(Rows.Selected(0) && Rows.Selected(2));
    Rows.Click(0, Qt::ControlModifier);
    EXPECT_FALSE(Rows.Selected(0));
    // The click that deselects a row still makes it the current one.
    EXPECT_EQ(Rows.ActualRow(), 0);
    Rows.Click(-1, {});
    EXPECT_EQ(Rows.SelCount(), 0);

    // Rows that come back after a shrink start unselected.
    Rows.SelectAll();
    Rows.SetCount(2);
    Rows.SetCount(5);
    // Rows 0 and 1 stayed selected; inverting then selects 2, 3 and 4.
    EXPECT_EQ(Rows.SelCount(), 2);
    Rows.SelectInvert();
    EXPECT_EQ(Rows.SelCount(), 3);
}
} // namespace
