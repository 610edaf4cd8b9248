#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// The bundle file. Numbers are 32 bits, big-endian; a text or a block of bytes follows its length.
///
///     header      signature, NUL, format version, size of the directory, size of the whole file
///     directory   one compressed frame: bundle name, entry count, and each entry's path, offset, size and checksum
///     entries     one compressed frame each: object count, and for each object its type, name, fields and payload
///
/// Offsets count from the end of the directory. Every frame carries a checksum.
namespace Engine::BundleFormat {

constexpr std::array<uint8_t, 8> kSignature = {'B', 'M', 'B', 'U', 'N', 'D', 'L', 0};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 20;
constexpr size_t kMaxFrameSize = size_t{256} << 20;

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
