#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

namespace Engine {

/// Blocks of memory for lists that take room for the most they may ever hold and mostly hold far fewer. A block of
/// `kPagedFrom` bytes or more is address space reserved from the system, whose pages take memory only once written: a
/// list reserved for the most costs what it holds, and grows into its room without the heap. A smaller block comes
/// from the heap, as from `new`.
namespace RoomPages {

constexpr size_t kPagedFrom = size_t{64} << 10;

/// Throws std::bad_alloc when the room cannot be had.
void* Reserve(size_t bytes);
/// `bytes` is the size it was reserved with.
void Release(void* block, size_t bytes) noexcept;

/// The blocks reserved from the system so far, which no count of the heap sees: a list that passes its room takes
/// one, as it would take an allocation from the heap.
uint64_t reservations();

} // namespace RoomPages

/// An allocator of `RoomPages` for the standard containers: `std::vector<T, RoomAllocator<T>>`.
template <class T>
struct RoomAllocator {
    using value_type = T;
    using is_always_equal = std::true_type;

    RoomAllocator() = default;
    template <class U>
    RoomAllocator(const RoomAllocator<U>&) noexcept
    {}

    T* allocate(size_t count)
    {
        const size_t bytes = count * sizeof(T);
        if (bytes >= RoomPages::kPagedFrom && alignof(T) <= 4096) {
            return static_cast<T*>(RoomPages::Reserve(bytes));
        }
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            return static_cast<T*>(::operator new(bytes, std::align_val_t{alignof(T)}));
        } else {
            return static_cast<T*>(::operator new(bytes));
        }
    }

    void deallocate(T* block, size_t count) noexcept
    {
        const size_t bytes = count * sizeof(T);
        if (bytes >= RoomPages::kPagedFrom && alignof(T) <= 4096) {
            RoomPages::Release(block, bytes);
            return;
        }
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            ::operator delete(block, bytes, std::align_val_t{alignof(T)});
        } else {
            ::operator delete(block, bytes);
        }
    }

    template <class U>
    bool operator==(const RoomAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace Engine
