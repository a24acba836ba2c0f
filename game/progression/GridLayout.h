#pragma once
#include <vector>

namespace ash {
class RectTransform;
}

namespace Kestrune {

/// Places `cells` in `columns` columns filling their parent, row after row (column after column when
/// `downFirst`), each cell inset by `gap` canvas units. The parent's size decides nothing, so the grid
/// keeps its shape on any screen.
void LayoutGrid(const std::vector<ash::RectTransform*>& cells, int columns, bool downFirst, float gap);

}  // namespace Kestrune
