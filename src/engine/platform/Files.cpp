/*
 * Reads and writes files through POSIX descriptors and reports failures as filesystem_error. File
 * streams to or from one path, while ReplacedFile writes a draft beside its target and renames it
 * into place. Failed writes of both pass through NoteWriteFailure, which sorts the errno value
 * into a fault and keeps it in two atomics for later questions. The read and write functions in
 * Files are thin layers over these two classes.
 */
#include "engine/platform/Files.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <string>

namespace Engine {

namespace fs = std::filesystem;

namespace {

/// The latest failed write's fault, plus one; 0 for none. The first is taken, the second stays.
std::atomic<int> g_writeFailure = 0;
std::atomic<int> g_latestWriteFailure = 0;

// Takes off the one that was added on storing, which keeps the fault numbered 0 apart from no
// failure: 0 gives nothing and 1 gives fault 0.
std::optional<Files::WriteFault> FaultOf(int stored)
{
    return stored == 0 ? std::nullopt : std::optional(static_cast<Files::WriteFault>(stored - 1));
}

/// A folder that cannot be made is told by the open that follows, whose failure names the file.
void MakeFolderOf(const fs::path& file)
{
    if (file.has_parent_path()) {
        std::error_code ignored;
        fs::create_directories(file.parent_path(), ignored);
    }
}

} // namespace

File::File(fs::path path, Mode mode, FileAccess access) : m_path(std::move(path)), m_writes(mode != Mode::Read)
{
    int flags = O_RDONLY;
    if (m_writes) {
        // Append leaves the content and puts each write at the end. The other writing mode empties
        // the file on opening, before the first Write.
        flags = O_WRONLY | O_CREAT | (mode == Mode::Append ? O_APPEND : O_TRUNC);
        MakeFolderOf(m_path);
    }
    // O_CLOEXEC keeps the descriptor out of programs that the game starts. The permissions count
    // only when this call creates the file, and the process's umask may narrow them; an existing
    // file keeps its own.
    m_descriptor = open(m_path.c_str(), flags | O_CLOEXEC, access == FileAccess::OwnerOnly ? 0600 : 0666);
    if (m_descriptor < 0) {
        // Throws out of the constructor, so the destructor does not run and close is not given the
        // negative descriptor.
        Fail("cannot open");
    }
}

File::~File()
{
    close(m_descriptor);
}

size_t File::Read(std::span<uint8_t> buffer)
{
    // Repeats a call that a signal interrupted. A count of 0 means the end of the file, and a
    // count below the buffer's size is no error.
    const ssize_t count = TEMP_FAILURE_RETRY(read(m_descriptor, buffer.data(), buffer.size()));
    if (count < 0) {
        Fail("cannot read");
    }
    return static_cast<size_t>(count);
}

void File::Write(ByteView bytes)
{
    while (!bytes.empty()) {
        // The system may take fewer bytes than offered: when 60 of 100 are taken, the last 40 go
        // round again.
        const ssize_t count = TEMP_FAILURE_RETRY(write(m_descriptor, bytes.data(), bytes.size()));
        if (count < 0) {
            Fail("cannot write");
        }
        bytes = bytes.subspan(static_cast<size_t>(count));
    }
}

void File::Sync()
{
    // Waits until the data has reached the storage; after Write alone it may still be in the
    // system's cache.
    if (fdatasync(m_descriptor) != 0) {
        Fail("cannot write");
    }
}

void File::Fail(const char* action) const
{
    // Taken before anything else, since later calls may change errno. A failed read is told by the
    // exception alone and leaves no write fault.
    const std::error_code reason(errno, std::generic_category());
    if (m_writes) {
        Files::NoteWriteFailure(reason.value());
    }
    throw fs::filesystem_error(action, m_path, reason);
}

ReplacedFile::ReplacedFile(fs::path file, FileAccess access)
    : m_file(std::move(file)),
      // Named after the thread, so that two writers never share a draft.
      m_draft(m_file.string() + "." + std::to_string(gettid()) + ".tmp"),
      m_access(access)
{}

// The order matters: write the draft, sync it, close it, rename it. Until the rename the target
// keeps its old content, and syncing first keeps a power cut from leaving the target's name on
// data that was never stored. Every failure goes through Fail, which removes the draft.
void ReplacedFile::Replace(ByteView bytes)
{
    // A draft left by a crash would keep its old permissions.
    unlink(m_draft.c_str());
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    const mode_t mode = m_access == FileAccess::OwnerOnly ? 0600 : 0666;
    int descriptor = open(m_draft.c_str(), flags, mode);
    // The folder is made only after an open has failed for want of it, so the usual case costs no
    // extra call. The second open sets errno anew for Fail.
    if (descriptor < 0 && errno == ENOENT && m_file.has_parent_path()) {
        MakeFolderOf(m_file);
        descriptor = open(m_draft.c_str(), flags, mode);
    }
    if (descriptor < 0) {
        Fail("cannot open", m_draft);
    }
    const char* failed = nullptr;
    while (!bytes.empty() && !failed) {
        const ssize_t count = TEMP_FAILURE_RETRY(write(descriptor, bytes.data(), bytes.size()));
        if (count < 0) {
            failed = "cannot write";
        } else {
            bytes = bytes.subspan(static_cast<size_t>(count));
        }
    }
    if (!failed && fdatasync(descriptor) != 0) {
        failed = "cannot write";
    }
    // Closing may change errno, so the reason of an earlier failure is put back for Fail. Only
    // when all went well until then does a failed close give its own reason.
    const int error = errno;
    if (close(descriptor) != 0 && !failed) {
        failed = "cannot write";
    } else {
        errno = error;
    }
    if (failed) {
        Fail(failed, m_draft);
    }
    // Replaces the target in one step, so a reader finds either the old file or the new one. The
    // draft lies in the same folder because rename does not work across file systems.
    if (rename(m_draft.c_str(), m_file.c_str()) != 0) {
        Fail("cannot replace", m_file);
    }
}

void ReplacedFile::RemoveAbandonedDrafts() const
{
    // "<file>.<thread id>.tmp", of a thread that has ended. A thread id taken up since by another thread keeps its
    // draft until a later look.
    const std::string prefix = m_file.filename().string() + ".";
    constexpr std::string_view kSuffix = ".tmp";
    const fs::path folder = m_file.has_parent_path() ? m_file.parent_path() : fs::path(".");
    std::error_code error;
    for (fs::directory_iterator each(folder, error); !error && each != fs::directory_iterator();
         each.increment(error)) {
        const std::string name = each->path().filename().string();
        if (name.size() <= prefix.size() + kSuffix.size() || !name.starts_with(prefix) || !name.ends_with(kSuffix)) {
            continue;
        }
        // For a target named "save.dat", the draft "save.dat.123.tmp" leaves "123". The length
        // test before has made sure that at least one character remains.
        const std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - kSuffix.size());
        pid_t thread = 0;
        const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), thread);
        // The whole middle part must be a number: "12a" stops before its end and is passed over.
        // Zero and negative numbers must not reach kill, for which they mean groups of processes.
        if (failure != std::errc() || end != digits.data() + digits.size() || thread <= 0) {
            continue;
        }
        // Signal 0 is not delivered and only asks whether the id exists. Another error, such as
        // EPERM, means that it does, so only ESRCH lets the draft go.
        if (kill(thread, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove(each->path(), ignored);
        }
    }
}

void ReplacedFile::Fail(const char* action, const fs::path& path) const
{
    const std::error_code reason(errno, std::generic_category());
    Files::NoteWriteFailure(reason.value());
    // Comes after the reason was saved, because unlink may change errno.
    unlink(m_draft.c_str());
    throw fs::filesystem_error(action, path, reason);
}

namespace Files {

bool Exists(const fs::path& file)
{
    std::error_code ignored;
    // False for a folder as well, and when the file's state cannot be asked.
    return fs::is_regular_file(file, ignored);
}

std::optional<uint64_t> Size(const fs::path& file)
{
    std::error_code error;
    const uint64_t size = fs::file_size(file, error);
    return error ? std::nullopt : std::optional(size);
}

void Read(const fs::path& file, const ByteSink& sink)
{
    File source(file, File::Mode::Read);
    std::array<uint8_t, 64 * 1024> buffer;
    // The sink sees at most 64 KiB at a time, in a buffer that the next turn overwrites, so it
    // must copy what it wants to keep.
    while (const size_t count = source.Read(buffer)) {
        sink({buffer.data(), count});
    }
}

Bytes Read(const fs::path& file)
{
    Bytes bytes;
    // The size only reserves room. Reading goes on to the end of the file, so one that has grown
    // since, or whose size is unknown, is still read whole.
    bytes.reserve(Size(file).value_or(0));
    Read(file, AppendingTo(bytes));
    return bytes;
}

std::string ReadText(const fs::path& file)
{
    return std::string(AsText(Read(file)));
}

std::optional<Bytes> TryRead(const fs::path& file)
{
    try {
        return Read(file);
    } catch (const fs::filesystem_error&) {
        // Covers failures to open and to read alike; other exceptions, such as running out of
        // memory, go on to the caller.
        return std::nullopt;
    }
}

void Write(const fs::path& file, ByteView bytes)
{
    // The old content is gone once the file is open, so a failure on the way leaves a partial
    // file; WriteAtomically keeps the old one in that case.
    File(file, File::Mode::Replace).Write(bytes);
}

void WriteText(const fs::path& file, std::string_view text)
{
    Write(file, AsBytes(text));
}

void WriteAtomically(const fs::path& file, ByteView bytes, FileAccess access)
{
    ReplacedFile(file, access).Replace(bytes);
}

void SetAside(const fs::path& file)
{
    std::error_code error;
    // A failed rename leaves the file where it was and changes only the wording of the warning.
    fs::rename(file, file.string() + ".damaged", error);
    Log::Warning(file.string() + (error ? " is damaged and is ignored" : " is damaged and has been set aside"));
}

WriteFault WriteFaultOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return WriteFault::NoSpace;
    case EROFS:
    case EACCES:
    case EPERM:
        return WriteFault::NoPermission;
    default:
        // Whatever is neither a lack of room nor of permission lands here, EIO among others.
        return WriteFault::Damaged;
    }
}

void NoteWriteFailure(int error)
{
    const int stored = static_cast<int>(WriteFaultOf(error)) + 1;
    g_writeFailure = stored;
    g_latestWriteFailure = stored;
}

std::optional<WriteFault> TakeWriteFailure()
{
    // Reads and clears in one step, so two callers cannot both take the same failure, and one
    // noted by another thread in between is not wiped out.
    return FaultOf(g_writeFailure.exchange(0));
}

std::optional<WriteFault> LatestWriteFault()
{
    return FaultOf(g_latestWriteFailure);
}

void ForgetWriteFailures()
{
    g_writeFailure = 0;
    g_latestWriteFailure = 0;
}

bool IsSafeRelativeName(std::string_view name)
{
    const std::vector<std::string> steps = Text::SplitAny(name, "/\\");
    // A leading slash or backslash shows as an empty first step, and a drive such as "C:" as a
    // colon in second place.
    const bool rooted = steps.front().empty() || (name.size() > 1 && name[1] == ':');
    // Compares whole steps: "a/../b" is refused, while "a..b" passes.
    const bool climbs = std::ranges::find(steps, "..") != steps.end();
    // Bytes are taken as unsigned; as signed ones, those of UTF-8 above 127 would be negative and
    // count as control characters.
    const bool hasControl = std::ranges::any_of(name, [](uint8_t byte) { return byte < ' '; });
    return !rooted && !climbs && !hasControl;
}

} // namespace Files

} // namespace Engine
