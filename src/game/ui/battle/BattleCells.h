#pragma once

#include "engine/core/Ref.h"
#include "game/Game.h"

#include <initializer_list>
#include <string_view>

namespace Engine {
class Image;
class Transform;
} // namespace Engine

namespace TansyGame {
class UIText;
}

// Reaching the parts of a list's cell by their paths under it, as the battle's windows fill them.

namespace TansyGame::BattleCells {

/// The atlas of the battle's windows.
inline constexpr std::string_view kAtlas = "@BattleWindow";

/// The stars of a skill's levels, and of an evolved skill's.
inline constexpr std::string_view kStar = "battle_30";
inline constexpr std::string_view kStarEvolved = "battle_45";

/// Null when the cell has no such part.
Ref<Transform> Part(Ref<Transform> cell, std::string_view path);
Ref<Engine::Image> ImageOf(Ref<Transform> cell, std::string_view path);
Ref<UIText> TextOf(Ref<Transform> cell, std::string_view path);
/// Nothing when the part is missing.
void Show(Ref<Transform> cell, std::string_view path, bool shown);
void SetText(Ref<Transform> cell, std::string_view path, std::string_view text);
/// A sprite of the battle's atlas.
void SetBattleSprite(Ref<Engine::Image> image, std::string_view sprite);
/// Keeps pictures of the battle's atlas loaded for as long as `owner` lives, whether or not an image shows them: the
/// pictures' sweep lets go of what none shows.
void KeepBattleSprites(Ref<Engine::Object> owner, std::initializer_list<std::string_view> sprites);
/// A sprite by its config path ("Atlas/name"); nothing for an empty path.
void SetConfigSprite(Ref<Engine::Image> image, std::string_view path);

} // namespace TansyGame::BattleCells
