#pragma once

#include "engine/core/Ref.h"

#include <string_view>

namespace Engine {
class Font;
}

/// The fonts of the current language. Main thread only.
namespace TansyGame::LocalizedFonts {

/// Says which font stands in for which, has clipped texts shrink to fit, and follows the language from then on.
void Initialize();

/// The language's own font of that name, else the plain one, else the default font. Null, with an error, without one.
Engine::Ref<Engine::Font> LoadLocalizedFontAsset(std::string_view name);

} // namespace TansyGame::LocalizedFonts
