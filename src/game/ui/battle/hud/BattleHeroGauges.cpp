/*
 * Drives the hero's gauges: UpdatePlayerUI moves their root to the hero's place on the screen,
 * while UpdatePlayerHp and ShowMissileCount set how far two images are filled. Listen ties the
 * shot and hit events to the window's time open. Both handlers look the hero up afresh at each
 * event and drop what concerns another skill or unit. The root and the two images are optional, so
 * each use checks them first.
 */
#include "game/ui/battle/hud/BattleHeroGauges.h"

#include "engine/platform/Device.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/tables/system/Global.h"
#include "game/ui/UI.h"
#include "game/units/PlayerUnit.h"
#include "kit/base/runtime/scene/CameraTracker.h"

namespace TansyGame {

namespace {

constexpr int32_t kFullAmplitude = 255;

const PlayerUnit* GaugedHero()
{
    const Ref<BattleScene> scene = BattleScene::TryGet();
    return scene ? scene->player() : nullptr;
}

} // namespace

ENGINE_REGISTER(BattleHeroGauges)
{
    ENGINE_FIELDS(m_skillCoolRoot);
    // A layout may leave these out.
    ENGINE_OPTIONAL_FIELDS(m_playerRoot, m_playerHpImg, m_bulletNum);
}

void BattleHeroGauges::Listen(UIWindow& window)
{
    window.WhileOpen(BattleUIOpt::sharedInstance()->onMissileEmit.Subscribe(this, &BattleHeroGauges::ShowMissileCount));
    window.WhileOpen(BattleEvents::onUnitHurted.Subscribe(this, &BattleHeroGauges::OnUnitHurted));
}

void BattleHeroGauges::Reset()
{
    if (m_playerRoot) {
        m_playerRoot->sceneObject()->SetActive(true);
    }
    m_skillCoolRoot->SetActive(false);
}

void BattleHeroGauges::UpdatePlayerUI(const WindowsManager& windows, Vector3 world)
{
    if (!m_playerRoot) {
        return;
    }
    // This runs every frame, so the node is switched on only when it is off.
    if (!m_playerRoot->sceneObject()->activeSelf()) {
        m_playerRoot->sceneObject()->SetActive(true);
    }
    // Goes from the world through the main camera to the interface's own coordinates; the depth is
    // dropped.
    const Vector3 at = windows.WorldToAnchoredPosition(world, OrvenKit::EngineUtils::mainCamera());
    m_playerRoot->SetAnchoredPosition(Vector2(at.x, at.y));
}

void BattleHeroGauges::UpdatePlayerHp(float hp, float maxHp)
{
    if (m_playerHpImg) {
        // 30 of 120 fills a quarter; a maximum of 0 shows an empty gauge instead of dividing by
        // it.
        m_playerHpImg->SetFillAmount(maxHp != 0 ? hp / maxHp : 0);
    }
}

void BattleHeroGauges::ShowMissileCount(int32_t skillId, int32_t total, int32_t current)
{
    const PlayerUnit* hero = GaugedHero();
    // The event carries a skill id, and the gauge follows the hero's main skill alone.
    if (hero == nullptr || hero->GetMianSkillID() != skillId) {
        return;
    }
    if (m_bulletNum) {
        // A total below 1 shows a full gauge. The casts keep the fraction: 3 of 12 gives 0.25,
        // where whole numbers would give 0.
        m_bulletNum->SetFillAmount(total < 1 ? 1 : static_cast<float>(current) / static_cast<float>(total));
    }
}

void BattleHeroGauges::OnUnitHurted(HurtShown hurt)
{
    const PlayerUnit* hero = GaugedHero();
    // Hits on other units arrive here too, and must not shake the phone.
    if (hero == nullptr || hero->entity() != hurt.unit) {
        return;
    }
    const int64_t vibration = DBConfig::Global::GetVibrationTime();
    // A length of 0 or less in the table turns the vibration off.
    if (vibration > 0) {
        // One pulse: a single length, paired with a single amplitude.
        const int64_t segments[] = {vibration};
        const int32_t amplitudes[] = {kFullAmplitude};
        Engine::Device::current().Vibrate(segments, amplitudes);
    }
}

} // namespace TansyGame
