// A skill as it is emitted: where from, at which targets within its range, the stop of its host, and the cast's sound,
// shake and effect.

#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/Skill.h"
#include "game/tools/SFX.h"
#include "game/units/EquipUnit.h"
#include "game/units/skills/SkillAdapter.h"
#include "game/units/skills/SkillUtility.h"
#include "kit/core/presentation/VFXffect.h"

namespace TansyGame {

using Engine::Entity;
using Engine::Shared;
using Engine::Vector2;
using OrvenKit::List;
using ScaleDefine::SHAK_SCALE;
using ScaleDefine::TIME_SCALE;

namespace {

/// The model's slot that casts play from, and that missiles leave from without a weapon.
constexpr std::string_view kCastSlot = "slot_cast_1";
/// The kind of a cast's sound tag.
constexpr int32_t kCastSound = 3;

} // namespace

// A bound weapon decides the fire point and gets the unit's position, or (0, 0) once the host is
// gone. Without a weapon the model's cast slot is used, and `SlotPosition` falls back to the
// unit's position for a model that lacks it. With neither weapon nor host the result is (0, 0).
Vector2 SkillAdapter::firePos() const
{
    const Shared<SkillHost> unit = host();
    if (const Shared<EquipUnit> bound = weapon()) {
        return bound->GetFirePos(m_castSlotName, unit ? unit->skillPosition() : Vector2());
    }
    return unit ? unit->SlotPosition(kCastSlot) : Vector2();
}

void SkillAdapter::SetSkillRange()
{
    if (const Shared<SkillHost> unit = host(); unit && !m_rangeSrcPath.empty()) {
        unit->AddChildToSlot(m_rangeSlotName, m_rangeSrcPath, true);
    }
}

void SkillAdapter::RemoveSkillRange()
{
    if (const Shared<SkillHost> unit = host(); unit && !m_rangeSrcPath.empty()) {
        unit->RemoveChildFromSlot(m_rangeSlotName, m_rangeSrcPath);
    }
}

List<TargetInfo>& SkillAdapter::RefreshTargets()
{
    // Held targets that are gone are dropped first, because the search below is handed the same
    // `m_targets` list along with the aim points it fills.
    CheckTargets(0);
    const Shared<SkillHost> unit = host();
    SkillUtility::SearchTargets(id(), m_targets, m_targetPos, firePos(), defaultDir(),
                                unit ? unit->skillCamp() : UnitCampType::unkown);
    return m_targetPos;
}

const List<Entity>& SkillAdapter::targets()
{
    CheckTargets(0);
    return m_targets;
}

void SkillAdapter::CheckTargets(float maxRadius)
{
    // Distance is measured from `defaultPos()`, not from the fire point that the search starts at.
    // A radius of 0 sets no distance limit.
    SkillUtility::CheckTargetsState(m_targets, defaultPos(), maxRadius);
}

void SkillAdapter::OnBeforeSkillEmit()
{
    StopMove(0);
    const Shared<SkillHost> unit = host();
    if (unit) {
        unit->OnBeforeSkillEmit(*this);
    }
    // The battle is told even when the host is gone, so a listener can receive `Entity::Null` as
    // the caster.
    BattleEvents::NotifySkillEmit(m_groupID, unit ? unit->entity() : Entity::Null);
}

void SkillAdapter::StopMove(float keepTime)
{
    // Exactly 0 means "use the row's stop time", so a skill without a row has nothing to apply and
    // leaves here.
    if (keepTime == 0) {
        if (!m_curCfg) {
            return;
        }
        keepTime = stopMoveTime();
    }
    // A row whose stop time is 0 ends here too, and a stop already running on the entity is left
    // as it is.
    if (keepTime <= 0) {
        return;
    }
    ECS::GameWorld::sharedInstance().SetOrAddComponentData(hostPositionEntity(),
                                                           ECS::StopMoveComponent{true, keepTime, 0});
}

// Sound and shake need a row, but the effect and the host's notice do not. The host is told last,
// after the effect has started, and also when `playCastVfx` is false.
Engine::Ref<OrvenKit::VFXffect> SkillAdapter::OnSkillEmit(Vector2 pos, Vector2 dir, bool playCastVfx)
{
    Engine::Ref<OrvenKit::VFXffect> looping;
    if (m_curCfg) {
        if (!m_curCfg->CastSound.empty()) {
            SFX::Post(m_curCfg->CastSound, {.position = Engine::Vector3(pos.x, pos.y, 0),
                                            .tag = SkillUtility::CreateSoundTag(id(), kCastSound),
                                            .tagLimit = m_curCfg->CastSoundMax});
        }
        const auto shake = m_curCfg->CamshakeCast;
        // The shake needs exactly four values; a row with any other number of them casts without
        // one.
        if (shake.Length() == 4) {
            if (const Ref<BattleScene> scene = BattleScene::Current()) {
                scene->ShakeCamera(shake[0], static_cast<float>(shake[1]) / TIME_SCALE,
                                   static_cast<float>(shake[2]) / SHAK_SCALE, static_cast<float>(shake[3]) / TIME_SCALE,
                                   CameraShakeTag::Cast);
            }
        }
    }
    if (playCastVfx) {
        const Shared<EquipUnit> bound = weapon();
        const Engine::Ref<OrvenKit::VFXffect> effect = bound ? bound->OnSkillEmit(*this, dir) : PlayCastVfxAt(dir);
        // A one-shot effect is left to end by itself, so null means either that nothing played or
        // that there is nothing for the producer to stop.
        if (effect && effect->isLoop()) {
            looping = effect;
        }
    }
    if (const Shared<SkillHost> unit = host()) {
        unit->OnSkillEmit(*this, pos, dir);
    }
    return looping;
}

Engine::Ref<OrvenKit::VFXffect> SkillAdapter::PlayCastVfxAt(Vector2 dir)
{
    const Shared<SkillHost> unit = host();
    if (!unit || m_castSrc.path().empty()) {
        return {};
    }
    // The angle is taken from the positive x axis, so a cast along (1, 0) plays unturned.
    const float angle = Engine::SignedAngle(Vector2(1, 0), dir);
    // A model with the slot plays the effect inside it. Otherwise the scene plays it at a fixed
    // point, the unit's position, and without a current scene nothing plays.
    if (unit->HasSlot(kCastSlot)) {
        return unit->PlayVfxInSlot(kCastSlot, m_castSrc.path(), m_castSrc.scale(), angle, VfxTag::Cast);
    }
    const Ref<BattleScene> scene = BattleScene::Current();
    if (!scene) {
        return {};
    }
    const Vector2 at = unit->SlotPosition(kCastSlot);
    return scene->PlayVfx(m_castSrc.path(), at.x, at.y, m_castSrc.scale(), angle, nullptr, nullptr, VfxTag::Cast);
}

} // namespace TansyGame
