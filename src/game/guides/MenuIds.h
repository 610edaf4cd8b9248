#pragma once

#include <cstdint>

/// The entries of the main menu that several windows and checks open or ask after, by their rows' ids.
namespace TansyGame::MenuIds {

constexpr int32_t kPartners = 100033;
constexpr int32_t kPets = 100036;
constexpr int32_t kDraws = 200010;

} // namespace TansyGame::MenuIds
