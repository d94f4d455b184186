#pragma once
// The allocator of the process's fixed arrays. Together they take some 25 MB,
// and most commands use a few of them: writing zeros into every one of them
// when the workspace was made cost a command-line run most of its time (a page
// fault and a page of stores for each 4 kB). calloc hands out memory that
// reads as zeros, and fresh memory from the kernel is zeroed by the kernel on
// first touch, so an array made with n elements reads as zeros without a
// store here: making an element without a value leaves the memory as calloc
// gave it. An array is still allocated once, at its full size; only the pages
// a command touches cost anything.
//
// That reasoning holds for memory straight from allocate(): these arrays keep
// their size for life (shrinking one and growing it again within its capacity
// would keep the old values in place of zeros).

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace vesperin {

template <typename T>
struct ZeroPageAllocator {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>,
                  "zero bytes must be a valid value of the element");
    using value_type = T;

    ZeroPageAllocator() = default;
    template <typename U>
    ZeroPageAllocator(const ZeroPageAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        void* p = std::calloc(n == 0 ? 1 : n, sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }

    // An element made without a value keeps the zero bytes calloc gave it
    // (calloc's memory holds objects of such a type already).
    template <typename U>
    void construct(U*) noexcept {}
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const ZeroPageAllocator&, const ZeroPageAllocator&) noexcept { return true; }
};

// A fixed array whose elements start at zero without being written.
template <typename T>
using ZeroedVector = std::vector<T, ZeroPageAllocator<T>>;

}  // namespace vesperin
