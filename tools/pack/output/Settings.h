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
};

} // namespace Pack
