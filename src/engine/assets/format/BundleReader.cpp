#include "engine/assets/format/BundleReader.h"

#include "engine/assets/format/Frames.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Engine {

using namespace BundleFormat;

std::unique_ptr<BundleReader> BundleReader::FromFile(const std::string& path, uint64_t offset)
{
    return std::make_unique<BundleReader>(std::make_unique<std::ifstream>(path, std::ios::binary), offset);
}

std::unique_ptr<BundleReader> BundleReader::FromMemory(std::span<const uint8_t> bytes)
{
    std::string copy(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return std::make_unique<BundleReader>(std::make_unique<std::istringstream>(std::move(copy)), 0);
}

BundleReader::BundleReader(std::unique_ptr<std::istream> stream, uint64_t offset) : m_stream(std::move(stream))
{
    const std::streamoff streamSize = m_stream->seekg(0, std::ios::end).tellg();
    if (streamSize < 0) {
        throw Damaged("it cannot be read");
    }
    m_streamSize = static_cast<uint64_t>(streamSize);

    const std::vector<uint8_t> headerBytes = ReadBytes(offset, kHeaderSize);
    FrameReader header(headerBytes);
    if (!std::ranges::equal(header.Raw(kSignature.size()), kSignature)) {
        throw Damaged("it is not a bundle");
    }
    if (header.Number() != kVersion) {
        throw Damaged("it was written in another version of the format");
    }
    const uint64_t directorySize = header.Number();
    const uint64_t fileSize = header.Number();
    if (fileSize > m_streamSize - offset || fileSize < kHeaderSize + directorySize) {
        throw Damaged("it ends too early");
    }
    m_entriesStart = offset + kHeaderSize + directorySize;
    ReadDirectory(ReadBytes(offset + kHeaderSize, directorySize), fileSize - kHeaderSize - directorySize);
}

BundleReader::~BundleReader() = default;

const BundleReader::Entry* BundleReader::Find(std::string_view path) const
{
    const auto found = m_indexOfPath.find(path);
    return found != m_indexOfPath.end() ? &m_entries[found->second] : nullptr;
}

StoredAsset BundleReader::Read(const Entry& entry)
{
    const std::vector<uint8_t> bytes = Decompress(ReadBytes(m_entriesStart + entry.offset, entry.size));
    FrameReader frame(bytes);
    StoredAsset asset;
    for (uint32_t left = frame.Number(); left > 0; --left) {
        StoredObject& object = asset.emplace_back();
        object.type = frame.Text();
        object.name = frame.Text();
        object.fields = frame.Text();
        const std::span<const uint8_t> payload = frame.Block();
        object.payload.assign(payload.begin(), payload.end());
    }
    if (asset.empty()) {
        throw Damaged("it holds no object");
    }
    return asset;
}

std::vector<uint8_t> BundleReader::ReadPayload(const Entry& entry, size_t index)
{
    std::vector<uint8_t> bytes = Decompress(ReadBytes(m_entriesStart + entry.offset, entry.size));
    FrameReader frame(bytes);
    const uint32_t count = frame.Number();
    if (index >= count) {
        throw Damaged("it holds fewer objects than that");
    }
    std::span<const uint8_t> payload;
    for (size_t at = 0; at <= index; ++at) {
        frame.Text();
        frame.Text();
        frame.Text();
        payload = frame.Block();
    }
    const auto start = bytes.begin() + (payload.data() - bytes.data());
    std::copy(start, start + static_cast<ptrdiff_t>(payload.size()), bytes.begin());
    bytes.resize(payload.size());
    if (bytes.capacity() > 2 * bytes.size()) {
        // One of several objects: the others' room is not kept with it.
        bytes.shrink_to_fit();
    }
    return bytes;
}

void BundleReader::Close()
{
    m_stream.reset();
}

void BundleReader::ReadDirectory(std::span<const uint8_t> frame, uint64_t entriesSize)
{
    const std::vector<uint8_t> bytes = Decompress(frame);
    FrameReader directory(bytes);
    m_name = directory.Text();
    for (uint32_t left = directory.Number(); left > 0; --left) {
        Entry entry{directory.Text(), directory.Number(), directory.Number(), directory.Number()};
        const bool isInside = uint64_t{entry.offset} + entry.size <= entriesSize;
        if (!isInside || !m_indexOfPath.emplace(entry.path, m_entries.size()).second) {
            throw Damaged("its directory is corrupt");
        }
        m_entries.push_back(std::move(entry));
    }
}

std::vector<uint8_t> BundleReader::ReadBytes(uint64_t position, size_t size)
{
    if (!m_stream) {
        throw Damaged("it is closed");
    }
    if (position > m_streamSize || size > m_streamSize - position) {
        throw Damaged("it ends too early");
    }
    std::vector<uint8_t> bytes(size);
    m_stream->clear();
    m_stream->seekg(static_cast<std::streamoff>(position));
    if (!m_stream->read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        throw Damaged("it cannot be read");
    }
    return bytes;
}

} // namespace Engine
