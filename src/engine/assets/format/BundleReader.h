#pragma once

#include "engine/assets/format/BundleFormat.h"
#include "engine/assets/format/Frames.h"
#include "engine/core/Text.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

class PayloadBlocks;

/// Reads the stored form of a bundle's assets, one at a time. Whatever is wrong with the bytes throws
/// BundleFormat::Damaged.
class BundleReader {
public:
    struct Entry {
        std::string path;
        uint32_t offset = 0;
        uint32_t size = 0;
        uint32_t checksum = 0;
    };

    /// Keeps the file open, so that it may be replaced or deleted meanwhile.
    static std::unique_ptr<BundleReader> FromFile(const std::string& path, uint64_t offset = 0);

    /// Takes a copy of the bytes.
    static std::unique_ptr<BundleReader> FromMemory(std::span<const uint8_t> bytes);

    BundleReader(std::unique_ptr<std::istream> stream, uint64_t offset);
    ~BundleReader();

    const std::string& name() const { return m_name; }
    const std::vector<Entry>& entries() const { return m_entries; }

    /// Ignores letter case. Null when there is no such asset.
    const Entry* Find(std::string_view path) const;

    /// Holds at least the main object. A payload kept in blocks is read through the object's `blocks`, which reads
    /// from this file while it is open, and outlives it.
    BundleFormat::StoredAsset Read(const Entry& entry);

    /// The payload of the asset's object at that index alone, in the room that the entry was read into.
    std::vector<uint8_t> ReadPayload(const Entry& entry, size_t index);

    /// Lets go of the file or the bytes. The directory stays, but nothing more can be read. The payloads in blocks
    /// that were handed out read what they have not decompressed yet into memory first.
    void Close();

private:
    void ReadDirectory(std::span<const uint8_t> frame, uint64_t entriesSize);
    /// The list at the end of an entry's frame, which gives those of its objects that it names their blocks.
    void ReadBlockLists(BundleFormat::FrameReader& frame, const Entry& entry, BundleFormat::StoredAsset& asset);
    std::vector<uint8_t> ReadBytes(uint64_t position, size_t size);

    std::unique_ptr<std::istream> m_stream;
    uint64_t m_streamSize = 0;
    uint32_t m_version = 0;
    uint64_t m_entriesStart = 0;
    uint64_t m_entriesEnd = 0;
    /// Handed out, and read from this file until it closes.
    std::vector<std::weak_ptr<PayloadBlocks>> m_payloadBlocks;
    std::string m_name;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, size_t, Text::CaseBlindHash, Text::CaseBlindEqual> m_indexOfPath;
};

} // namespace Engine
