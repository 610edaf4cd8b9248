#pragma once

#include "journey/Verbs.h"

#include <cstdint>
#include <filesystem>

namespace Journey {

/// A disk of its own for the client's data folder, which a journey fills, frees, or makes read-only while the client
/// runs: a file system in memory of a few megabytes, mounted in a mount namespace of this process's own, so that it
/// goes with the process whatever way it ends. It needs the right to mount, as root has.
class SmallDisk {
public:
    /// Mounts it at `mountPoint`, which is made.
    SmallDisk(std::filesystem::path mountPoint, int64_t megabytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    /// Where the client's data goes: a folder on the disk, beside the file that fills it.
    std::filesystem::path dataFolder() const { return m_mountPoint / "data"; }

    /// Takes every free byte, so that the next write of the client's fails for want of space.
    void Fill();
    /// Gives the bytes that Fill took back.
    void Free();
    /// No write at all succeeds, as on a disk that has failed, until it is made writable again.
    void SetReadOnly(bool isReadOnly);

private:
    std::filesystem::path m_mountPoint;
    int64_t m_megabytes;
};

} // namespace Journey
