// The resume record of the running battle, as the scene gives it to be stored.

#include "engine/core/Shared.h"
#include "game/battle/session/AdItem.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/BattleCache.h"
#include "game/units/EquipUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillDefines.h"

#include <algorithm>

namespace TansyGame {

std::optional<BattleCache> BattleScene::ResumeRecord() const
{
    if (!m_playerFriend || m_playerFriend->isDead() || !m_battleArgs || !BattleCache::IsResumable(m_battleArgs->type)) {
        return std::nullopt;
    }
    BattleCache record;
    const BattleArgs& args = *m_battleArgs;
    record.itemScore = itemScore();
    record.useHealthbagCount = useHealthbagCount();
    record.useBoomCount = useBoomCount();
    const PlayerUnit& hero = *m_playerFriend;
    record.playerExp = hero.expValue();
    record.playerLevel = hero.level();
    record.goldValue = hero.goldCount();
    for (const Shared<ISkill>& skill : hero.GetSkillList(SkillUseType::Active)) {
        record.skillList.push_back({.group = skill->group(), .level = skill->level()});
    }
    for (const Shared<ISkill>& skill : hero.GetSkillList(SkillUseType::Passive)) {
        record.passiveList.push_back({.group = skill->group(), .level = skill->level()});
    }
    if (const Shared<EquipUnit> weapon = hero.mainWeapon()) {
        record.mainWeaponId = weapon->id();
        record.mainWeaponLv = weapon->level();
        record.mainWeaponSkillGroup = weapon->skillGroup();
    }
    for (const auto& [itemId, count] : hero.itemIncome()) {
        record.itemList.push_back({.Id = itemId, .num = count});
    }
    for (const auto& [key, hurt] : hero.skillHurtSummary()) {
        record.hurtCache.push_back(
            {.key = hurt.key, .showId = hurt.showId, .showType = hurt.showType, .hurt = hurt.hurt});
    }
    record.mapId = args.cfgId;
    record.mapType = static_cast<int32_t>(args.type);
    record.gameTime = std::max(gameTime() - BattleCache::kResumeRewindSeconds, 0.0F);
    record.killMonsterCount = monsterKilledCount();
    record.monsterScore = monsterScore();
    record.reviveCount = reviveCount;
    record.reviveByAdCount = reviveByAdCount;
    record.reviveByAdIndex = reviveByAdIndex;
    record.reviveByItmeIndex = reviveByItmeIndex;
    record.gameWarId = curWarGameId();
    record.weaponIndex = weaponIndex;
    for (const Shared<AdItem>& item : adItems()) {
        record.adItemCaches.push_back({.id = item->id(), .count = item->adCount()});
    }
    return record;
}

} // namespace TansyGame
