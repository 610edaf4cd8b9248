#pragma once

#include <string_view>
#include <vector>

namespace Engine {

/// For each character, whether a wrapped line may begin with it: after a space or a hyphen, between ideographs (but
/// not before closing or after opening punctuation), and between Thai words, which are found by dictionary; never
/// beside a word joiner (U+2060).
/// Into `breaks`, whose room is kept.
void FindLineBreaks(std::u32string_view text, std::vector<bool>& breaks);

/// An ideograph, a kana or a full-width form: a character of the scripts that set no spaces between words, beside
/// which a line may break.
bool IsIdeographic(char32_t code);

} // namespace Engine
