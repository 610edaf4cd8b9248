#pragma once

#include <cstdint>
#include <span>

/// A bundle file may carry a masked header, which the engine does not recognise: a marker stands for its signature, and
/// the number after that is inverted. Such a bundle has to be flagged for loading from memory, where it is restored.
namespace Dynamo::BundleHeader {

/// Each leaves alone what does not begin with the header that it expects.
void Mask(std::span<uint8_t> file);
void Restore(std::span<uint8_t> file);

} // namespace Dynamo::BundleHeader
