/*
 * Serves reads by decompressing the blocks that a range touches, each to its own place in one
 * reserved room. Stored bytes come from the callback while the bundle is open and from kept copies
 * afterwards, and a flag for each block tells whether it is done.
 */
#include "engine/assets/format/PayloadBlocks.h"

#include "engine/assets/format/Frames.h"

#include <algorithm>

namespace Engine {

using namespace BundleFormat;

namespace {

/// The payload's size, once it and its blocks are known to agree: the room reserved is as large as it says.
size_t CheckedSize(size_t size, size_t blockSize, size_t blockCount)
{
    // The block size is tested against zero first, because the count is checked by dividing by it.
    if (blockSize == 0 || blockSize > kMaxBlockSize || size > kMaxFrameSize ||
        blockCount != (size + blockSize - 1) / blockSize) {
        throw Damaged("its payload's blocks do not add up");
    }
    return size;
}

} // namespace

// Members are initialised in the order they are declared, so m_blocks already holds the list when
// its size is checked; `blocks` has been moved from by then.
PayloadBlocks::PayloadBlocks(size_t size, size_t blockSize, std::vector<Block> blocks, ReadStored read)
    : m_size(size),
      m_blockSize(blockSize),
      m_blocks(std::move(blocks)),
      m_read(std::move(read)),
      m_room(CheckedSize(size, blockSize, m_blocks.size())),
      m_isDecompressed(m_blocks.size(), false)
{}

ByteView PayloadBlocks::Read(size_t offset, size_t size)
{
    CheckRange(offset, size, m_size);
    // With a size of 0 at offset 0, the last index below would wrap around.
    if (size > 0) {
        // With blocks of 4 bytes, 6 bytes from offset 3 touch bytes 3 to 8, and so blocks 0 to 2.
        for (size_t index = offset / m_blockSize; index <= (offset + size - 1) / m_blockSize; ++index) {
            if (!m_isDecompressed[index]) {
                Decompress(index);
            }
        }
    }
    return m_room.bytes().subspan(offset, size);
}

void PayloadBlocks::KeepStored()
{
    if (m_kept) {
        return;
    }
    // Gathered aside, so that m_kept is set only when every read succeeded.
    std::vector<Bytes> kept(m_blocks.size());
    try {
        for (size_t index = 0; index < m_blocks.size(); ++index) {
            if (!m_isDecompressed[index]) {
                kept[index] = m_read(m_blocks[index].position, m_blocks[index].storedSize);
            }
        }
    } catch (const Damaged&) {
        // The bundle is not read again: the blocks left fail as they are needed.
        m_read = [](uint64_t, size_t) -> Bytes { throw Damaged("its bundle closed before it could be read"); };
        return;
    }
    m_kept = std::move(kept);
    m_read = nullptr;
}

void PayloadBlocks::Decompress(size_t index)
{
    const Block& block = m_blocks[index];
    // Owns the bytes that `stored` views, so it must last until they are decompressed.
    Bytes read;
    ByteView stored;
    if (m_kept) {
        stored = (*m_kept)[index];
    } else {
        read = m_read(block.position, block.storedSize);
        stored = read;
    }
    // The frame's own checksum shows only that it is whole; this shows that it is the block
    // listed.
    if (stored.size() < block.checksum.size() ||
        !std::ranges::equal(stored.last(block.checksum.size()), block.checksum)) {
        throw Damaged("a block of its payload is not the one that its entry lists");
    }
    const size_t start = index * m_blockSize;
    // The last block may be shorter: of 10 bytes in blocks of 4, block 2 starts at 8 and has 2.
    const size_t size = std::min(m_blockSize, m_size - start);
    m_room.Commit(start, size);
    DecompressInto(stored, m_room.bytes().subspan(start, size));
    // Set only after success, so a damaged block is tried again.
    m_isDecompressed[index] = true;
    ++m_decompressedCount;
    if (m_kept) {
        (*m_kept)[index] = Bytes();
    }
}

} // namespace Engine
