#pragma once

#include "engine/core/Bytes.h"
#include "engine/core/types/Enum.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Failures throw std::filesystem::filesystem_error, which names the path and the reason.

namespace Engine {

enum class FileAccess { Shared, OwnerOnly };

/// An open file, closed with the object. Reads and writes are unbuffered.
class File {
public:
    enum class Mode { Read, Replace, Append };

    /// The modes that write create the file and its folders when they are missing.
    File(std::filesystem::path path, Mode mode, FileAccess access = FileAccess::Shared);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    /// How many bytes were read; 0 at the end.
    size_t Read(std::span<uint8_t> buffer);
    void Write(ByteView bytes);
    /// Returns once what was written is on the disk.
    void Sync();

private:
    [[noreturn]] void Fail(const char* action) const;

    std::filesystem::path m_path;
    bool m_writes = false;
    int m_descriptor = -1;
};

/// A file that one thread replaces again and again: a crash at any moment leaves either the old file or the whole new
/// one. The new text goes to a draft beside it, named after the thread that makes this object, which is the one that
/// writes; once it is on the disk it is renamed over the file. The paths are made once, so that a write takes nothing
/// from the heap.
class ReplacedFile {
public:
    explicit ReplacedFile(std::filesystem::path file, FileAccess access = FileAccess::Shared);

    /// Creates the folders that are missing. On a failure the draft is removed and the file is as it was.
    void Replace(ByteView bytes);

    /// Removes the file's drafts that writers which no longer run left beside it, as one killed in the middle of a
    /// write does: the next writer's draft has another name, so nothing else would.
    void RemoveAbandonedDrafts() const;

    const std::filesystem::path& path() const { return m_file; }

private:
    [[noreturn]] void Fail(const char* action, const std::filesystem::path& path) const;

    std::filesystem::path m_file;
    std::filesystem::path m_draft;
    FileAccess m_access;
};

namespace Files {

bool Exists(const std::filesystem::path& file);
/// Nothing when there is no such file.
std::optional<uint64_t> Size(const std::filesystem::path& file);

void Read(const std::filesystem::path& file, const ByteSink& sink);
Bytes Read(const std::filesystem::path& file);
/// The bytes as they are, a byte-order mark included.
std::string ReadText(const std::filesystem::path& file);
/// Nothing when the file is missing or unreadable.
std::optional<Bytes> TryRead(const std::filesystem::path& file);

/// Creates the folders that are missing.
void Write(const std::filesystem::path& file, ByteView bytes);
void WriteText(const std::filesystem::path& file, std::string_view text);
/// As Write, but a crash at any moment leaves either the old file or the whole new one.
void WriteAtomically(const std::filesystem::path& file, ByteView bytes, FileAccess access = FileAccess::Shared);
/// Renames a damaged file to "<name>.damaged", where it can still be examined, and logs a warning. Never throws.
void SetAside(const std::filesystem::path& file);

/// Why writes to storage fail, as the player is told it: the disk has no room left; the game may not write there, as
/// on a disk that is read-only or a folder without the right; or what stands in the way is not what the game put
/// there, such as a folder in a file's place.
enum class WriteFault : uint8_t { NoSpace, NoPermission, Damaged };
ENGINE_ENUM(WriteFault, NoSpace, NoPermission, Damaged);

/// The fault of a write that failed with this `errno`.
WriteFault WriteFaultOf(int error);

/// Tells that a write to storage has failed with this `errno`, as a full disk or one that cannot be written makes every
/// write fail. Any thread. The writes of `File` and `ReplacedFile` tell it themselves.
void NoteWriteFailure(int error);
/// The fault of the latest write that has failed since the last call, so that the player can be told why.
std::optional<WriteFault> TakeWriteFailure();
/// The fault of the latest write that has failed in this run, taken or not: what a verdict on the game's files
/// weighs, since a copy that could not be written is no damage of the files.
std::optional<WriteFault> LatestWriteFault();
/// Forgets the failed writes: a run starts without any, whatever the one before it met.
void ForgetWriteFailures();

/// Whether a name from outside stays inside the folder that it is joined to: it is not empty, not rooted, and has no
/// ".." step, drive letter or control character. Both kinds of slash count as separators.
bool IsSafeRelativeName(std::string_view name);

} // namespace Files

} // namespace Engine
