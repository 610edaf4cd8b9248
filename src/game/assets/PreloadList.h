#pragma once

#include "kit/core/assets/records/AssetLoadFlag.h"

#include <functional>
#include <string_view>

namespace OrvenKit {
struct AssetReferencePath;
}

namespace TansyGame::PreloadList {

/// Visits in order the paths that the asset list on a template names. Nothing is visited when the template or its list
/// is missing; the template is let go in any case, also when a visit throws.
void ForEach(std::string_view templatePath, OrvenKit::AssetLoadFlag flags,
             const std::function<void(const OrvenKit::AssetReferencePath&)>& visit);

} // namespace TansyGame::PreloadList
