#pragma once

#include "engine/core/Bytes.h"

#include <string_view>

namespace Pack {

class Build;
struct Settings;

/// The launcher's two lists. They describe the installed package, which no patch changes.
constexpr std::string_view kDefaultManifestFile = "AssetBundles/DefaultAssetBundleManifest.json";
constexpr std::string_view kBundleInfoFile = "AssetBundles/BundleInfo.json";

/// Sorts the linked assets into bundles, adds those and their manifests to the build's files, and returns the bundle of
/// built-in assets.
Engine::Bytes MakeBundles(Build& build, const Settings& settings);

} // namespace Pack
