#pragma once

#include "engine/assets/format/BundleFormat.h"
#include "engine/core/ByteSource.h"
#include "engine/platform/ReservedRoom.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Engine {

/// A payload that its bundle keeps in blocks compressed one by one. A block is decompressed the first time that a
/// read touches it, into its place in room reserved for the whole payload, of which only the blocks written take
/// memory, and is kept while this lives. The blocks are read from the bundle's file while it is open; as it closes,
/// those not yet decompressed are read into memory, compressed, so that this outlives its bundle. Damage throws
/// BundleFormat::Damaged, and the damaged block is tried again at the next read that needs it. One thread at a time.
class PayloadBlocks final : public ByteSource {
public:
    struct Block {
        uint64_t position = 0; ///< In the bundle's file.
        uint32_t storedSize = 0;
        std::array<uint8_t, BundleFormat::kChecksumSize> checksum{};
    };

    /// Reads the bundle's stored bytes at a place; throws BundleFormat::Damaged.
    using ReadStored = std::function<Bytes(uint64_t position, size_t size)>;

    /// The blocks are checked against the size and the block size, so that damage throws here and not at a read.
    PayloadBlocks(size_t size, size_t blockSize, std::vector<Block> blocks, ReadStored read);

    size_t size() const override { return m_size; }
    ByteView Read(size_t offset, size_t size) override;

    size_t blockCount() const { return m_blocks.size(); }
    size_t blocksDecompressed() const { return m_decompressedCount; }

    /// Reads what is left of the stored blocks into memory; the bundle is not read again.
    void KeepStored();

private:
    void Decompress(size_t index);

    size_t m_size;
    size_t m_blockSize;
    std::vector<Block> m_blocks;
    ReadStored m_read;
    ReservedRoom m_room;
    std::vector<bool> m_isDecompressed;
    size_t m_decompressedCount = 0;
    /// Once the bundle has closed: the stored frames of the blocks still to decompress.
    std::optional<std::vector<Bytes>> m_kept;
};

} // namespace Engine
