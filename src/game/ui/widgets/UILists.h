#pragma once

#include "engine/core/Ref.h"
#include "game/Game.h"
#include "kit/base/collections/ArrayView.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TansyGame {
class CommonList;
}

/// What windows and widgets fill their lists with alike: a label a line, or an item a pair of a table's row or a list.
namespace TansyGame::UILists {

/// The time a list takes to glide to the cell that its window shows first.
inline constexpr float kScrollToCellSeconds = 0.1F;

/// A cell a line, in the first label of the cell or below it. The list keeps the lines for a later fill.
void ShowLines(const Ref<CommonList>& list, std::vector<std::string> lines);
/// A cell's item a pair [item, count]; a shorter element leaves its cell as it is.
void ShowPairs(const Ref<CommonList>& list, OrvenKit::TArrayView2D<int32_t> pairs);
/// A cell an (item, count), whose click tells more of the item. The list keeps the items for a later fill.
void ShowItems(const Ref<CommonList>& list, std::vector<std::pair<int32_t, int32_t>> items);

} // namespace TansyGame::UILists
