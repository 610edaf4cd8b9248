#pragma once

#include <string_view>

/// The tags of scene objects. Fifteen more, "TAG_CUSTOM0" to "TAG_CUSTOM14", are spare.
namespace TansyGame::Tags {

inline constexpr std::string_view UNTAGGED = "Untagged";
inline constexpr std::string_view RESPAWN = "Respawn";
inline constexpr std::string_view FINISH = "Finish";
inline constexpr std::string_view EDITORONLY = "EditorOnly";
inline constexpr std::string_view MAINCAMERA = "MainCamera";
inline constexpr std::string_view PLAYER = "Player";
inline constexpr std::string_view GAMECONTROLLER = "GameController";
inline constexpr std::string_view GRAPHICOCCLUDER = "GraphicOccluder";
inline constexpr std::string_view SHADOWRECEIVER = "ShadowReceiver";
inline constexpr std::string_view FIXED = "Fixed";

} // namespace TansyGame::Tags

/// Places the game's further tags, "A" to "G", on the spare ones.
namespace TansyGame::UserTags {

/// Places them, unless that has been done.
void Setup();
void Reset();

} // namespace TansyGame::UserTags
