/*
 * Spreads rectangles over an even grid in one pass, setting their anchors as fractions of the
 * parent and keeping no state between calls.
 */
#include "game/progression/GridLayout.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Kestrune {

void LayoutGrid(const std::vector<ash::RectTransform*>& cells, int columns, bool downFirst, float gap) {
    if (cells.empty()) return;
    columns = std::max(1, columns);
    const int count = int(cells.size());
    // Rounds up so a partly filled line still gets its row: 5 cells in 2 columns give (5 + 1) / 2
    // = 3 rows.
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        ash::RectTransform* rect = cells[size_t(i)];
        // A null cell is skipped but its slot stays empty, so the others keep their places.
        if (!rect) continue;
        // With those 5 cells, down-first puts cells 0 to 2 in the left column and 3 and 4 in the
        // right.
        const int column = downFirst ? i / rows : i % columns;
        const int row = downFirst ? i % rows : i / columns;
        rect->anchorMin = {float(column) / float(columns), 1.f - float(row + 1) / float(rows)};
        rect->anchorMax = {float(column + 1) / float(columns), 1.f - float(row) / float(rows)};
        rect->pivot = {0.5f, 0.5f};
        rect->anchoredPosition = {0.f, 0.f};
        rect->sizeDelta = {-gap, -gap};
    }
}

}  // namespace Kestrune
