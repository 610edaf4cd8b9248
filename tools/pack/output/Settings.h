#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Pack {

class Build;

/// Puts the assets whose paths begin in a certain way into one bundle. Any other asset gets a bundle of its own.
struct BundleRule {
    std::string name;
    std::vector<std::string> prefixes;
    bool isBuiltIn = false;  ///< Part of the program: there from the start, and never patched.
    bool isDefault = false;  ///< Opened by the launcher, before the patch.
    bool isImmortal = false; ///< Never unloaded.
};

/// What package.lua says.
struct Settings {
    static inline const std::vector<std::string> kVerbs = {"application", "bundle"};

    static Settings Read(const Build& build);

    std::string version;
    int32_t resourceVersion = 0;
    std::string platform;
    std::string contentUrl;
    std::vector<std::string> regions;
    std::vector<std::string> languages;
    std::vector<BundleRule> bundleRules;
    /// What a downloader build's start needs besides the launcher's bundles, such as the login's scene and window.
    std::vector<std::string> downloaderAssets;
    /// The beacon that a downloader build asks, which answers on the makers' network only.
    std::string downloaderBeacon;
    /// Whose bundles make the launcher's expansion package, which a downloader build fetches and so never holds.
    std::vector<std::string> expansionAssets;
};

} // namespace Pack
