#pragma once

#include "engine/core/Bytes.h"
#include "pack/art/Surface.h"
#include "pack/script/Recipe.h"

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {
class FontFace;
struct GlyphBitmap;
} // namespace Engine

/// The fonts installed on the machine, from which the packer draws and which it puts into the package.
/// Any thread may call these. They fail at the recipe they are given.
namespace Pack::SystemFonts {

/// The file that a name such as "truetype/noto/NotoSans-Bold.ttf" stands for.
std::filesystem::path Locate(const Recipe& name);

/// A text that changes when the fonts that art is drawn from are upgraded.
std::string Stamp();

std::unique_ptr<Engine::FontFace> Open(const Recipe& name);

/// The picture of one emoji, which may be a sequence of several characters, cut to what is painted.
Surface DrawEmoji(const Recipe& emoji);

/// One line of white text with an em of `size` pixels, cut to what is painted.
Surface DrawText(const Engine::FontFace& face, std::string_view text, int size);

/// Paints a glyph in white with its top left corner at (x, y).
void PaintGlyph(Surface& surface, int x, int y, const Engine::GlyphBitmap& glyph);

/// A font file of one face, with only the characters in the given inclusive ranges.
Engine::Bytes Subset(const Recipe& name, int faceIndex, const std::vector<std::pair<int, int>>& ranges);

} // namespace Pack::SystemFonts
