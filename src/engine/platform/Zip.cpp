#include "engine/platform/Zip.h"

#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <array>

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

Source Own(zip_source_t* source)
{
    if (!source) {
        throw ZipError("Cannot open the archive's data");
    }
    return {source, zip_source_free};
}

Source MemorySource(ByteView bytes)
{
    return Own(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr));
}

Archive ZipOpen(const Source& source, int flags, std::string_view label)
{
    zip_error_t error;
    zip_error_init(&error);
    Archive archive(zip_open_from_source(source.get(), flags, &error), zip_discard);
    if (!archive) {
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

} // namespace

ZipReader::ZipReader(const std::filesystem::path& file)
    : m_archive(ZipOpen(Own(zip_source_file_create(file.c_str(), 0, -1, nullptr)), ZIP_RDONLY, file.string()))
{
    ListEntries();
}

ZipReader::ZipReader(Bytes archive) : m_memory(std::move(archive))
{
    if (m_memory.empty()) {
        throw ZipError("Cannot open an archive of no bytes");
    }
    m_archive = ZipOpen(MemorySource(m_memory), ZIP_RDONLY, "in memory");
    ListEntries();
}

const ZipEntry* ZipReader::Find(std::string_view name) const
{
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
}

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
    const std::lock_guard lock(m_mutex);
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(m_archive.get(), entry.index, 0),
                                                                  zip_fclose);
    Check(m_archive.get(), file != nullptr, entry.name);

    std::array<uint8_t, 64 * 1024> buffer;
    uint64_t remaining = entry.size;
    int64_t count = 0;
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

void ZipReader::ListEntries()
{
    const auto count = static_cast<uint64_t>(zip_get_num_entries(m_archive.get(), 0));
    for (uint64_t index = 0; index < count; ++index) {
        zip_stat_t status;
        Check(m_archive.get(), zip_stat_index(m_archive.get(), index, 0, &status) == 0, "the directory");
        m_entries.push_back({status.name, status.size, status.comp_size, index, status.crc});
    }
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
    if (m_items.empty()) {
        Bytes endRecord = ToBytes("PK\x05\x06");
        endRecord.resize(kEndRecordSize);
        return endRecord;
    }
    const Source output = MemorySource({});
    Archive archive = ZipOpen(output, ZIP_TRUNCATE, "to write");
    for (const Item& item : m_items) {
        const Source input = MemorySource(item.bytes);
        const int64_t index = zip_file_add(archive.get(), item.name.c_str(), input.get(), ZIP_FL_ENC_UTF_8);
        Check(archive.get(), index >= 0, item.name);
        zip_source_keep(input.get());
        const bool store = item.method == ZipMethod::Store;
        zip_set_file_compression(archive.get(), index, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 store ? 0 : kDeflateLevel);
        zip_file_set_dostime(archive.get(), index, 0, kFixedDate, 0);
    }
    Check(archive.get(), zip_close(archive.get()) == 0, "the directory");
    // Closing freed it.
    std::ignore = archive.release();
    return ReadWhole(output);
}

void ZipWriter::Save(const std::filesystem::path& file) const
{
    Files::WriteAtomically(file, Build());
}

} // namespace Engine
