#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace TansyGame {

class UIText;

/// As many digits as the largest count, and each of them, so that their glyphs are drawn too.
inline constexpr int32_t kEveryDigit = 1234567890;

/// Shapes and draws a label, unseen, with each of the longest texts that it may show, then gives it back its own text:
/// a count or a banner that later shows a longer text than before (a fifth digit) finds the room of its lists made.
void MakeRoomForTexts(UIText& label, std::span<const std::string> longest);

} // namespace TansyGame
