/*
 * Reads and writes a little-endian table of asset paths with their memory sizes and dependencies.
 * A path is kept as a run of indices into a shared text table, one for each directory, then the
 * name, then the extension, and the raw bytes of that run are the key for looking it up. Parsing
 * checks each table and location against the file's size once, and later reads rely on that. The
 * writer's `Add` gathers entries and `Build` lays them out in the form that `Parse` expects.
 */
#include "kit/core/assets/memory/BinaryProfileRecords.h"

#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AssetPaths.h"

#include <array>
#include <stdexcept>

namespace OrvenKit {

namespace {

/// The file does not hold together.
class Malformed : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

// The caller makes sure that `width` bytes exist at `offset`. The bytes 34 12 give 0x1234. Widths
// below 8 are never sign-extended, so the result is negative only for a full 8-byte value.
int64_t ReadLE(std::span<const uint8_t> bytes, int64_t offset, int32_t width)
{
    uint64_t value = 0;
    for (int32_t i = width - 1; i >= 0; --i) {
        value = (value << 8) | bytes[static_cast<size_t>(offset + i)];
    }
    return static_cast<int64_t>(value);
}

// Narrowing through 32 bits brings the sign back: FF FF FF FF becomes -1 and not 4294967295, which
// lets the checks refuse negative counts and lengths.
int32_t ReadInt32(std::span<const uint8_t> bytes, int64_t offset)
{
    return static_cast<int32_t>(static_cast<uint32_t>(ReadLE(bytes, offset, 4)));
}

// Low byte first, the mirror of `ReadLE`; bits above `width` bytes are dropped. 0x1234 in 2 bytes
// is written as 34 12.
void WriteLE(std::vector<uint8_t>& bytes, uint64_t value, int32_t width)
{
    for (int32_t i = 0; i < width; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void Require(bool condition, const char* what)
{
    if (!condition) {
        throw Malformed(what);
    }
}

/// A table of `count` entries of `width` bytes at `offset` lies inside `size` bytes.
void RequireTable(int64_t size, int32_t offset, int32_t count, int32_t width, const char* what)
{
    Require(count >= 0 && offset >= 0, what);
    // The product is taken in 64 bits, so a huge count cannot wrap round and pass. An empty table
    // may name any offset that is not negative, since nothing is read from it.
    Require(count == 0 || static_cast<int64_t>(offset) + static_cast<int64_t>(count) * width <= size, what);
}

/// The offset that a negated location stands for, when `length` items of `width` bytes fit there.
int64_t Locate(int64_t size, int64_t stored, int32_t length, int32_t width, const char* what)
{
    // The range is checked before the sign is turned, so the smallest 64-bit value is never
    // negated. For a file of 100 bytes, locations from -100 to 0 pass, and -100 itself fits only
    // an empty run.
    Require(length >= 0 && stored <= 0 && stored > -size - 1, what);
    const int64_t offset = -stored;
    Require(offset + static_cast<int64_t>(length) * width <= size, what);
    return offset;
}

} // namespace

// A missing or empty file gives false without the damage message. The old contents are dropped
// first, so after any failure the records are empty and not those of the previous file.
bool BinaryProfileRecords::Load(const std::string& path)
{
    Dispose();
    try {
        std::optional<Engine::Bytes> bytes = Engine::Files::TryRead(path);
        if (!bytes || bytes->empty()) {
            return false;
        }
        return LoadFromMemory(std::move(*bytes));
    } catch (const std::exception&) {
        Dispose();
        return false;
    }
}

bool BinaryProfileRecords::LoadFromMemory(std::vector<uint8_t> block)
{
    Dispose();
    m_bin = std::move(block);
    if (m_bin.empty()) {
        return false;
    }
    // `Parse` fills the members as it goes, so a failure halfway has to clear them again, or
    // lookups would see part of a file.
    try {
        return Parse();
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogError("BinaryProfileRecords: the file is damaged ({0}), and is not used.",
                                            error.what());
        Dispose();
        return false;
    }
}

bool BinaryProfileRecords::Parse()
{
    const std::span<const uint8_t> bytes = m_bin;
    const auto size = static_cast<int64_t>(bytes.size());
    // The header is eight 4-byte fields: the total size, which is not read here, the index width,
    // then a count and an offset for each of the texts, paths and records.
    Require(size >= kHeaderSize, "short header");
    m_indexBytes = ReadInt32(bytes, 4);
    Require(m_indexBytes == 2 || m_indexBytes == 3, "index width");
    const int32_t stringCount = ReadInt32(bytes, 8);
    const int32_t stringOffset = ReadInt32(bytes, 12);
    const int32_t pathCount = ReadInt32(bytes, 16);
    const int32_t pathOffset = ReadInt32(bytes, 20);
    const int32_t recordCount = ReadInt32(bytes, 24);
    const int32_t recordOffset = ReadInt32(bytes, 28);
    // These checks come before the reserves below, so a damaged count cannot ask for more entries
    // than the file has room for.
    RequireTable(size, stringOffset, stringCount, kEntrySize, "string table");
    RequireTable(size, pathOffset, pathCount, kEntrySize, "path table");
    RequireTable(size, recordOffset, recordCount, kRecordSize, "record table");

    m_strings.reserve(static_cast<size_t>(stringCount));
    for (int32_t i = 0; i < stringCount; ++i) {
        const int64_t entry = stringOffset + static_cast<int64_t>(i) * kEntrySize;
        const int32_t length = ReadInt32(bytes, entry);
        // An entry is a 4-byte length and an 8-byte negated location. A text's length counts
        // UTF-16 units: length 3 at -200 covers bytes 200 to 205.
        const int64_t text = Locate(size, ReadLE(bytes, entry + 4, 8), length, 2, "string location");
        std::u16string units(static_cast<size_t>(length), u'\0');
        for (int32_t unit = 0; unit < length; ++unit) {
            units[static_cast<size_t>(unit)] = static_cast<char16_t>(ReadLE(bytes, text + 2 * unit, 2));
        }
        m_strings.push_back(Engine::Text::FromUtf16(units));
        // A later equal text replaces an earlier one.
        m_string2Index.insert_or_assign(m_strings.back(), i);
    }

    m_paths.reserve(static_cast<size_t>(pathCount));
    for (int32_t i = 0; i < pathCount; ++i) {
        const int64_t entry = pathOffset + static_cast<int64_t>(i) * kEntrySize;
        const int32_t length = ReadInt32(bytes, entry);
        const int64_t offset = Locate(size, ReadLE(bytes, entry + 4, 8), length, m_indexBytes, "path location");
        m_paths.push_back({offset, length});
        // The key is the run of index bytes as it stands in the file. `CompressPathToIndex` has to
        // build the same bytes, in the same width and order, to find it.
        const auto* first = reinterpret_cast<const char*>(bytes.data() + offset);
        m_path2Index.insert_or_assign(std::string(first, static_cast<size_t>(length) * m_indexBytes), i);
    }

    m_records.reserve(static_cast<size_t>(recordCount));
    for (int32_t i = 0; i < recordCount; ++i) {
        const int64_t entry = recordOffset + static_cast<int64_t>(i) * kRecordSize;
        Record record;
        record.memorySize = ReadInt32(bytes, entry);
        record.depsLength = ReadInt32(bytes, entry + 4);
        // Only the place of the dependency list is checked, not the indices in it.
        record.depsOffset = Locate(size, ReadLE(bytes, entry + 8, 8), record.depsLength, m_indexBytes, "dependencies");
        m_records.push_back(record);
    }
    return true;
}

// Pointers obtained from `GetRecord` end here, and so do views from `Text`. With no records left,
// `GetRecordIndex` answers -1 to an old pointer.
void BinaryProfileRecords::Dispose()
{
    m_bin.clear();
    m_bin.shrink_to_fit();
    m_indexBytes = 2;
    m_strings.clear();
    m_string2Index.clear();
    m_paths.clear();
    m_path2Index.clear();
    m_records.clear();
}

const BinaryProfileRecords::Record* BinaryProfileRecords::GetRecord(int32_t index) const
{
    return index >= 0 && index < Count() ? &m_records[static_cast<size_t>(index)] : nullptr;
}

// Turns a pointer from `GetRecord` back into its index. Addresses are compared as integers because
// the pointer may belong to no element of the array. One before the array, between two records or
// just past the last gives -1.
int32_t BinaryProfileRecords::GetRecordIndex(const void* record) const
{
    if (m_records.empty() || record == nullptr) {
        return -1;
    }
    const auto address = reinterpret_cast<uintptr_t>(record);
    const auto first = reinterpret_cast<uintptr_t>(m_records.data());
    if (address < first || (address - first) % sizeof(Record) != 0) {
        return -1;
    }
    const uintptr_t index = (address - first) / sizeof(Record);
    return index < m_records.size() ? static_cast<int32_t>(index) : -1;
}

// No bounds check: `offset` has to come from a path or dependency run that `Parse` accepted. At
// most 3 bytes are read, so the result is never negative.
int32_t BinaryProfileRecords::IndexAt(int64_t offset) const
{
    return static_cast<int32_t>(ReadLE(m_bin, offset, m_indexBytes));
}

// -1 is returned for a position outside the list. The index found is returned as stored, and
// `GetRecord` checks its range.
int32_t BinaryProfileRecords::DependencyAt(const Record& record, int32_t i) const
{
    if (i < 0 || i >= record.depsLength) {
        return -1;
    }
    return IndexAt(record.depsOffset + static_cast<int64_t>(i) * m_indexBytes);
}

int32_t BinaryProfileRecords::FindString(std::string_view text) const
{
    const auto found = m_string2Index.find(text);
    return found == m_string2Index.end() ? -1 : found->second;
}

std::string_view BinaryProfileRecords::Text(int32_t stringIndex) const
{
    return stringIndex >= 0 && stringIndex < std::ssize(m_strings) ? std::string_view(m_strings[stringIndex])
                                                                   : std::string_view();
}

// Rebuilds a path's key from its parts and looks it up. With a width of 2, parts numbered 1, 5 and
// 258 give the bytes 01 00 05 00 02 01. One part missing from the text table is enough to know
// that the path has no entry.
int32_t BinaryProfileRecords::CompressPathToIndex(std::string_view assetPath, AssetType& assetType) const
{
    assetType = AssetType::Unknown;
    if (m_records.empty()) {
        return -1;
    }
    const int32_t extension = AssetLoader::GetAssetFileExtensionIndex(assetPath);
    if (extension < 0) {
        return -1;
    }
    // A fixed buffer spares an allocation for each lookup. It is sized for 3-byte indices, so
    // 2-byte ones fit half as many again; a path that outgrows it counts as not found.
    std::array<char, 3 * kMaxPathIndices> sequence{};
    size_t written = 0;
    const auto append = [&](std::string_view component) {
        const int32_t index = FindString(component);
        if (index < 0 || written + m_indexBytes > sequence.size()) {
            return false;
        }
        for (int32_t i = 0; i < m_indexBytes; ++i) {
            sequence[written++] = static_cast<char>(static_cast<uint32_t>(index) >> (8 * i));
        }
        return true;
    };
    const std::string_view stem = assetPath.substr(0, static_cast<size_t>(extension));
    size_t start = 0;
    for (size_t slash = stem.find('/'); slash != std::string_view::npos; slash = stem.find('/', start)) {
        if (!append(stem.substr(start, slash - start))) {
            return -1;
        }
        start = slash + 1;
    }
    if (start < stem.size() && !append(stem.substr(start))) {
        return -1;
    }
    const std::string_view ext = assetPath.substr(static_cast<size_t>(extension));
    if (FindString(ext) < 0) {
        return -1;
    }
    // From here on the type is set even when the result is -1, so a caller can know the type of a
    // path without an entry. An earlier exit leaves it `Unknown`.
    assetType = AssetLoader::ClassifyAssetByExt(ext);
    if (!append(ext)) {
        return -1;
    }
    const auto found = m_path2Index.find(std::string_view(sequence.data(), written));
    // A path's index is also its record's index. The two tables have separate counts in the file,
    // so a path beyond the last record counts as not found.
    return found != m_path2Index.end() && found->second < Count() ? found->second : -1;
}

int32_t BinaryProfileRecords::TryGet(std::string_view assetPath, Record& data, AssetType& assetType) const
{
    const int32_t index = CompressPathToIndex(assetPath, assetType);
    // No bounds check is needed, as an index that is not negative was already compared with
    // `Count()`. A path without an entry gets a default record.
    data = index < 0 ? Record{} : m_records[static_cast<size_t>(index)];
    return index;
}

// All but the last two texts are directories, joined by slashes; the last two are the name and
// extension, joined by nothing. `ui`, `icons`, `a` and `.png` give `ui/icons/a.png`.
std::string BinaryProfileRecords::DecompressPath(int32_t index) const
{
    if (index < 0 || index >= pathCount()) {
        return {};
    }
    const Span& path = m_paths[static_cast<size_t>(index)];
    const auto at = [&](int32_t i) { return Text(IndexAt(path.offset + static_cast<int64_t>(i) * m_indexBytes)); };
    std::string text;
    for (int32_t i = 0; i < path.length - 2; ++i) {
        if (!text.empty()) {
            text += '/';
        }
        text += at(i);
    }
    if (!text.empty()) {
        text += '/';
    }
    // A single index is taken as a name without extension.
    if (path.length >= 2) {
        text += at(path.length - 2);
    }
    if (path.length >= 1) {
        text += at(path.length - 1);
    }
    return text;
}

// Reads the last index alone, without building the whole path.
std::string BinaryProfileRecords::DecompressPathExt(int32_t index) const
{
    if (index < 0 || index >= pathCount() || m_paths[static_cast<size_t>(index)].length < 1) {
        return {};
    }
    const Span& path = m_paths[static_cast<size_t>(index)];
    return std::string(Text(IndexAt(path.offset + static_cast<int64_t>(path.length - 1) * m_indexBytes)));
}

int32_t BinaryProfileRecordsWriter::Component(std::string_view text)
{
    // The size before the append is the new text's position, so index and position agree. Equal
    // texts share one index, which keeps the reader's map from text to index unambiguous.
    const auto [found, added] = m_stringIndex.try_emplace(std::string(text), static_cast<int32_t>(m_strings.size()));
    if (added) {
        m_strings.emplace_back(text);
    }
    return found->second;
}

// Returns the entry's position, which the reader uses for both the path and its record;
// dependencies are such positions too. They are written only by `Build`, so they may name entries
// that are added later.
int32_t BinaryProfileRecordsWriter::Add(std::string_view assetPath, int32_t memorySize,
                                        std::vector<int32_t> dependencies)
{
    Entry entry;
    const int32_t extension = AssetLoader::GetAssetFileExtensionIndex(assetPath);
    const std::string_view stem = extension < 0 ? assetPath : assetPath.substr(0, static_cast<size_t>(extension));
    size_t start = 0;
    for (size_t slash = stem.find('/'); slash != std::string_view::npos; slash = stem.find('/', start)) {
        entry.components.push_back(Component(stem.substr(start, slash - start)));
        start = slash + 1;
    }
    entry.components.push_back(Component(stem.substr(start)));
    if (extension >= 0) {
        entry.components.push_back(Component(assetPath.substr(static_cast<size_t>(extension))));
    }
    entry.memorySize = memorySize;
    entry.dependencies = std::move(dependencies);
    m_entries.push_back(std::move(entry));
    return static_cast<int32_t>(m_entries.size()) - 1;
}

std::vector<uint8_t> BinaryProfileRecordsWriter::Build() const
{
    using Reader = BinaryProfileRecords;
    // Text indices and dependency indices share one width, so either list growing too long widens
    // both. 65535 items still use 2 bytes, and 65536 use 3.
    const int32_t width = m_strings.size() > 0xFFFF || m_entries.size() > 0xFFFF ? 3 : 2;
    const auto count = [](size_t n) { return static_cast<int32_t>(n); };
    const int32_t stringOffset = Reader::kHeaderSize;
    const int32_t pathOffset = stringOffset + count(m_strings.size()) * Reader::kEntrySize;
    const int32_t recordOffset = pathOffset + count(m_entries.size()) * Reader::kEntrySize;
    // The payload starts after the last table. With the 32-byte header, 12-byte entries and
    // 16-byte records written below, 3 texts and 2 assets put the tables at 32, 68 and 92 and the
    // payload at 124.
    int64_t data = recordOffset + static_cast<int64_t>(m_entries.size()) * Reader::kRecordSize;

    std::vector<uint8_t> tables;
    std::vector<uint8_t> payload;
    // Writes a length in items and the negated place of the next payload bytes, then moves that
    // place on. Each call has to be matched by exactly `bytes` bytes of payload in the same order,
    // or all later locations are off.
    const auto place = [&](int32_t length, int64_t bytes) {
        WriteLE(tables, static_cast<uint32_t>(length), 4);
        WriteLE(tables, static_cast<uint64_t>(-data), 8);
        data += bytes;
    };
    std::vector<std::u16string> texts;
    for (const std::string& text : m_strings) {
        texts.push_back(Engine::Text::ToUtf16(text));
        place(count(texts.back().size()), static_cast<int64_t>(texts.back().size()) * 2);
        for (const char16_t unit : texts.back()) {
            WriteLE(payload, unit, 2);
        }
    }
    for (const Entry& entry : m_entries) {
        place(count(entry.components.size()), static_cast<int64_t>(entry.components.size()) * width);
        for (const int32_t index : entry.components) {
            WriteLE(payload, static_cast<uint32_t>(index), width);
        }
    }
    for (const Entry& entry : m_entries) {
        // The size goes ahead of `place`, because a record is read as size, dependency count and
        // location.
        WriteLE(tables, static_cast<uint32_t>(entry.memorySize), 4);
        place(count(entry.dependencies.size()), static_cast<int64_t>(entry.dependencies.size()) * width);
        for (const int32_t index : entry.dependencies) {
            WriteLE(payload, static_cast<uint32_t>(index), width);
        }
    }

    std::vector<uint8_t> file;
    const auto total = static_cast<int64_t>(Reader::kHeaderSize + tables.size() + payload.size());
    // The order is that of the header fields `Parse` reads. The number of entries appears twice,
    // since the path and record tables have one row each for every asset.
    for (const int64_t field : {total, int64_t{width}, int64_t{count(m_strings.size())}, int64_t{stringOffset},
                                int64_t{count(m_entries.size())}, int64_t{pathOffset}, int64_t{count(m_entries.size())},
                                int64_t{recordOffset}}) {
        WriteLE(file, static_cast<uint32_t>(field), 4);
    }
    file.insert(file.end(), tables.begin(), tables.end());
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

} // namespace OrvenKit
