#pragma once

#include "game/Game.h"

#include <string>
#include <string_view>

namespace OrvenKit {
class BinaryWordFilter;
}

/// The game's list of forbidden words, for what players type. Main thread only.
namespace TansyGame::WordFilter {

inline constexpr std::string_view FileName = "offstring.bin";

/// Loads the list at first use.
const BinaryWordFilter& sharedInstance();
/// Without a sound file, nothing is forbidden for the rest of the run.
void Load();

bool ContainsMaskedWords(std::string_view str);
std::string MaskWords(std::string_view str);

} // namespace TansyGame::WordFilter
