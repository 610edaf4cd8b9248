#include "engine/platform/RoomAllocator.h"

#include <atomic>

#include <sys/mman.h>
#include <unistd.h>

namespace Engine::RoomPages {
namespace {

std::atomic<uint64_t> g_reservations{0};

size_t WholePages(size_t bytes)
{
    static const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

} // namespace

void* Reserve(size_t bytes)
{
    // Anonymous pages are given to the process as they are first touched, so the room costs only what is written.
    void* block =
        mmap(nullptr, WholePages(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED) {
        throw std::bad_alloc();
    }
    g_reservations.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void Release(void* block, size_t bytes) noexcept
{
    if (block != nullptr) {
        munmap(block, WholePages(bytes));
    }
}

uint64_t reservations()
{
    return g_reservations.load(std::memory_order_relaxed);
}

} // namespace Engine::RoomPages
