/*
 * Estimates the memory of each asset and lists all that it needs, then adds both as one binary
 * file to the build. Assets refer to each other by number, so AddProfileRecords numbers them all
 * before it writes the first record. Both loops walk the same map, which makes an asset's number
 * equal to the position of its record.
 */
#include "pack/output/ProfileRecords.h"

#include "engine/core/Text.h"
#include "engine/platform/Json.h"
#include "kit/core/assets/memory/BinaryProfileRecords.h"
#include "pack/Asset.h"
#include "pack/Build.h"

#include <map>
#include <set>
#include <vector>

namespace Pack {

namespace {

constexpr size_t kPngWidthOffset = 16;
constexpr int64_t kBytesPerPixel = 4;
/// Compared as bytes: the first, 0x89, is negative as a `char`.
constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};

uint32_t BigEndian32(const Engine::Bytes& bytes, size_t offset)
{
    // Each byte is widened to unsigned before the shift, so a high first byte cannot run into a
    // sign bit. The bytes 0, 0, 1, 0 give 256.
    return static_cast<uint32_t>(bytes[offset]) << 24 | static_cast<uint32_t>(bytes[offset + 1]) << 16 |
           static_cast<uint32_t>(bytes[offset + 2]) << 8 | static_cast<uint32_t>(bytes[offset + 3]);
}

int64_t MemoryOf(const Asset::Object& object)
{
    const Engine::Bytes& payload = object.payload;
    // In a PNG the width and height are two 4-byte numbers at offsets 16 and 20, so at least 24
    // bytes must be there before they are read.
    const bool isPng = payload.size() >= kPngWidthOffset + 8 &&
                       std::equal(std::begin(kPngSignature), std::end(kPngSignature), payload.begin());
    // The first factor has 64 bits, so the product does not wrap at 32. A picture of 256 by 128
    // counts as 4 * 256 * 128 = 131072 bytes, however small its compressed file is.
    const int64_t stored =
        isPng ? kBytesPerPixel * BigEndian32(payload, kPngWidthOffset) * BigEndian32(payload, kPngWidthOffset + 4)
              : static_cast<int64_t>(payload.size());
    return stored + static_cast<int64_t>(Engine::Json::Write(object.fields).size());
}

/// Every asset that `path` needs, however indirectly, without itself.
std::set<std::string> Needs(const Build::Assets& assets, const std::string& path)
{
    std::set<std::string> needed;
    std::vector<std::string> unvisited{path};
    while (!unvisited.empty()) {
        const auto found = assets.find(unvisited.back());
        unvisited.pop_back();
        if (found == assets.end()) {
            continue;
        }
        for (const std::string& reference : found->second.references) {
            // Skipping `path` keeps an asset out of its own list when references run in a circle,
            // and following only new names ends the search.
            if (reference != path && needed.insert(reference).second) {
                unvisited.push_back(reference);
            }
        }
    }
    return needed;
}

} // namespace

void AddProfileRecords(Build& build)
{
    const auto& assets = build.assets();
    std::map<std::string, int32_t, Engine::Text::CaseBlindLess> indexOf;
    int32_t next = 0;
    for (const auto& [path, asset] : assets) {
        indexOf[path] = next++;
    }
    OrvenKit::BinaryProfileRecordsWriter writer;
    for (const auto& [path, asset] : assets) {
        int64_t memory = 0;
        for (const Asset::Object& object : asset.objects) {
            memory += MemoryOf(object);
        }
        std::vector<int32_t> dependencies;
        for (const std::string& needed : Needs(assets, path)) {
            // A needed name that matches no asset, even without regard to case, is dropped, as it
            // has no number.
            if (const auto found = indexOf.find(needed); found != indexOf.end()) {
                dependencies.push_back(found->second);
            }
        }
        // The sum is capped rather than wrapped: a picture of 30000 by 30000 takes 3600000000
        // bytes and is recorded as 2147483647.
        writer.Add(path, static_cast<int32_t>(std::min<int64_t>(memory, INT32_MAX)), std::move(dependencies));
    }
    build.AddFile(std::string(kProfileRecordsFile), writer.Build(), "the linked assets");
}

} // namespace Pack
