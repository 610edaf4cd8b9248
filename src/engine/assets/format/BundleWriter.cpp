/*
 * Compresses each asset into a frame as it is added, and puts the file together at the end as
 * header, directory and entries. An asset's blocks are stored behind its frame and listed inside
 * it with their sizes and checksums, so that no offsets are needed to find them. The directory and
 * the entries come from two walks over the same sorted map, which must agree for the offsets to
 * hold.
 */
#include "engine/assets/format/BundleWriter.h"

#include "engine/assets/format/Frames.h"

#include <algorithm>
#include <span>

namespace Engine {

using namespace BundleFormat;

namespace {

/// A payload's blocks are written once and read many times, so they are worth the compressor's slower levels, which
/// win back most of what compressing them apart loses; they decompress as fast.
constexpr int kBlockCompressionLevel = 16;

/// Compresses the payload's blocks after `blocks`, and lists them in `entry`.
void WriteBlocks(std::span<const uint8_t> payload, size_t blockSize, FrameWriter& entry, std::vector<uint8_t>& blocks)
{
    entry.Number(payload.size());
    entry.Number(blockSize);
    // Rounded up: 10 bytes in blocks of 4 make 3 blocks, of 4, 4 and 2 bytes. An empty payload has
    // none.
    entry.Number((payload.size() + blockSize - 1) / blockSize);
    for (size_t at = 0; at < payload.size(); at += blockSize) {
        const std::vector<uint8_t> block =
            Compress(payload.subspan(at, std::min(blockSize, payload.size() - at)), kBlockCompressionLevel);
        entry.Number(block.size());
        entry.Raw(std::span(block).last(kChecksumSize)); // A frame ends with the checksum of its content.
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
}

} // namespace

void BundleWriter::Add(std::string path, const StoredAsset& asset)
{
    if (m_blockSize == 0 || m_blockSize > kMaxBlockSize) {
        throw std::invalid_argument("A payload's blocks must be of 1 byte to 4 MiB.");
    }
    if (asset.empty() || m_entries.contains(path)) {
        throw std::invalid_argument("The asset '" + path + "' is empty or in the bundle already.");
    }
    FrameWriter entry;
    entry.Number(asset.size());
    std::vector<size_t> inBlocks;
    for (size_t index = 0; index < asset.size(); ++index) {
        const StoredObject& object = asset[index];
        entry.Text(object.type);
        entry.Text(object.name);
        entry.Text(object.fields);
        // A payload kept in blocks still leaves an empty block here, so every object has the same
        // four parts and the reader can tell that the list may name it.
        entry.Block(object.isInBlocks ? std::span<const uint8_t>() : std::span<const uint8_t>(object.payload));
        if (object.isInBlocks) {
            inBlocks.push_back(index);
        }
    }
    Stored stored;
    if (!inBlocks.empty()) {
        // The list follows the last object and is left out when it would be empty; the reader
        // knows it by the bytes that remain.
        entry.Number(inBlocks.size());
        for (const size_t index : inBlocks) {
            entry.Number(index);
            // The bytes are taken from `payload`, also for an object marked as being in blocks.
            WriteBlocks(asset[index].payload, m_blockSize, entry, stored.blocks);
        }
        // One such asset is enough to give the whole file the version with blocks.
        m_hasBlocks = true;
    }
    stored.frame = entry.Compress();
    m_entries.emplace(std::move(path), std::move(stored));
}

std::vector<uint8_t> BundleWriter::Finish() const
{
    FrameWriter directory;
    directory.Text(m_name);
    directory.Number(m_entries.size());
    size_t entriesSize = 0;
    for (const auto& [path, stored] : m_entries) {
        directory.Text(path);
        // Offsets count from the first entry, and an entry's blocks count towards the next one's:
        // after a frame of 50 bytes with 30 bytes of blocks, the next entry is at 80.
        directory.Number(entriesSize);
        directory.Number(stored.frame.size());
        directory.Raw(std::span(stored.frame).last(kChecksumSize));
        entriesSize += stored.frame.size() + stored.blocks.size();
    }
    const std::vector<uint8_t> directoryFrame = directory.Compress();

    FrameWriter file;
    file.Raw(kSignature);
    file.Number(m_hasBlocks ? kVersion : kVersionWithoutBlocks);
    file.Number(directoryFrame.size());
    // The directory had to be compressed first, since the header states its size. A total that
    // does not fit in 32 bits throws here.
    file.Number(kHeaderSize + directoryFrame.size() + entriesSize);
    file.Raw(directoryFrame);
    for (const auto& [path, stored] : m_entries) {
        file.Raw(stored.frame);
        file.Raw(stored.blocks);
    }
    return file.bytes();
}

} // namespace Engine
