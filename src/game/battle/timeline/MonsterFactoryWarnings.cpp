// The monster factory's warnings: the banner ahead of a row, and the effect that marks the boss's place.

#include "game/battle/timeline/MonsterFactory.h"

#include "game/battle/combat/CombatLog.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/timeline/MonsterFactoryShared.h"
#include "game/tables/MapsTimeline.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/presentation/VFXffect.h"

namespace TansyGame {

using namespace ECS;
using namespace MonsterFactoryShared;

namespace {

/// The warning shows this many seconds ahead of the start, for as long.
constexpr int32_t kWarningLead = 4;
constexpr float kWarningShown = 4;

} // namespace

void MonsterFactory::WarningSpawn(int32_t t)
{
    // The clock counts milliseconds in steps of a tenth: the banner goes up on the one tick that crosses the lead.
    const int32_t lead = kWarningLead * 1000;
    if (t > lead || t <= lead - 100) {
        return;
    }
    CombatLog::Debug("怪物{0}出生预警启动,Time_Line_id = {1}", MonsterID(), m_mapsTimeline->id);
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->ShowWarning(warningType(), static_cast<int32_t>(kWarningShown));
    }
}

void MonsterFactory::PlayWarningVfx(Vector2 pos, std::string_view path, float scale)
{
    CombatLog::Debug("播放警告特效");
    RemoveWarningVfx();
    if (const Ref<BattleScene> battle = BattleScene::TryGet()) {
        m_warningVfx = battle->PlayVfx(path, pos.x, pos.y, scale, 0, nullptr, nullptr, VfxTag::None);
    }
}

void MonsterFactory::RemoveWarningVfx()
{
    CombatLog::Debug("删除警告特效");
    if (!m_warningVfx.isSet()) {
        return;
    }
    if (const Ref<VFXManager> manager = VFXManager::TryGet(); manager && m_warningVfx) {
        manager->Remove(m_warningVfx);
    }
    m_warningVfx = nullptr;
}

} // namespace TansyGame
