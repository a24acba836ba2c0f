/*
 * Sends C++ heap requests to malloc or aligned_alloc and counts them on the way, so a caller reads
 * the count before and after some work and subtracts. Releases go to free and leave the counter
 * alone: it tells how many requests were made, not how many blocks are alive.
 */
#include "bench/common/AllocationCounter.h"

#include <cstdlib>
#include <new>

// Every form of operator new and delete is replaced, so memory allocated by one form and released by another
// (the standard library's temporary buffers, a GL driver's compiler) still pairs malloc with free.
namespace {

// Being per thread, it needs no atomic operation, and other threads cannot disturb a measurement.
thread_local uint64_t t_allocations = 0;

// A request counts even when malloc then fails. Zero bytes become one, since malloc(0) may return
// null, which the throwing forms would take for lack of memory.
void* allocate(std::size_t size) {
    ++t_allocations;
    return std::malloc(size ? size : 1);
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    ++t_allocations;
    const auto a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc traditionally
    // requires: 100 bytes at 64 become 163 / 64 * 64 = 128.
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}

}  // namespace

namespace ash::bench {
uint64_t AllocationCount() { return t_allocations; }
}  // namespace ash::bench

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
// Failure comes back as null here, with no exception.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = allocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return allocateAligned(size, align);
}
// Null is fine, as free ignores it. The sized and aligned forms below drop their extra arguments
// because free needs only the pointer.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
