#pragma once

#include "engine/core/Bytes.h"
#include "launcher/Launcher.h"

#include <string_view>

/// Serves shipped files out of ZIP archives in memory: a base archive, laid out like the asset root, and expansion
/// packages, which hold the content of its folder "AssetBundles". The base archive wins, and then the package that was
/// mounted first. Any thread may load from them; the calls below belong to the main thread.
namespace Launcher::StreamingAssetsPackage {

/// Has StreamingAssetsLoader look here.
void Setup();

/// False for bytes that are no archive. A second call changes nothing.
bool Open(Bytes archive);

/// False when that name is mounted already. Bytes that are no archive mount an empty package.
bool OpenExPackage(std::string_view name, Bytes archive);

/// Whether it has been set up, and some archive holds the bundle manifest.
bool containsAssetBundle();

void Close();

} // namespace Launcher::StreamingAssetsPackage
