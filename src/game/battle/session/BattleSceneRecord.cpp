// The resume record of the running battle, as the scene gives it to be stored.

#include "engine/core/Shared.h"
#include "game/battle/session/AdItem.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/BattleCache.h"
#include "game/units/EquipUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillAdapter.h"
#include "game/units/skills/SkillDefines.h"

#include <algorithm>

namespace TansyGame {

// Writes the running battle into the record that Snapshot hands out, and saves it only when
// FillResumeRecord reports success. The fill makes its checks before it touches the record, so a
// refused attempt leaves the earlier contents as they were. Otherwise it resets the record and
// copies in the battle's arguments, the hero's state and the map's counts.
void BattleScene::SaveResumeRecord()
{
    BattleCache& record = BattleCache::Snapshot();
    const Ref<BattleScene> scene = TryGet();
    if (scene && scene->FillResumeRecord(record)) {
        BattleCache::Save(record);
    }
}

bool BattleScene::FillResumeRecord(BattleCache& record) const
{
    if (!m_playerFriend || m_playerFriend->isDead() || !m_battleArgs || !BattleCache::IsResumable(m_battleArgs->type)) {
        return false;
    }
    // Every field anew, the lists keeping their room: the record is written over at each save.
    BattleCache kept = std::move(record);
    // A fresh value first, so that nothing from the last save lingers where the code below writes
    // nothing, as with the weapon fields of a hero who has no main weapon.
    record = BattleCache{};
    // Clears the old list before moving it in: the rows go, the allocated memory comes back. A
    // list left out here would still be filled correctly, but would allocate anew at each save.
    const auto reuse = [](auto& list, auto& room) {
        room.clear();
        list = std::move(room);
    };
    reuse(record.skillList, kept.skillList);
    reuse(record.passiveList, kept.passiveList);
    reuse(record.itemList, kept.itemList);
    reuse(record.hurtCache, kept.hurtCache);
    reuse(record.adItemCaches, kept.adItemCaches);
    const BattleArgs& args = *m_battleArgs;
    record.itemScore = itemScore();
    record.useHealthbagCount = useHealthbagCount();
    record.useBoomCount = useBoomCount();
    const PlayerUnit& hero = *m_playerFriend;
    record.playerExp = hero.expValue();
    record.playerLevel = hero.level();
    record.goldValue = hero.goldCount();
    // The skills of the main slots, as `GetSkillList` gives them, without a list made of them.
    for (const Shared<SkillAdapter>& skill : hero.activeSkills().list()) {
        if (skill->isMainSlotSkill()) {
            record.skillList.push_back({.group = skill->group(), .level = skill->level()});
        }
    }
    for (const Shared<ISkill>& skill : hero.passiveList().list()) {
        if (skill->isMainSlotSkill()) {
            record.passiveList.push_back({.group = skill->group(), .level = skill->level()});
        }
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
    // Only the time goes back; kills and scores are stored as they stand. Were the rewind 5 s,
    // 90.5 would be stored as 85.5, and 3 as 0, because a time below zero is cut off.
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
    return true;
}

} // namespace TansyGame
