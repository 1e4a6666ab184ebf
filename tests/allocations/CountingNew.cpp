/*
 * Sends the replaced new operators through two helpers that raise a per-thread counter while that
 * thread's flag is set, then take memory from the C heap. startCounting and stopCounting touch the
 * calling thread's pair only, so both belong on the measured thread. Every delete ends in
 * std::free, which fits malloc and aligned_alloc alike.
 */
#include "CountingNew.h"

#include <cstdlib>
#include <new>

namespace {
// Only the thread that counts is counted (the GL driver's threads and the
// audio thread are not ours).
thread_local bool t_counting = false;
thread_local uint64_t t_count = 0;

void* allocate(std::size_t size) {
    if (t_counting) ++t_count;
    // malloc(0) may return null, which would be taken for a lack of memory.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    if (t_counting) ++t_count;
    std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment: 70 bytes at 32 become 101 / 32 * 32 = 96.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace allocations {
void startCounting() {
    t_count = 0;
    t_counting = true;
}
uint64_t stopCounting() {
    t_counting = false;
    return t_count;
}
}  // namespace allocations

void* operator new(std::size_t size) { return allocate(size); }
// Calls the helper, not the single-object operator, so an array counts once.
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // Nothing may leave a noexcept function, so the failure becomes null.
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
