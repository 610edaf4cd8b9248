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
    explicit BundleWriter(std::string name) : m_name(std::move(name)) {}

    /// Throws for an asset without objects, and for a path that is already there in any letter case.
    void Add(std::string path, const BundleFormat::StoredAsset& asset);

    std::vector<uint8_t> Finish() const;

private:
    std::string m_name;
    std::map<std::string, std::vector<uint8_t>, Text::CaseBlindLess> m_frames;
};

} // namespace Engine
