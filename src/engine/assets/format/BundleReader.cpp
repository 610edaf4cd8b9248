/*
 * Opens a bundle by checking its header and decompressing its directory, then finds assets by path
 * and decompresses an entry's frame each time it is read. The header is followed by the
 * directory's frame and then the entries. An entry's payload blocks lie directly behind its frame,
 * so their positions come from adding up stored sizes. Bytes are fetched through one
 * bounds-checked read, which the payload blocks handed out also call until the reader closes.
 */
#include "engine/assets/format/BundleReader.h"

#include "engine/assets/format/Frames.h"
#include "engine/assets/format/PayloadBlocks.h"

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
    // The stream owns its own string, so the caller's bytes need not outlive this call.
    std::string copy(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return std::make_unique<BundleReader>(std::make_unique<std::istringstream>(std::move(copy)), 0);
}

BundleReader::BundleReader(std::unique_ptr<std::istream> stream, uint64_t offset) : m_stream(std::move(stream))
{
    // A stream that failed to open answers -1 here, so a missing file is caught before anything is
    // read.
    const std::streamoff streamSize = m_stream->seekg(0, std::ios::end).tellg();
    if (streamSize < 0) {
        throw Damaged("it cannot be read");
    }
    m_streamSize = static_cast<uint64_t>(streamSize);

    // This read also proves that the offset lies inside the stream, so the subtraction from
    // m_streamSize below cannot wrap.
    const std::vector<uint8_t> headerBytes = ReadBytes(offset, kHeaderSize);
    FrameReader header(headerBytes);
    if (!std::ranges::equal(header.Raw(kSignature.size()), kSignature)) {
        throw Damaged("it is not a bundle");
    }
    m_version = header.Number();
    if (m_version != kVersionWithoutBlocks && m_version != kVersion) {
        throw Damaged("it was written in another version of the format");
    }
    const uint64_t directorySize = header.Number();
    const uint64_t fileSize = header.Number();
    // The stated size counts from the bundle's own start, so a bundle may sit at an offset in a
    // larger file with other bytes after it. The second test keeps the size of the entries,
    // computed below by subtraction, from going under zero.
    if (fileSize > m_streamSize - offset || fileSize < kHeaderSize + directorySize) {
        throw Damaged("it ends too early");
    }
    m_entriesStart = offset + kHeaderSize + directorySize;
    m_entriesEnd = offset + fileSize;
    ReadDirectory(ReadBytes(offset + kHeaderSize, directorySize), fileSize - kHeaderSize - directorySize);
}

BundleReader::~BundleReader()
{
    // Payload blocks may outlive the reader, yet their callback holds a pointer to it; closing
    // detaches them first.
    Close();
}

const BundleReader::Entry* BundleReader::Find(std::string_view path) const
{
    // The pointer goes into m_entries, which does not change after construction, so it holds as
    // long as the reader does.
    const auto found = m_indexOfPath.find(path);
    return found != m_indexOfPath.end() ? &m_entries[found->second] : nullptr;
}

StoredAsset BundleReader::Read(const Entry& entry)
{
    const std::vector<uint8_t> bytes = Decompress(ReadBytes(m_entriesStart + entry.offset, entry.size));
    FrameReader frame(bytes);
    StoredAsset asset;
    // Nothing is reserved from the count: one that is too high runs into the frame's end and
    // throws.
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
    // The list is written only for an entry that has payloads in blocks, so a frame that ends here
    // has none.
    if (m_version >= kVersion && !frame.isAtEnd()) {
        ReadBlockLists(frame, entry, asset);
    }
    return asset;
}

void BundleReader::ReadBlockLists(FrameReader& frame, const Entry& entry, StoredAsset& asset)
{
    // Runs on through all the listed payloads. With entries starting at 1000, an entry at offset
    // 100 with a frame of 50 bytes has its first block at 1150; if that block takes 30 bytes, the
    // next is at 1180, even when it belongs to another object.
    uint64_t position = m_entriesStart + entry.offset + entry.size;
    for (uint32_t left = frame.Number(); left > 0; --left) {
        const uint32_t index = frame.Number();
        // An object may be listed once, and only if the frame itself gave it an empty payload,
        // which is what the writer leaves there for it.
        if (index >= asset.size() || asset[index].isInBlocks || !asset[index].payload.empty()) {
            throw Damaged("its payloads' blocks are listed wrongly");
        }
        const uint32_t size = frame.Number();
        const uint32_t blockSize = frame.Number();
        const uint32_t count = frame.Number();
        // Each block takes its size and its checksum in the list.
        if (count > frame.bytesLeft() / (sizeof(uint32_t) + kChecksumSize)) {
            throw Damaged("it ends too early");
        }
        std::vector<PayloadBlocks::Block> blocks(count);
        for (PayloadBlocks::Block& block : blocks) {
            block.position = position;
            block.storedSize = frame.Number();
            std::ranges::copy(frame.Raw(kChecksumSize), block.checksum.begin());
            position += block.storedSize;
            if (position > m_entriesEnd) {
                throw Damaged("it ends too early");
            }
        }
        // The constructor checks the sizes against the number of blocks and throws when they
        // disagree. The callback captures this reader, so the payload must be in m_payloadBlocks
        // for Close to reach it.
        auto payload = std::make_shared<PayloadBlocks>(
            size, blockSize, std::move(blocks), [this](uint64_t at, size_t length) { return ReadBytes(at, length); });
        // The list is pruned as it grows, so that it holds about as many as are alive.
        if (m_payloadBlocks.size() == m_payloadBlocks.capacity()) {
            std::erase_if(m_payloadBlocks, [](const std::weak_ptr<PayloadBlocks>& handed) { return handed.expired(); });
        }
        // Held weakly: the asset's holder decides how long the payload lives.
        m_payloadBlocks.push_back(payload);
        asset[index].isInBlocks = true;
        asset[index].blocks = std::move(payload);
    }
    if (!frame.isAtEnd()) {
        throw Damaged("its payloads' blocks are listed wrongly");
    }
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
    // The fields have no index, so the objects before the wanted one are stepped over one by one.
    // The span that remains points into `bytes`.
    for (size_t at = 0; at <= index; ++at) {
        frame.Text();
        frame.Text();
        frame.Text();
        payload = frame.Block();
    }
    // An empty payload is ambiguous in this version: it is either really empty or listed in
    // blocks.
    if (payload.empty() && m_version >= kVersion) {
        // It may be kept in blocks, which the whole entry's reading finds.
        const StoredAsset asset = Read(entry);
        if (const std::shared_ptr<ByteSource>& blocks = asset[index].blocks) {
            // The view belongs to the blocks, which may go when `asset` does, so its bytes are
            // copied out.
            const ByteView whole = blocks->Read(0, blocks->size());
            return {whole.begin(), whole.end()};
        }
        return {};
    }
    // Moves the payload to the front of the same buffer. The target never lies behind the source,
    // so copying forwards is right even where they overlap. In a buffer of 100 bytes, a payload of
    // 60 at 40 keeps the buffer, while one of 30 asks for a smaller one, since 100 is more than 2
    // * 30.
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
    if (!m_stream) {
        return;
    }
    // Must come before the stream is reset, because KeepStored reads the remaining blocks through
    // it. Payloads that nobody holds any more are skipped.
    for (const std::weak_ptr<PayloadBlocks>& handed : std::exchange(m_payloadBlocks, {})) {
        if (const std::shared_ptr<PayloadBlocks> payload = handed.lock()) {
            payload->KeepStored();
        }
    }
    m_stream.reset();
}

void BundleReader::ReadDirectory(std::span<const uint8_t> frame, uint64_t entriesSize)
{
    const std::vector<uint8_t> bytes = Decompress(frame);
    FrameReader directory(bytes);
    m_name = directory.Text();
    for (uint32_t left = directory.Number(); left > 0; --left) {
        // Braces evaluate their values from left to right, so the order here is the order in the
        // file: path, offset, size, checksum.
        Entry entry{directory.Text(), directory.Number(), directory.Number(), directory.Number()};
        // Added in 64 bits: an offset of 4294967295 and a size of 2 would wrap to 1 in 32 bits and
        // pass.
        const bool isInside = uint64_t{entry.offset} + entry.size <= entriesSize;
        // The index is the place that the entry takes when it is pushed below. A path that differs
        // from an earlier one only in letter case fails to insert.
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
    // Compares by subtraction, since position + size could overflow.
    if (position > m_streamSize || size > m_streamSize - position) {
        throw Damaged("it ends too early");
    }
    std::vector<uint8_t> bytes(size);
    // An earlier failed read leaves its error bits set, and seeking would fail until they are
    // cleared.
    m_stream->clear();
    m_stream->seekg(static_cast<std::streamoff>(position));
    if (!m_stream->read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        throw Damaged("it cannot be read");
    }
    return bytes;
}

} // namespace Engine
