#pragma once

#include "engine/core/math/Color.h"
#include "game/Game.h"

#include <string>
#include <string_view>

/// Colours for rich text.
namespace TansyGame::ColorUtil {

/// A format that colours "{0}", for the qualities 10, 20 ... 60. Empty for any other number.
std::string_view GetColorByQuality(int32_t qual);
std::string SetTextColor(std::string_view text, Color color);

} // namespace TansyGame::ColorUtil
