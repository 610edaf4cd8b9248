#include "journey/runner/SmallDisk.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace Journey {

namespace {

[[noreturn]] void Fail(std::string_view what)
{
    throw std::system_error(errno, std::generic_category(), fmt::format("the small disk cannot {}", what));
}

/// Mounts made after this are seen by this thread and the processes that it starts, and by no one else. A process
/// with more threads than one unshares its mounts for the calling thread alone: the journey's own, which starts the
/// client.
void UnshareMounts()
{
    static bool isUnshared = false;
    if (isUnshared) {
        return;
    }
    if (unshare(CLONE_NEWNS) != 0) {
        Fail("have mounts of its own");
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        Fail("keep its mounts private");
    }
    isUnshared = true;
}

std::filesystem::path FillerOf(const std::filesystem::path& mountPoint)
{
    return mountPoint / "filler";
}

} // namespace

SmallDisk::SmallDisk(std::filesystem::path mountPoint, int64_t megabytes)
    : m_mountPoint(std::move(mountPoint)), m_megabytes(megabytes)
{
    UnshareMounts();
    std::filesystem::create_directories(m_mountPoint);
    const std::string options = fmt::format("size={}m,mode=0700", m_megabytes);
    if (mount("tmpfs", m_mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        Fail("be mounted");
    }
    std::filesystem::create_directories(dataFolder());
}

SmallDisk::~SmallDisk()
{
    umount2(m_mountPoint.c_str(), MNT_DETACH);
}

void SmallDisk::Fill()
{
    const int filler = open(FillerOf(m_mountPoint).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (filler < 0) {
        Fail("be filled");
    }
    // A write that does not fit whole writes what fits, so smaller ones follow until not a byte more does.
    const std::vector<char> block(64 * 1024);
    for (size_t size = block.size(); size > 0; size /= 2) {
        while (write(filler, block.data(), size) > 0) {
        }
    }
    close(filler);
}

void SmallDisk::Free()
{
    std::filesystem::remove(FillerOf(m_mountPoint));
}

void SmallDisk::SetReadOnly(bool isReadOnly)
{
    const std::string options = fmt::format("size={}m,mode=0700", m_megabytes);
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (isReadOnly ? MS_RDONLY : 0);
    if (mount("tmpfs", m_mountPoint.c_str(), "tmpfs", flags, options.c_str()) != 0) {
        Fail(isReadOnly ? "be made read-only" : "be made writable");
    }
}

} // namespace Journey
