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
class VFXffectData;
struct SubscribeArgs;
} // namespace OrvenKit

/// Binds the kit's hooks to the game.
namespace TansyGame::Setup {

/// Leaves an effect whole when one of its particle systems starts others.
inline bool DisableVFXffectSimplifier_ifContainsSubEmitters = false;

/// Once, before any table, pool or asset manager is set up.
void InitCoreLib();
/// The part of it that turns binders into components and effect data into effects.
void InstallBinderHooks();

/// Gives a binder the behaviour that its class override names: the object's own, or a new one. The result is the
/// instance only if the binder had one before.
Ref<Behaviour> BehaviourBinderInit(Ref<BaseBehaviourBinder> binder);
/// Adds the model information of a model template's data.
Ref<Behaviour> ModelInfoDataInit(Ref<BaseBehaviourBinder> binder);
/// Makes the effect of an effect template's data, and gathers the data first when the template holds no capture.
Ref<Behaviour> VFXffectDataInit(Ref<BaseBehaviourBinder> binder);
/// Decides, as an effect template is bound, whether its copies share records and pooled particle systems: not for an
/// interface effect, nor when the settings or sub-emitters forbid it. A template that takes part gives its own plain
/// systems away.
void SimplifyEffectTemplate(const VFXffectData& data);

/// Whether a pool may hold more instances in reserve. It may hold a few more than are asked for, and more again
/// towards a peak of use that lies some seconds back.
bool CheckSubscribePermission(const SubscribeArgs& args, const PrefabPool& pool, std::optional<int32_t> countOverwrite);

} // namespace TansyGame::Setup
