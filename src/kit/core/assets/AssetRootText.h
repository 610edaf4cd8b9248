#pragma once

#include <string>

namespace OrvenKit {

/// A data file of the asset system, given by its path in the asset root. It is read from disk if it is there, and else
/// from the application package.
struct AssetRootText {
    /// A file that is in neither place reads as empty. One that cannot be read throws.
    static AssetRootText Read(const std::string& fullPath);

    std::string text;
    /// The full path of a file, or the relative one in the package.
    std::string source;
    bool fromPackage = false;
};

} // namespace OrvenKit
