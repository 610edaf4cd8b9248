#pragma once

#include "engine/assets/format/BundleFormat.h"
#include "engine/core/Text.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Engine {

/// Writes a bundle file. The same assets give the same bytes, in whatever order they are added.
class BundleWriter {
public:
    /// `blockSize` is that of the payloads kept in blocks, but their last.
    explicit BundleWriter(std::string name, size_t blockSize = BundleFormat::kBlockSize)
        : m_name(std::move(name)), m_blockSize(blockSize)
    {}

    /// Throws for an asset without objects, and for a path that is already there in any letter case.
    void Add(std::string path, const BundleFormat::StoredAsset& asset);

    std::vector<uint8_t> Finish() const;

private:
    struct Stored {
        std::vector<uint8_t> frame;
        std::vector<uint8_t> blocks; ///< Of the payloads kept apart, one after the other.
    };

    std::string m_name;
    size_t m_blockSize;
    std::map<std::string, Stored, Text::CaseBlindLess> m_entries;
    bool m_hasBlocks = false;
};

} // namespace Engine
