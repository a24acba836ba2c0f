#pragma once
#include "engine/core/Ref.h"
#include "game/entities/Monster.h"

#include <optional>
#include <utility>
#include <vector>

namespace Kestrune {

/// What an ability asset remembers between a use and the end of its effect, kept for each caster. One asset
/// serves every monster that carries the ability, so a single remembered caster would let a second use
/// overwrite the first: the first caster's beam, shield or ghostly phase would then never end.
template <class T>
class PerCaster {
public:
    /// The entry of `caster`, made empty on first use. Entries of destroyed casters are dropped here.
    T& For(const Monster& caster) {
        std::erase_if(_entries, [](const Entry& e) { return !e.caster; });
        for (Entry& e : _entries)
            if (e.caster.Get() == &caster) return e.value;
        _entries.push_back({ash::Ref<Monster>(const_cast<Monster*>(&caster)), T{}});
        return _entries.back().value;
    }
    /// The entry of `caster`, or nullptr.
    const T* Find(const Monster& caster) const {
        for (const Entry& e : _entries)
            if (e.caster.Get() == &caster) return &e.value;
        return nullptr;
    }
    /// Removes and returns the entry of `caster`, if it has one.
    std::optional<T> Take(const Monster& caster) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->caster.Get() == &caster) {
                T value = std::move(it->value);
                _entries.erase(it);
                return value;
            }
        return std::nullopt;
    }

private:
    struct Entry {
        ash::Ref<Monster> caster;
        T value;
    };
    std::vector<Entry> _entries;
};

}  // namespace Kestrune
