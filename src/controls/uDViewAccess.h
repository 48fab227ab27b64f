#pragma once
// The grid view as assistive technology sees it: a table with a header row
// and a cell for every shown column of every shown row, as the platform's
// own table views offer.

class TDView;

// Makes the grid views accessible as tables; once is enough.
void InstallViewAccessibility();
// The child index of a cell of the view's table: row and column are display
// positions, row −1 the header.
int AccessibleCellIndex(const TDView* View, int RowPosition, int ColumnPosition);
