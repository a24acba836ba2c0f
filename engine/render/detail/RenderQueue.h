#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ash {
class Material;
}

namespace ash::detail {

/// What one camera draws, in drawing order: the queues below the transparent one, then the outlines, then
/// the transparent queue and those after it.
enum class PassKind : uint8_t { Opaque, Outlines, Transparent };
inline constexpr size_t kPassCount = 3;

enum class ItemKind : uint8_t { Mesh, Dynamic, Particles, Outline };
enum class ProgramKind : uint8_t { Lit, Unlit, Particle, Outline };

/// One thing to draw with the keys it sorts by.
struct QueueItem {
    PassKind pass;
    ItemKind kind;
    ProgramKind program;
    bool blended;
    int queue;
    float depth;     // along the camera's view axis, from the camera
    uint64_t state;  // Material::DrawStateHash; 0 for outlines
    uint64_t mesh;   // Mesh::Id; 0 for particles and dynamic geometry
    uint64_t materialId;
    const Material* material;  // nullptr for outlines
    uint32_t item;             // index into the draw list's span of its kind
    // Filled once the order is known: the instance slot (meshes, dynamic geometry, outlines), and where the
    // item's particles or indices start in their buffer and how many there are.
    uint32_t instance = 0;
    uint32_t first = 0;
    uint32_t count = 0;
};

/// The pass an item of a material in `queue` belongs to (outlines have their own).
PassKind PassOfQueue(int queue);

/// A camera's draw items, sorted into passes. Opaque items sort by queue, then by program, draw state, mesh
/// and material so that neighbours batch; blended ones by queue, then back to front; outlines by mesh. Ties
/// keep a fixed order (item kind, then submission), so a frame draws the same way every time. Cleared, not
/// freed, between frames: a steady scene fills it without allocating.
class RenderQueue {
public:
    void Clear();
    void Add(const QueueItem& item) { _items.push_back(item); }
    void Sort();

    bool Empty() const { return _items.empty(); }
    /// Every item, in drawing order after Sort.
    std::span<QueueItem> Items() { return _items; }
    /// The items of one pass, after Sort.
    std::span<const QueueItem> Pass(PassKind pass) const;

private:
    std::vector<QueueItem> _items;
    std::array<size_t, kPassCount + 1> _passBegin{};
};

}  // namespace ash::detail
