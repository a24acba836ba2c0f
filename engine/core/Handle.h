#pragma once
#include <cstdint>
#include <functional>

namespace ash {

/// A weak, generational reference to an engine object: 32-bit slot index + 32-bit generation.
/// Zero is "none". A slot's generation changes when its object dies, so a stale handle never
/// resolves to the slot's next occupant.
struct Handle {
    uint64_t value = 0;

    static constexpr Handle Make(uint32_t index, uint32_t generation) {
        return Handle{(uint64_t(generation) << 32) | index};
    }
    constexpr uint32_t Index() const { return uint32_t(value & 0xffffffffu); }
    constexpr uint32_t Generation() const { return uint32_t(value >> 32); }
    constexpr bool IsNull() const { return value == 0; }
    constexpr bool operator==(const Handle&) const = default;
};

}  // namespace ash

template <>
struct std::hash<ash::Handle> {
    size_t operator()(const ash::Handle& h) const noexcept { return std::hash<uint64_t>{}(h.value); }
};
