#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"

#include <stb_image.h>

#include <atomic>
#include <cstring>

namespace ash {
namespace {
std::atomic<uint64_t> g_nextSpriteId{1};
}

std::shared_ptr<Sprite> Sprite::Make(std::string name, int width, int height) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = width > 0 ? width : 0;
    s->height = height > 0 ? height : 0;
    s->rgba.assign(size_t(s->width) * size_t(s->height) * 4, 0);
    s->id = g_nextSpriteId++;
    return s;
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The flip is a setting of the whole image library: set back at once so other loaders see rows top first.
    stbi_set_flip_vertically_on_load(1);
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    stbi_set_flip_vertically_on_load(0);
    if (!pixels) {
        ASH_LOG_ERROR("ui", "{}: cannot decode picture ({})", path, stbi_failure_reason());
        return nullptr;
    }
    auto s = Make(path, w, h);
    std::memcpy(s->rgba.data(), pixels, s->rgba.size());
    stbi_image_free(pixels);
    return s;
}

}  // namespace ash
