#include "engine/core/Object.h"

#include <vector>

namespace ash {
namespace {

// The slot table behind every handle. Slot 0 is never used so that a zero handle is none.
// Generations start at 1 and change when the slot is freed; freed slots are reused last-in first-out.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots = std::vector<Slot>(1);
    std::vector<uint32_t> freeList;
    size_t live = 0;

    Handle Add(Object* object) {
        uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = uint32_t(slots.size());
            slots.emplace_back();
        }
        slots[index].object = object;
        ++live;
        return Handle::Make(index, slots[index].generation);
    }

    void Remove(Handle handle) {
        Slot& slot = slots[handle.Index()];
        slot.object = nullptr;
        // Skip 0 on wrap-around so a handle is never all zeroes.
        if (++slot.generation == 0) slot.generation = 1;
        freeList.push_back(handle.Index());
        --live;
    }

    Object* Find(Handle handle) const {
        const uint32_t index = handle.Index();
        if (index == 0 || index >= slots.size()) return nullptr;
        const Slot& slot = slots[index];
        return slot.generation == handle.Generation() ? slot.object : nullptr;
    }
};

ObjectTable& table() {
    static ObjectTable t;
    return t;
}

}  // namespace

Object::Object() : _handle(table().Add(this)) {}
Object::Object(const Object&) : _handle(table().Add(this)) {}
Object::~Object() { table().Remove(_handle); }

Object* Object::Resolve(Handle handle) { return table().Find(handle); }
size_t Object::LiveCount() { return table().live; }

}  // namespace ash
