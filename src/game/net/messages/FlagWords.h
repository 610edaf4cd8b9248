#pragma once

#include <cstdint>

/// How the server sends a set of flags: as `int64` words, the first flag of a word in its lowest bit, and the words of
/// a list in order.
namespace TansyGame::FlagWords {

constexpr int32_t kFlagsInWord = 64;

} // namespace TansyGame::FlagWords
