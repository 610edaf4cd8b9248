#pragma once

#include "game/ui/framework/WindowID.h"

#include <span>
#include <string_view>
#include <vector>

// The ids of the game's windows, layers and groups: `WindowIDsStatic::MailWindow()`. Which window is in which layer and
// group is content; see content/data/windows.lua. Each `Find` gives null for the empty name, and also an error for an
// unknown one.

namespace TansyGame::WindowIDsStatic {

const std::vector<Ref<WindowID>>& Values();
/// The names in `WindowNames`, in the order of `Values()`, whatever the ids' objects have since been named.
std::span<const std::string_view> Names();
Ref<WindowID> Find(std::string_view name);
/// The id of a name in `WindowNames`, as `MailWindow()` gives it, whatever its object has since been named.
Ref<WindowID> Named(std::string_view windowName);

#define WINDOW_ID(Name) Ref<WindowID> Name();
#include "game/net/WindowIDs.inc"
#undef WINDOW_ID

} // namespace TansyGame::WindowIDsStatic

namespace TansyGame::LayerIDsStatic {

/// From the bottom up.
const std::vector<Ref<LayerID>>& Values();
Ref<LayerID> Find(std::string_view name);

Ref<LayerID> BottomLayer();
Ref<LayerID> MiddleLayer();
Ref<LayerID> TopLayer();
Ref<LayerID> HighestTopLayer();
Ref<LayerID> PermanentLayer();

} // namespace TansyGame::LayerIDsStatic

namespace TansyGame::GroupIDsStatic {

const std::vector<Ref<GroupID>>& Values();
Ref<GroupID> Find(std::string_view name);

Ref<GroupID> MainGroup();
Ref<GroupID> BattleGroup();
Ref<GroupID> LoadingGroup();
Ref<GroupID> LoginGroup();
Ref<GroupID> Common();

} // namespace TansyGame::GroupIDsStatic
