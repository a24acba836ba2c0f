#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace ash {

/// Values derived from objects that carry an id never reused (meshes, sprites), each stamped with the tick
/// (a frame or draw count) it was last used in, so that copies of objects no longer drawn can be dropped.
/// Because ids are never reused, a value can never be mistaken for a newer object's.
template <class Value>
class UsageCache {
public:
    struct Used {
        Value& value;
        /// The value was missing and has just been default-made: the caller fills it.
        bool inserted;
    };

    /// The value of `id`, default-made when missing, stamped as used at `tick`. The reference stays valid
    /// until the value is evicted.
    Used Use(uint64_t id, uint64_t tick) {
        auto [it, inserted] = _entries.try_emplace(id);
        it->second.lastUsed = tick;
        return {it->second.value, inserted};
    }

    /// The value of `id` stamped as used at `tick`, or nullptr when there is none.
    Value* Find(uint64_t id, uint64_t tick) {
        const auto it = _entries.find(id);
        if (it == _entries.end()) return nullptr;
        it->second.lastUsed = tick;
        return &it->second.value;
    }

    /// Stores `value` as the value of `id` (replacing any), used at `tick`.
    Value& Insert(uint64_t id, Value value, uint64_t tick) {
        Entry& e = _entries.insert_or_assign(id, Entry{std::move(value), tick}).first->second;
        return e.value;
    }

    /// Drops every value last used more than `lifetime` ticks before `tick`.
    void Evict(uint64_t tick, uint64_t lifetime) {
        std::erase_if(_entries, [&](const auto& entry) { return tick - entry.second.lastUsed > lifetime; });
    }

    size_t Size() const { return _entries.size(); }

private:
    // No default member initialiser on `value`: for values that cannot be default-made (textures) some
    // compilers instantiate it while merely asking whether Entry is default-constructible. Entries made by
    // Use() are value-initialised all the same, so plain values start at zero.
    struct Entry {
        Value value;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, Entry> _entries;
};

}  // namespace ash
