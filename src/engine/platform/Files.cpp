#include "engine/platform/Files.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>

namespace Engine {

namespace fs = std::filesystem;

File::File(fs::path path, Mode mode, FileAccess access) : m_path(std::move(path))
{
    int flags = O_RDONLY;
    if (mode != Mode::Read) {
        flags = O_WRONLY | O_CREAT | (mode == Mode::Append ? O_APPEND : O_TRUNC);
        if (m_path.has_parent_path()) {
            fs::create_directories(m_path.parent_path());
        }
    }
    m_descriptor = open(m_path.c_str(), flags | O_CLOEXEC, access == FileAccess::OwnerOnly ? 0600 : 0666);
    if (m_descriptor < 0) {
        Fail("cannot open");
    }
}

File::~File()
{
    close(m_descriptor);
}

size_t File::Read(std::span<uint8_t> buffer)
{
    const ssize_t count = TEMP_FAILURE_RETRY(read(m_descriptor, buffer.data(), buffer.size()));
    if (count < 0) {
        Fail("cannot read");
    }
    return static_cast<size_t>(count);
}

void File::Write(ByteView bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(write(m_descriptor, bytes.data(), bytes.size()));
        if (count < 0) {
            Fail("cannot write");
        }
        bytes = bytes.subspan(static_cast<size_t>(count));
    }
}

void File::Sync()
{
    if (fdatasync(m_descriptor) != 0) {
        Fail("cannot write");
    }
}

void File::Fail(const char* action) const
{
    const std::error_code reason(errno, std::generic_category());
    throw fs::filesystem_error(action, m_path, reason);
}

namespace Files {

bool Exists(const fs::path& file)
{
    std::error_code ignored;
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
    while (const size_t count = source.Read(buffer)) {
        sink({buffer.data(), count});
    }
}

Bytes Read(const fs::path& file)
{
    Bytes bytes;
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
        return std::nullopt;
    }
}

void Write(const fs::path& file, ByteView bytes)
{
    File(file, File::Mode::Replace).Write(bytes);
}

void WriteText(const fs::path& file, std::string_view text)
{
    Write(file, AsBytes(text));
}

void WriteAtomically(const fs::path& file, ByteView bytes, FileAccess access)
{
    // Named after the thread, so that two writers never share a draft.
    const fs::path draft = file.string() + "." + std::to_string(gettid()) + ".tmp";
    std::error_code ignored;
    // A draft left by a crash would keep its old permissions.
    fs::remove(draft, ignored);
    try {
        File output(draft, File::Mode::Replace, access);
        output.Write(bytes);
        output.Sync();
        fs::rename(draft, file);
    } catch (const fs::filesystem_error&) {
        fs::remove(draft, ignored);
        throw;
    }
}

void SetAside(const fs::path& file)
{
    std::error_code error;
    fs::rename(file, file.string() + ".damaged", error);
    Log::Warning(file.string() + (error ? " is damaged and is ignored" : " is damaged and has been set aside"));
}

bool IsSafeRelativeName(std::string_view name)
{
    const std::vector<std::string> steps = Text::SplitAny(name, "/\\");
    const bool rooted = steps.front().empty() || (name.size() > 1 && name[1] == ':');
    const bool climbs = std::ranges::find(steps, "..") != steps.end();
    const bool hasControl = std::ranges::any_of(name, [](uint8_t byte) { return byte < ' '; });
    return !rooted && !climbs && !hasControl;
}

} // namespace Files

} // namespace Engine
