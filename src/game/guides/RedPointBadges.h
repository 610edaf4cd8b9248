#pragma once

#include "engine/core/Ref.h"
#include "game/Game.h"
#include "game/guides/CondType.h"
#include "kit/base/values/SValue.h"

#include <string_view>

namespace Engine {
class Component;
class Transform;
} // namespace Engine

/// Binds the badge of a button, a tab or a cell to the condition that lights it, while the red-dot system runs; before
/// it starts and after it ends a window's badge stays as it is.
namespace TansyGame::RedPointBadges {

/// The node below a button that holds its badge.
constexpr std::string_view kBadgeNode = "RedPoint";

/// The badge below `node`. The system logs a node without one as an error.
void Bind(const Ref<Transform>& node, CondType cond, OrvenKit::SValue para);
/// The badge below `node` where its prefab has one: an unset node, or one without a badge, is passed over.
void BindIfBadged(const Ref<Transform>& node, CondType cond, OrvenKit::SValue para);
/// The same for the node of `control`.
void BindIfBadged(const Ref<Component>& control, CondType cond, OrvenKit::SValue para);

} // namespace TansyGame::RedPointBadges
