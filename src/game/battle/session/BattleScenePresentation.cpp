// The battle scene's camera and effects: the lens that widens with the battle, the effects it plays and the shakes.

#include "engine/core/math/Scalar.h"
#include "engine/render/cameras/FollowCamera.h"
#include "game/battle/session/BattleScene.h"
#include "game/tables/system/Global.h"
#include "game/tools/GameSetting.h"
#include "game/units/CharacterUnit.h"
#include "game/units/PlayerUnit.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/presentation/VFXPlayParams.h"
#include "kit/core/presentation/VFXffect.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "objects/utilities/GlobalCameraShakerManager.h"

namespace TansyGame {

namespace {

// Moves the camera's lens, plays effects within a cap for each tag, and shakes the camera. Both
// lens changes run through the one m_cameraTween, so a new one kills the last and starts from
// wherever the lens then stands. PlayVfx counts the tag's effects before it plays another, and
// remembers the looping ones in m_vfxCatch for ReleaseVfx to take down. Effect callbacks and
// delayed shakes wait in the DeferredActionQueue.
constexpr float kDefaultCameraTweenSeconds = 1.5F;
/// The hero's scale is the lens size over this.
constexpr float kLensPerHeroScale = 12;
constexpr int32_t kCastVfxCap = 40;
constexpr int32_t kOtherVfxCap = 20;
/// Seconds after an effect's end at which its callback runs.
constexpr float kVfxFinishedGrace = 0.5F;

} // namespace

int32_t BattleScene::VfxCap(VfxTag tag)
{
    switch (tag) {
    case VfxTag::Cast:
        return kCastVfxCap;
    case VfxTag::Explode:
        return DBConfig::Global::GetMaxExplodeVfxNum();
    case VfxTag::Hit:
        return DBConfig::Global::GetMaxHitVfxNum();
    default:
        return kOtherVfxCap;
    }
}

void BattleScene::InitCameraOrthographicSizeCamera(std::function<void()> finish)
{
    if (!m_VirtualCamera) {
        return;
    }
    float target = DBConfig::Global::DefaultCameraOrthographicSize();
    // Written as a negation so that a NaN also falls to the minimum; a plain less-than test would
    // let it through.
    if (!(target >= ORTHOGRAPHIC_SIZE_MIN)) {
        target = ORTHOGRAPHIC_SIZE_MIN;
    }
    const Ref<FollowCamera> camera = m_VirtualCamera;
    m_cameraTween.Kill();
    // The step holds its own reference and tests it each time, since the camera may be gone before
    // the 1.5 s are over.
    m_cameraTween = Tween::Between(this, camera->lensSize(), target, kDefaultCameraTweenSeconds, [camera](float size) {
                        if (camera) {
                            camera->SetLensSize(size);
                        }
                    }).OnComplete([finish = std::move(finish)] {
        if (finish) {
            finish();
        }
    });
}

void BattleScene::ChangeCameraOrthographicSize(float to, float duration, std::function<void()> action)
{
    // Zero, negative and NaN sizes are refused, and the action is then not called. A positive size
    // below ORTHOGRAPHIC_SIZE_MIN goes through as asked, unlike the opening size above.
    if (!(to > 0) || !m_VirtualCamera) {
        return;
    }
    const Ref<FollowCamera> camera = m_VirtualCamera;
    m_cameraTween.Kill();
    m_cameraTween = Tween::Between(this, camera->lensSize(), to, duration, [camera](float size) {
                        if (camera) {
                            camera->SetLensSize(size);
                        }
                    }).OnComplete([this, to, action = std::move(action)] {
        if (action) {
            action();
        }
        if (m_playerFriend) {
            const auto [low, high] = DBConfig::Global::GetPlayerScaleLimit();
            // The limits are percentages. A lens of 18 gives 18 / 12 = 1.5, and with limits of 80
            // and 130 that is held to 1.3. The scale is handed over once, after the tween and the
            // action, not along with each step of the lens.
            m_playerFriend->ModifyScale(
                Math::Clamp(to / kLensPerHeroScale, static_cast<float>(low) / 100, static_cast<float>(high) / 100));
        }
    });
}

Ref<VFXffect> BattleScene::PlayVfx(std::string_view path, float x, float y, float scale, float angle,
                                   Ref<Transform> parent, std::function<void()> finished, VfxTag tag)
{
    if (path.empty() || !VFXManager::valid()) {
        return nullptr;
    }
    const Ref<VFXManager> vfx = VFXManager::sharedInstance();
    // Counted before playing: under a cap of 40 the 40th effect still plays and the 41st is
    // refused. A refusal returns null and never runs the callback, so a caller that waits for it
    // has to check the result.
    if (vfx->GetVfxTagCount(static_cast<int32_t>(tag)) >= VfxCap(tag)) {
        return nullptr;
    }
    Ref<VFXffect> effect;
    vfx->PlayAt(VFXPlayAtParams(std::string(path), {.position = Vector3(x, y, 0),
                                                    .direction = Vector3(),
                                                    .scale = Vector3(scale, scale, 1),
                                                    .parent = parent,
                                                    .space = VFXSpace::Auto,
                                                    .async = VFXUseAsyncLoad::False,
                                                    .withRootPath = VFXPathWithRoot::True,
                                                    .vfxTag = static_cast<int32_t>(tag),
                                                    .maxLod = VFXLOD::_3}),
                effect);
    if (!effect) {
        return nullptr;
    }
    if (parent) {
        // With a parent, the effect sits at the parent's origin, and x and y have no say in where
        // it ends up.
        effect->transform()->SetLocalPosition(Vector3());
    }
    bool loop = false;
    const float duration = effect->GetDuration(loop);
    // The loop flag plays no part here: any effect with a duration of 2 s calls back after 2.5 s.
    if (finished) {
        DeferredActionQueue::PostSmoothAction(
            this, [finished = std::move(finished)] { finished(); }, duration + kVfxFinishedGrace,
            DeferredActionQueue::kDefaultMaxDelay, UpdateType::LateUpdate, TimeType::RealTime);
    }
    effect->transform()->SetLocalRotation(Quaternion::Euler(0, 0, angle));
    // Only looping effects are kept for ReleaseVfx. The search keeps one that the manager hands
    // out a second time from being listed, and later removed, twice.
    if (loop && std::find(m_vfxCatch.begin(), m_vfxCatch.end(), effect) == m_vfxCatch.end()) {
        m_vfxCatch.push_back(effect);
    }
    return effect;
}

void BattleScene::ReleaseVfx()
{
    if (VFXManager::valid()) {
        for (const Ref<VFXffect>& effect : m_vfxCatch) {
            if (effect) {
                VFXManager::sharedInstance()->Remove(effect);
            }
        }
    }
    m_vfxCatch.clear();
}

void BattleScene::ShakeCamera(int32_t type, float duration, float power, float delay, CameraShakeTag tag)
{
    // Asked once, at the call: a shake already waiting out its delay goes ahead even if the
    // setting is turned off meanwhile.
    if (!GameSetting::isScreenShake()) {
        return;
    }
    // The shell's start-up makes the shaker; before it, or without it, a shake does nothing.
    auto shake = [type, duration, power, tag] {
        using GOUtility::GlobalCameraShakerManager;
        if (const Ref<GlobalCameraShakerManager> manager =
                GlobalCameraShakerManager::valid() ? GlobalCameraShakerManager::TryGet() : nullptr) {
            manager->Shake(static_cast<GlobalCameraShakerManager::SignalPreset>(type), duration, power, {},
                           static_cast<int32_t>(tag));
        }
    };
    if (delay > 0) {
        DeferredActionQueue::PostSmoothAction(this, shake, delay, DeferredActionQueue::kDefaultMaxDelay,
                                              UpdateType::LateUpdate, TimeType::RealTime);
    } else {
        shake();
    }
}

void BattleScene::ShowHurtEffect(Entity entity, float x, float y)
{
    // A unit already removed, or one that is not a character, comes back null, and the effect is
    // dropped.
    if (const Shared<CharacterUnit> character = FindCharacter(entity.index)) {
        character->ShowHurtEffect(Vector2(x, y));
    }
}

} // namespace TansyGame
