#pragma once
#include "engine/render/Image.h"

namespace Kestrune::Testing {

/// Pixels passing `test` in the box given as fractions of the picture, rows counted from its top: screenshot
/// tests check that an element is drawn in its region rather than comparing whole frames, which would break on
/// every change of art.
template <class Test>
int CountIn(const ash::Image& image, float x0, float y0, float x1, float y1, Test&& test) {
    int n = 0;
    const int w = image.Width();
    const int h = image.Height();
    for (int y = int(y0 * h); y < int(y1 * h); ++y)
        for (int x = int(x0 * w); x < int(x1 * w); ++x) n += test(image.At(x, y));
    return n;
}

}  // namespace Kestrune::Testing
