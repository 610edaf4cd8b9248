#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OrvenKit {

/// An image's size in pixels, known from "ImageInfo.json" before the image is loaded.
struct ImageInfo {
    /// Nothing for a path outside the table's root; nothing and an error for one that the table should have.
    static std::optional<ImageInfo> GetImageInfo(std::string_view fullPath);

    /// Reads that file, or else the usual one. A missing file counts as an empty table.
    static bool Reload(const std::string& fullPath = {});
    static std::string GetFullPath();
    /// Those of the first table that listed any.
    static const std::vector<std::string>& variants();

    bool operator==(const ImageInfo&) const = default;

    uint16_t width = 0;
    uint16_t height = 0;
};

} // namespace OrvenKit
