#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ash {

/// A picture for the user interface: RGBA8 pixels, rows bottom-up. Loaded from PNG files or made in code
/// (icons, flags, gradients). Immutable once shared; `id` identifies its texture to the renderer.
struct Sprite {
    static constexpr std::string_view kAssetType = "Sprite";

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint64_t id = 0;

    /// A new sprite with a process-unique id; `pixel(x, y)` gives RGBA of each pixel.
    template <class F>
    static std::shared_ptr<Sprite> Generate(std::string name, int width, int height, F&& pixel) {
        auto s = Make(std::move(name), width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto c = pixel(x, y);
                uint8_t* p = &s->rgba[size_t(y * width + x) * 4];
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
                p[3] = c[3];
            }
        return s;
    }
    static std::shared_ptr<Sprite> Make(std::string name, int width, int height);
    /// Decodes a PNG (or any format stb_image reads); nullptr and a logged error when it cannot.
    static std::shared_ptr<Sprite> LoadFile(const std::string& path);
    /// Aspect ratio width / height (1 for an empty sprite).
    float Aspect() const { return height > 0 ? float(width) / float(height) : 1.f; }
};

}  // namespace ash
