#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "game/Game.h"

namespace Engine {
class SceneObject;
}

namespace TansyGame {

class Unit;

/// A unit's clone made ahead of need, for a kind that comes minutes into a battle: the template's model copied,
/// inactive, and the unit that will wear it, made but not set up, with no entity. `BattleResource::CloneUnitEntity`
/// finishes it with entities of its own when the kind comes; `BattleResource::LetGo` ends one that was never needed.
struct UnitAhead {
    Shared<Unit> unit;
    Ref<SceneObject> model;

    explicit operator bool() const { return unit && model; }
};

} // namespace TansyGame
