#pragma once

#include "engine/core/ByteSource.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// The bundle file. Numbers are 32 bits, big-endian; a text or a block of bytes follows its length.
///
///     header      signature, NUL, format version, size of the directory, size of the whole file
///     directory   one compressed frame: bundle name, entry count, and each entry's path, offset, size and checksum
///     entries     one compressed frame each: object count, and for each object its type, name, fields and payload;
///                 in version 2, then the payloads kept apart in blocks, and after the frame those blocks
///
/// Offsets count from the end of the directory. Every frame carries a checksum.
///
/// Version 2 lets a payload be kept apart from its entry's frame, in blocks compressed one by one, so that a reader
/// that needs a few parts of it (a font, whose texts need a few of its tables and glyphs) decompresses those alone.
/// An entry's frame may then end with a list of such payloads: their count, and for each the index of its object
/// (whose payload in the frame is empty), its size, the size of every block but the last, the number of blocks, and
/// each block's compressed size and checksum (the last four bytes of the block's frame). The blocks, each a compressed
/// frame, follow the entry's frame in the list's order; the directory's offset and size of the entry are those of its
/// frame alone. A bundle without such a payload is written in version 1, as before.
namespace Engine::BundleFormat {

constexpr std::array<uint8_t, 8> kSignature = {'B', 'M', 'B', 'U', 'N', 'D', 'L', 0};
constexpr uint32_t kVersion = 2;
constexpr uint32_t kVersionWithoutBlocks = 1;
constexpr size_t kHeaderSize = 20;
constexpr size_t kMaxFrameSize = size_t{256} << 20;
/// A frame ends with the checksum of its content.
constexpr size_t kChecksumSize = 4;

/// The uncompressed size of a payload's blocks, but the last. Smaller blocks decompress less for each glyph that a
/// text needs, and compress worse: in blocks of 64 KiB the Chinese font takes about 1% more than whole.
constexpr size_t kBlockSize = size_t{64} << 10;
constexpr size_t kMaxBlockSize = size_t{4} << 20;

constexpr std::string_view kResourcesRoot = "Assets/Resources/";
constexpr std::string_view kTemplateExtension = ".prefab";
constexpr std::string_view kSceneExtension = ".scene";

/// Where the application package keeps the bundle of built-in resources and scenes.
constexpr std::string_view kBuiltInEntry = "assets/bin/Resources.bundle";

/// One object of an asset, as it is stored.
struct StoredObject {
    std::string type; ///< Its name in the type registry.
    std::string name;
    std::string fields; ///< A JSON object, or empty.
    std::vector<uint8_t> payload;

    /// Written apart in blocks (version 2). Read back, the payload is then empty, and `blocks` reads it.
    bool isInBlocks = false;
    std::shared_ptr<ByteSource> blocks;

    bool operator==(const StoredObject&) const = default;
};

/// An asset's main object, followed by its sub-objects.
using StoredAsset = std::vector<StoredObject>;

/// Thrown for bytes that are not what the format allows.
class Damaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Engine::BundleFormat
