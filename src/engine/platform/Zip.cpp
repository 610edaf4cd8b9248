/*
 * Reads and writes ZIP archives through libzip. A reader opens its archive from a file or from
 * memory, lists the entries once, and then serves them whole, in pieces through a sink, or as a
 * seekable stream over a stored entry. Reads of entry data take the reader's mutex, because they
 * share one libzip handle. The writer collects items in memory and builds the archive in one go.
 * Ownership of libzip sources is counted by reference, so the calls that keep a source must stay
 * paired with the calls that take one over.
 */
#include "engine/platform/Zip.h"

#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <istream>
#include <streambuf>

namespace Engine {

namespace {

/// An entry's stated size is only a claim, so no more than this is set aside on its word.
constexpr uint64_t kMaxReserve = 64 * 1024 * 1024;
/// 1 January 1980, the format's first day.
constexpr uint16_t kFixedDate = (1 << 5) | 1;
constexpr uint32_t kDeflateLevel = 6;
/// An archive of no entries is its end record alone.
constexpr size_t kEndRecordSize = 22;

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// Wraps a new source at once, so that a null one is reported here and any other is freed on every
// path.
Source Own(zip_source_t* source)
{
    if (!source) {
        throw ZipError("Cannot open the archive's data");
    }
    return {source, zip_source_free};
}

// The zero tells libzip neither to copy nor to free the bytes, so they must stay alive and unmoved
// for as long as the source is read.
Source MemorySource(ByteView bytes)
{
    return Own(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr));
}

// On success both the caller's handle and the archive hold a reference to the source, so either
// may go first. On failure the archive has taken none, and the caller's handle frees the source.
Archive ZipOpen(const Source& source, int flags, std::string_view label)
{
    zip_error_t error;
    zip_error_init(&error);
    Archive archive(zip_open_from_source(source.get(), flags, &error), zip_discard);
    if (!archive) {
        // Copied into a string because the text belongs to the error, which is finished before the
        // throw.
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw ZipError(fmt::format("Cannot open the archive {}: {}", label, reason));
    }
    // The archive took over our reference to the source.
    zip_source_keep(source.get());
    return archive;
}

void Check(zip_t* archive, bool succeeded, std::string_view subject)
{
    if (!succeeded) {
        throw ZipError(fmt::format("Archive error at '{}': {}", subject, zip_strerror(archive)));
    }
}

Bytes ReadWhole(const Source& source)
{
    zip_stat_t status;
    if (zip_source_stat(source.get(), &status) != 0 || zip_source_open(source.get()) != 0) {
        throw ZipError("Cannot read the new archive");
    }
    Bytes bytes(status.size);
    zip_source_read(source.get(), bytes.data(), bytes.size());
    zip_source_close(source.get());
    return bytes;
}

/// What a stream over a stored entry takes from the archive at a time.
constexpr size_t kStoredReadSize = 16 * 1024;

} // namespace

/// The buffer of a stream over a stored entry: a window of the entry's bytes, moved on and refilled from the archive.
class StoredEntryBuffer final : public std::streambuf {
public:
    StoredEntryBuffer(std::shared_ptr<const ZipReader> archive, ZipEntry entry)
        : m_archive(std::move(archive)), m_entry(std::move(entry))
    {
        // The window starts empty, so the first read goes to the archive.
        setg(m_window.data(), m_window.data(), m_window.data());
    }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        // The window is used up here, so its whole length is added to its start: after a first
        // full window of 16384 bytes, the next begins at 16384.
        m_windowStart += static_cast<uint64_t>(egptr() - eback());
        const size_t count =
            m_archive->ReadStoredAt(m_entry, m_windowStart, Writable(m_window.data(), m_window.size()));
        setg(m_window.data(), m_window.data(), m_window.data() + count);
        return count > 0 ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }

    std::streamsize xsgetn(char* into, std::streamsize count) override
    {
        // What the window holds first, then a large read straight from the archive.
        const std::streamsize buffered = std::min<std::streamsize>(count, egptr() - gptr());
        std::copy_n(gptr(), buffered, into);
        gbump(static_cast<int>(buffered));
        if (buffered == count) {
            return count;
        }
        // With 100 bytes left in a window that covers 0 to 16384, a read of 1000 copies those 100,
        // then takes 900 from position 16384. The window start becomes 17284.
        const uint64_t position = m_windowStart + static_cast<uint64_t>(gptr() - eback());
        const size_t read = m_archive->ReadStoredAt(m_entry, position,
                                                    Writable(into + buffered, static_cast<size_t>(count - buffered)));
        m_windowStart = position + read;
        // Empties the window, so that the start just set is also the stream's position; the next
        // underflow then adds nothing to it.
        setg(m_window.data(), m_window.data(), m_window.data());
        return buffered + static_cast<std::streamsize>(read);
    }

    pos_type seekoff(off_type offset, std::ios::seekdir from, std::ios::openmode which) override
    {
        // The position is the window's start plus what has been consumed of it, not the end of
        // what was fetched.
        const auto here = static_cast<off_type>(m_windowStart) + (gptr() - eback());
        const off_type base = from == std::ios::beg ? 0 : from == std::ios::cur ? here : Size();
        return seekpos(base + offset, which);
    }

    pos_type seekpos(pos_type position, std::ios::openmode which) override
    {
        // The position just past the last byte is allowed, and a read there gives the end of the
        // file. Seeking for output is refused.
        if ((which & std::ios::in) == 0 || position < 0 || static_cast<off_type>(position) > Size()) {
            return pos_type(off_type(-1));
        }
        m_windowStart = static_cast<uint64_t>(static_cast<off_type>(position));
        setg(m_window.data(), m_window.data(), m_window.data());
        return position;
    }

private:
    static std::span<uint8_t> Writable(char* bytes, size_t count) { return {reinterpret_cast<uint8_t*>(bytes), count}; }
    off_type Size() const { return static_cast<off_type>(m_entry.size); }

    // Shared ownership keeps the archive open for as long as a stream reads from it. The entry is
    // a copy for the same reason.
    std::shared_ptr<const ZipReader> m_archive;
    ZipEntry m_entry;
    std::array<char, kStoredReadSize> m_window{};
    /// Where the window's first byte lies in the entry.
    uint64_t m_windowStart = 0;
};

namespace {

// Owns the buffer that it reads from. The base is constructed before the buffer member, so it
// starts with none and is given it in the constructor's body, which also clears the bad state that
// a null buffer sets.
class StoredEntryStream final : public std::istream {
public:
    StoredEntryStream(std::shared_ptr<const ZipReader> archive, const ZipEntry& entry)
        : std::istream(nullptr), m_buffer(std::move(archive), entry)
    {
        rdbuf(&m_buffer);
    }

private:
    StoredEntryBuffer m_buffer;
};

} // namespace

ZipReader::ZipReader(const std::filesystem::path& file)
    : m_archive(ZipOpen(Own(zip_source_file_create(file.c_str(), 0, -1, nullptr)), ZIP_RDONLY, file.string()))
{
    ListEntries();
}

// The bytes move into the member before the source is made, because libzip reads them in place
// from there.
ZipReader::ZipReader(Bytes archive) : m_memory(std::move(archive))
{
    if (m_memory.empty()) {
        throw ZipError("Cannot open an archive of no bytes");
    }
    m_archive = ZipOpen(MemorySource(m_memory), ZIP_RDONLY, "in memory");
    ListEntries();
}

// The pointer refers to the reader's own list, so it is valid no longer than the reader.
const ZipEntry* ZipReader::Find(std::string_view name) const
{
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
}

// Built from the directory's names, sizes and checksums without reading any entry's data. The
// order counts too: the same entries listed in another order give another digest.
std::string ZipReader::ContentDigest() const
{
    Md5 digest;
    for (const ZipEntry& entry : m_entries) {
        // The name's end is marked, so that no two lists of entries give the same bytes.
        digest.Add(AsBytes(fmt::format("{}\n{}:{}\n", entry.name, entry.size, entry.crc)));
    }
    return digest.FinishHex();
}

void ZipReader::Read(const ZipEntry& entry, const ByteSink& sink) const
{
    // Held until the entry is finished, so the sink runs under the lock and a slow one holds up
    // other reads.
    const std::lock_guard lock(m_mutex);
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(m_archive.get(), entry.index, 0),
                                                                  zip_fclose);
    Check(m_archive.get(), file != nullptr, entry.name);

    std::array<uint8_t, 64 * 1024> buffer;
    uint64_t remaining = entry.size;
    int64_t count = 0;
    // A piece larger than what is left of the stated size ends the loop before the sink sees it.
    // If 10 bytes are stated and 12 arrive, count stays 12 and the check below throws. Reading on
    // until zero also lets libzip compare the checksum at the end, where a mismatch gives a
    // negative count. The sink may have had earlier pieces by the time this throws.
    while ((count = zip_fread(file.get(), buffer.data(), buffer.size())) > 0 && std::cmp_less_equal(count, remaining)) {
        remaining -= static_cast<uint64_t>(count);
        sink({buffer.data(), static_cast<size_t>(count)});
    }
    if (count != 0 || remaining != 0) {
        const char* reason = count < 0 ? zip_file_strerror(file.get()) : "wrong size";
        throw ZipError(fmt::format("The archive entry '{}' is damaged: {}", entry.name, reason));
    }
}

Bytes ZipReader::Read(const ZipEntry& entry) const
{
    Bytes bytes;
    // Larger entries still read in full; the buffer just grows past the first 64 MiB as data
    // arrives.
    bytes.reserve(std::min(entry.size, kMaxReserve));
    Read(entry, AppendingTo(bytes));
    return bytes;
}

Bytes ZipReader::Read(std::string_view name) const
{
    const ZipEntry* entry = Find(name);
    if (!entry) {
        throw ZipError(fmt::format("The archive has no entry '{}'", name));
    }
    return Read(*entry);
}

std::unique_ptr<std::istream> ZipReader::OpenStored(std::shared_ptr<const ZipReader> archive, const ZipEntry& entry)
{
    // Seeking needs the bytes to lie in the archive as they are, which holds for stored entries
    // alone.
    if (!entry.isStored) {
        throw ZipError(fmt::format("The archive entry '{}' is compressed, so it cannot be read in place", entry.name));
    }
    return std::make_unique<StoredEntryStream>(std::move(archive), entry);
}

size_t ZipReader::ReadStoredAt(const ZipEntry& entry, uint64_t position, std::span<uint8_t> into) const
{
    if (position >= entry.size || into.empty()) {
        return 0;
    }
    // Cut to what the entry has left: at position 90 of 100 bytes, a 16 KiB request becomes 10.
    // Whatever remains must then be filled completely, so running out early below is damage and
    // not an ordinary end.
    into = into.first(static_cast<size_t>(std::min<uint64_t>(into.size(), entry.size - position)));
    const std::lock_guard lock(m_mutex);
    // The entry is opened afresh for each call, so streams over the same entry share no read
    // position.
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(m_archive.get(), entry.index, 0),
                                                                  zip_fclose);
    Check(m_archive.get(), file != nullptr, entry.name);
    if (zip_fseek(file.get(), static_cast<int64_t>(position), SEEK_SET) != 0) {
        throw ZipError(fmt::format("The archive entry '{}' cannot be read in place: {}", entry.name,
                                   zip_file_strerror(file.get())));
    }
    size_t done = 0;
    while (done < into.size()) {
        const int64_t count = zip_fread(file.get(), into.data() + done, into.size() - done);
        if (count <= 0) {
            throw ZipError(fmt::format("The archive entry '{}' is damaged: {}", entry.name,
                                       count < 0 ? zip_file_strerror(file.get()) : "it ends too early"));
        }
        done += static_cast<size_t>(count);
    }
    return done;
}

void ZipReader::ListEntries()
{
    const auto count = static_cast<uint64_t>(zip_get_num_entries(m_archive.get(), 0));
    for (uint64_t index = 0; index < count; ++index) {
        zip_stat_t status;
        Check(m_archive.get(), zip_stat_index(m_archive.get(), index, 0, &status) == 0, "the directory");
        const bool isStored = (status.valid & ZIP_STAT_COMP_METHOD) != 0 && status.comp_method == ZIP_CM_STORE;
        m_entries.push_back({status.name, status.size, status.comp_size, index, status.crc, isStored});
    }
    // A second pass, because the map holds pointers into the list, and adding to the list may move
    // its elements.
    for (const ZipEntry& entry : m_entries) {
        m_byName.emplace(entry.name, &entry);
    }
}

void ZipWriter::Add(std::string name, Bytes bytes, ZipMethod method)
{
    m_items.push_back({std::move(name), std::move(bytes), method});
}

Bytes ZipWriter::Build() const
{
    // libzip writes no archive when there are no entries, so the end record is made by hand, its
    // remaining bytes zero.
    if (m_items.empty()) {
        Bytes endRecord = ToBytes("PK\x05\x06");
        endRecord.resize(kEndRecordSize);
        return endRecord;
    }
    const Source output = MemorySource({});
    Archive archive = ZipOpen(output, ZIP_TRUNCATE, "to write");
    for (const Item& item : m_items) {
        // Borrows the item's bytes, which are read when the archive is closed; the items stay
        // unchanged until then.
        const Source input = MemorySource(item.bytes);
        const int64_t index = zip_file_add(archive.get(), item.name.c_str(), input.get(), ZIP_FL_ENC_UTF_8);
        Check(archive.get(), index >= 0, item.name);
        // A successful add took over the reference, so one more is kept for the handle that frees
        // it at the end of this pass. After a failed add the reference is still ours, which is why
        // the check comes first.
        zip_source_keep(input.get());
        const bool store = item.method == ZipMethod::Store;
        zip_set_file_compression(archive.get(), index, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 store ? 0 : kDeflateLevel);
        // A fixed date and time keep the clock out of the result, so it does not differ from one
        // build to the next on that account.
        zip_file_set_dostime(archive.get(), index, 0, kFixedDate, 0);
    }
    // Compression and writing happen in this call. If it fails, the archive is still owned here
    // and is discarded as the exception passes.
    Check(archive.get(), zip_close(archive.get()) == 0, "the directory");
    // Closing freed it.
    std::ignore = archive.release();
    // The output source outlives the closed archive through the extra reference taken in ZipOpen.
    return ReadWhole(output);
}

void ZipWriter::Save(const std::filesystem::path& file) const
{
    // The archive is built in full before the file is touched, so a failed build leaves an
    // existing file as it was.
    Files::WriteAtomically(file, Build());
}

} // namespace Engine
