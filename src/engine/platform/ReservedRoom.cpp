#include "engine/platform/ReservedRoom.h"

#include <algorithm>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace Engine {

ReservedRoom::ReservedRoom(size_t size) : m_size(size)
{
    if (size == 0) {
        return;
    }
    // Anonymous pages are given to the process as they are first touched, so the room costs only what is written.
    void* start = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (start == MAP_FAILED) {
        throw std::bad_alloc();
    }
    m_start = static_cast<uint8_t*>(start);
}

void ReservedRoom::Commit(size_t offset, size_t size)
{
    // Whole pages only; where the system does not know the advice, the pages come as they are written.
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t first = offset / page * page;
    const size_t end = std::min(m_size, (offset + size + page - 1) / page * page);
    if (size > 0 && first < end) {
        madvise(m_start + first, end - first, MADV_POPULATE_WRITE);
    }
#else
    (void)offset;
    (void)size;
#endif
}

ReservedRoom::~ReservedRoom()
{
    if (m_start != nullptr) {
        munmap(m_start, m_size);
    }
}

} // namespace Engine
