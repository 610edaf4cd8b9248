#pragma once

#include "engine/core/Shared.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/List.h"

namespace DBConfig {
class Pets;
class PetsSlot;
} // namespace DBConfig

namespace TansyGame {

/// One effect slot of a pet: the effect group rolled into it and the effect's level, which is never below 1.
class PetSlotData {
public:
    PetSlotData(int32_t petId, int32_t pos, Row<DBConfig::PetsSlot> cfg) : m_petId(petId), m_pos(pos), m_cfg(cfg) {}

    int32_t petId() const { return m_petId; }
    int32_t pos() const { return m_pos; }
    /// Its `unlock_lv` is the pet level that opens the slot.
    Row<DBConfig::PetsSlot> cfg() const { return m_cfg; }
    /// 0 before the first roll.
    int32_t effectGroupId() const { return m_effectGroupId; }
    int32_t effectlv() const { return m_effectlv < 2 ? 1 : m_effectlv; }
    /// The slot's `PetsEffect` row.
    int32_t effectId() const;

    void ResetEffect(int32_t effect) { m_effectGroupId = effect; }
    void ResetLevel(int32_t lv) { m_effectlv = lv; }
    void LevelUp() { m_effectlv = effectlv() + 1; }

private:
    int32_t m_petId = 0;
    int32_t m_pos = 0;
    Row<DBConfig::PetsSlot> m_cfg;
    int32_t m_effectGroupId = 0;
    int32_t m_effectlv = 0;
};

/// One pet as the client sees it: active or not, its level and break level with their property bonuses, and its
/// effect slots by position.
class PetData {
public:
    using Props = OrvenKit::Dictionary<int32_t, int32_t>;

    /// The `Pets` row must exist. Call `Init` for the bonuses.
    PetData(int32_t cfgId, int32_t lv, int32_t breakLv, bool active);

    int32_t id() const { return m_id; }
    Row<DBConfig::Pets> cfg() const { return m_cfg; }
    int32_t level() const { return m_lv; }
    int32_t breakLevel() const { return m_breakLv; }
    bool isActive() const { return m_active; }
    const OrvenKit::Dictionary<int32_t, Engine::Shared<PetSlotData>>& slots() const { return m_slots; }

    void Init();
    void RefreshBreakProps();
    void RefreshLevelUpProps();
    void Active() { m_active = true; }
    void LevelUpSuccess(int32_t lv);
    void BreakSuccess();
    void ResetSlotEffect(int32_t pos, int32_t efffectGroup);
    void ResetSlotlevel(int32_t pos, int32_t lv);
    void SlotLevelUp(int32_t pos);
    /// Null without a slot at the position.
    Engine::Shared<PetSlotData> GetSlot(int32_t pos) const;
    bool IsSlotUnlocked(int32_t pos) const;
    /// The open slots with an effect. The same list every call, refilled.
    const OrvenKit::List<Engine::Shared<PetSlotData>>& GetActivedAndUnlockedSlots();
    const Props& GetBreakProps() const { return m_breakProps; }
    const Props& GetlevelUpProps() const { return m_levelUpProps; }
    /// Whether the player holds what activates it.
    bool IsCanActive() const;

private:
    int32_t m_id = 0;
    Row<DBConfig::Pets> m_cfg;
    int32_t m_lv = 0;
    int32_t m_breakLv = 0;
    bool m_active = false;
    OrvenKit::Dictionary<int32_t, Engine::Shared<PetSlotData>> m_slots;
    Props m_levelUpProps;
    Props m_breakProps;
    OrvenKit::List<Engine::Shared<PetSlotData>> m_activeSlotList;
};

} // namespace TansyGame
