#pragma once

#include "kit/core/assets/loading/AssetType.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace OrvenKit {

/// The measured memory of every asset of the content, and what each depends on, from "RTProfileRecords.bin".
///
/// The file: a header of eight 32-bit fields (file size, index width 2 or 3, then count and offset of the string
/// table, of the path table and of the record table), tables of 12-byte entries (a 32-bit length and a 64-bit
/// location stored negated), and 16-byte records (a 32-bit size, then the dependencies' length and location). A path
/// is a sequence of indices of its components: the folders, the name, and the extension with its dot. Path entry i
/// and record i are the same asset. Everything is little-endian, texts are UTF-16.
///
/// Every offset, count and location is checked against the file: a file that does not hold together loads as empty,
/// with an error in the log. Main thread only.
class BinaryProfileRecords {
public:
    /// One asset's entry.
    struct Record {
        int32_t memorySize = 0;
        int32_t depsLength = 0;
        /// Where the dependencies' record indices begin in the file.
        int64_t depsOffset = 0;
    };

    static constexpr int32_t kHeaderSize = 32;
    static constexpr int32_t kEntrySize = 12;
    static constexpr int32_t kRecordSize = 16;
    static constexpr int32_t kMaxPathIndices = 128;

    /// False, and empty, when the file is missing, short or malformed.
    bool Load(const std::string& path);
    bool LoadFromMemory(std::vector<uint8_t> block);
    void Dispose();

    bool isLoaded() const { return !m_bin.empty(); }
    int32_t Count() const { return static_cast<int32_t>(m_records.size()); }
    int32_t pathCount() const { return static_cast<int32_t>(m_paths.size()); }
    int32_t dictIndexBytes() const { return m_indexBytes; }

    /// Null outside the table.
    const Record* GetRecord(int32_t index) const;
    /// -1 for an address that is not the start of a record of the table.
    int32_t GetRecordIndex(const void* record) const;
    /// Record `index`'s dependency `i`, which may be any number: the caller checks it.
    int32_t DependencyAt(const Record& record, int32_t i) const;

    /// The record index of an asset path, or -1; the type is the extension's.
    int32_t CompressPathToIndex(std::string_view assetPath, AssetType& assetType) const;
    /// The index, and a copy of the record (all zero for -1).
    int32_t TryGet(std::string_view assetPath, Record& data, AssetType& assetType) const;
    /// The path of path entry `index`: "Assets/Textures/hero.png". Empty outside the table.
    std::string DecompressPath(int32_t index) const;
    /// The extension of path entry `index`.
    std::string DecompressPathExt(int32_t index) const;

private:
    struct Span {
        int64_t offset = 0;
        int32_t length = 0;
    };

    bool Parse();
    int32_t IndexAt(int64_t offset) const;
    int32_t FindString(std::string_view text) const;
    std::string_view Text(int32_t stringIndex) const;

    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::vector<uint8_t> m_bin;
    int32_t m_indexBytes = 2;
    /// The texts, as UTF-8.
    std::vector<std::string> m_strings;
    std::unordered_map<std::string, int32_t, TextHash, std::equal_to<>> m_string2Index;
    std::vector<Span> m_paths;
    /// A path's index bytes, as stored, to its path index.
    std::unordered_map<std::string, int32_t, TextHash, std::equal_to<>> m_path2Index;
    std::vector<Record> m_records;
};

/// Writes the file that `BinaryProfileRecords` reads, for the packer and for tests.
class BinaryProfileRecordsWriter {
public:
    /// Returns the asset's record index. Dependencies are record indices, which may be added later.
    int32_t Add(std::string_view assetPath, int32_t memorySize, std::vector<int32_t> dependencies = {});
    std::vector<uint8_t> Build() const;

private:
    struct Entry {
        std::vector<int32_t> components;
        int32_t memorySize = 0;
        std::vector<int32_t> dependencies;
    };

    int32_t Component(std::string_view text);

    std::vector<std::string> m_strings;
    std::unordered_map<std::string, int32_t> m_stringIndex;
    std::vector<Entry> m_entries;
};

} // namespace OrvenKit
