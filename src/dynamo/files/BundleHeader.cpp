/*
 * Swaps a bundle's signature with a marker and inverts the four bytes behind it, in place.
 */
#include "dynamo/files/BundleHeader.h"

#include "engine/assets/format/BundleFormat.h"

#include <algorithm>

namespace Dynamo {
namespace {

using Engine::BundleFormat::kSignature;
using Tag = std::array<uint8_t, kSignature.size()>;

constexpr Tag kMarker = {'B', 'M', 'M', 'A', 'S', 'K', 'D', 0};

// Inverting twice gives the old byte back, 0x07 to 0xF8 to 0x07, so one function serves both
// directions. A file shorter than the tag plus four bytes stays untouched.
void Exchange(std::span<uint8_t> file, const Tag& from, const Tag& to)
{
    // The zero that ends a tag is not examined.
    if (file.size() < from.size() + sizeof(uint32_t) || !std::equal(from.begin(), from.end() - 1, file.begin())) {
        return;
    }
    std::ranges::copy(to, file.begin());
    for (uint8_t& byte : file.subspan(to.size(), sizeof(uint32_t))) {
        byte = static_cast<uint8_t>(~byte);
    }
}

} // namespace

void BundleHeader::Mask(std::span<uint8_t> file)
{
    Exchange(file, kSignature, kMarker);
}

void BundleHeader::Restore(std::span<uint8_t> file)
{
    Exchange(file, kMarker, kSignature);
}

} // namespace Dynamo
