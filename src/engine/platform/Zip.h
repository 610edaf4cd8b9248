#pragma once

#include "engine/core/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace Engine {

class ZipError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

struct ZipEntry {
    /// As stored. Check it with Files::IsSafeRelativeName before it becomes part of a path.
    std::string name;
    uint64_t size = 0;
    uint64_t compressedSize = 0;
    uint64_t index = 0;
    /// The CRC-32 of the bytes, as the directory gives it.
    uint32_t crc = 0;
    /// Kept as it is, uncompressed, so that it can be read from any point.
    bool isStored = false;

    bool isFolder() const { return name.ends_with('/'); }
};

class StoredEntryBuffer;

/// An open ZIP archive. Any thread may read; reads take turns. Damage throws ZipError.
class ZipReader {
public:
    explicit ZipReader(const std::filesystem::path& file);
    explicit ZipReader(Bytes archive);

    /// In the archive's order.
    const std::vector<ZipEntry>& entries() const { return m_entries; }
    /// The entry with exactly this name, or null.
    const ZipEntry* Find(std::string_view name) const;
    /// 32 hexadecimal digits that differ between archives of different contents, taken from the directory alone
    /// (the names, sizes and checksums, in order), so that a large archive is told apart without being read.
    std::string ContentDigest() const;

    /// All three check the entry's size and checksum. The sink must not read from this archive.
    void Read(const ZipEntry& entry, const ByteSink& sink) const;
    Bytes Read(const ZipEntry& entry) const;
    Bytes Read(std::string_view name) const;

    /// A stream over a stored entry that reads its bytes from the archive as they are asked for, and keeps the
    /// archive open while it lives, so that a large entry is never held whole. Throws ZipError for an entry that is
    /// compressed, which can only be read from its start. It takes its turn with the archive's other reads, and does
    /// not check the entry's checksum, which only a whole read could.
    static std::unique_ptr<std::istream> OpenStored(std::shared_ptr<const ZipReader> archive, const ZipEntry& entry);

private:
    friend class StoredEntryBuffer;

    /// Up to `into.size()` bytes of a stored entry from `position` on; fewer only at its end.
    size_t ReadStoredAt(const ZipEntry& entry, uint64_t position, std::span<uint8_t> into) const;

    void ListEntries();

    Bytes m_memory;
    std::shared_ptr<zip> m_archive;
    std::vector<ZipEntry> m_entries;
    std::map<std::string_view, const ZipEntry*> m_byName;
    mutable std::mutex m_mutex;
};

enum class ZipMethod { Store, Deflate };

/// Makes a ZIP archive whose bytes depend only on the entries and their order.
class ZipWriter {
public:
    void Add(std::string name, Bytes bytes, ZipMethod method = ZipMethod::Deflate);
    void AddText(std::string name, std::string_view text) { Add(std::move(name), ToBytes(text)); }

    /// Throws ZipError when two entries have one name.
    Bytes Build() const;
    /// Replaces the file atomically.
    void Save(const std::filesystem::path& file) const;

private:
    struct Item {
        std::string name;
        Bytes bytes;
        ZipMethod method;
    };

    std::vector<Item> m_items;
};

} // namespace Engine
