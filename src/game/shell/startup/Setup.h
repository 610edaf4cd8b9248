#pragma once

#include "engine/core/Ref.h"
#include "game/Game.h"

#include <optional>

namespace Engine {
class Behaviour;
}

namespace OrvenKit {
class BaseBehaviourBinder;
class PrefabPool;
struct SubscribeArgs;
} // namespace OrvenKit

/// Binds the kit's hooks to the game.
namespace TansyGame::Setup {

/// Once, before any table, pool or asset manager is set up.
void InitCoreLib();

/// Gives a binder the behaviour that its class override names: the object's own, or a new one. The result is the
/// instance only if the binder had one before.
Ref<Behaviour> BehaviourBinderInit(Ref<BaseBehaviourBinder> binder);
/// Adds the model information of a model template's data.
Ref<Behaviour> ModelInfoDataInit(Ref<BaseBehaviourBinder> binder);
/// Makes the effect of an effect template's data, and gathers the data first when the template holds no capture.
Ref<Behaviour> VFXffectDataInit(Ref<BaseBehaviourBinder> binder);

/// Whether a pool may hold more instances in reserve. It may hold a few more than are asked for, and more again
/// towards a peak of use that lies some seconds back.
bool CheckSubscribePermission(const SubscribeArgs& args, const PrefabPool& pool, std::optional<int32_t> countOverwrite);

} // namespace TansyGame::Setup
