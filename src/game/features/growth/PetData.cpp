/*
 * Holds a pet's growth state and turns its level, break level and slot effects into table figures.
 * The constructor builds the slots, while the two bonus tables stay empty until Init fills them.
 * After that a level-up or a break refreshes only its own table. Slot changes go through GetSlot,
 * so a position without a slot is ignored.
 */
#include "game/features/growth/PetData.h"

#include "game/features/player/NetItem.h"
#include "game/tables/Pets.h"
#include "game/tables/growth/PetsBreak.h"
#include "game/tables/growth/PetsEffect.h"
#include "game/tables/growth/PetsLv.h"
#include "game/tables/growth/PetsSlot.h"

namespace TansyGame {

int32_t PetSlotData::effectId() const
{
    // The level comes from effectlv() and not from the raw field, so a slot still at 0 is looked
    // up as level 1.
    return DBConfig::PetsEffect::IdOf(m_effectGroupId, effectlv());
}

PetData::PetData(int32_t cfgId, int32_t lv, int32_t breakLv, bool active)
    : m_id(cfgId), m_cfg(DBConfig::Pets::Get(cfgId)), m_lv(lv), m_breakLv(breakLv), m_active(active)
{
    // Positions start at 1, and one without a row is left as a gap, so SlotMax is an upper bound
    // and not the number of slots.
    for (int32_t pos = 1; pos <= m_cfg->SlotMax; ++pos) {
        if (const Row<DBConfig::PetsSlot> slot = DBConfig::PetsSlot::GetBySlotPos(cfgId, pos)) {
            m_slots.Add(pos, Engine::MakeShared<PetSlotData>(cfgId, pos, slot));
        }
    }
}

void PetData::Init()
{
    RefreshBreakProps();
    RefreshLevelUpProps();
}

void PetData::RefreshBreakProps()
{
    m_breakProps.Clear();
    const Row<DBConfig::PetsBreak> row = DBConfig::PetsBreak::GetByPetIdAndLv(m_id, m_breakLv);
    // [property, unused, value]
    if (row && row->AddProp.Length() == 3) {
        m_breakProps.Set(row->AddProp[0], row->AddProp[2]);
    }
}

void PetData::RefreshLevelUpProps()
{
    m_levelUpProps.Clear();
    const Row<DBConfig::PetsLv> row = DBConfig::PetsLv::GetByGroupIdAndLv(m_cfg->GroupLv, m_lv);
    if (!row) {
        return;
    }
    for (int32_t i = 0; i < row->BaseProp.Length(); ++i) {
        const auto entry = row->BaseProp[i];
        if (entry.Length() == 2) {
            // The first entry for a property wins: [1, 50] followed by [1, 20] leaves 50.
            m_levelUpProps.TryAdd(entry[0], entry[1]);
        }
    }
}

void PetData::LevelUpSuccess(int32_t lv)
{
    m_lv = lv;
    RefreshLevelUpProps();
}

void PetData::BreakSuccess()
{
    ++m_breakLv;
    RefreshBreakProps();
}

void PetData::ResetSlotEffect(int32_t pos, int32_t efffectGroup)
{
    if (const auto slot = GetSlot(pos)) {
        slot->ResetEffect(efffectGroup);
    }
}

void PetData::ResetSlotlevel(int32_t pos, int32_t lv)
{
    if (const auto slot = GetSlot(pos)) {
        slot->ResetLevel(lv);
    }
}

void PetData::SlotLevelUp(int32_t pos)
{
    if (const auto slot = GetSlot(pos)) {
        slot->LevelUp();
    }
}

Engine::Shared<PetSlotData> PetData::GetSlot(int32_t pos) const
{
    const Engine::Shared<PetSlotData>* slot = m_slots.Find(pos);
    return slot != nullptr ? *slot : nullptr;
}

bool PetData::IsSlotUnlocked(int32_t pos) const
{
    const auto slot = GetSlot(pos);
    return slot && m_lv >= slot->cfg()->UnlockLv;
}

const OrvenKit::List<Engine::Shared<PetSlotData>>& PetData::GetActivedAndUnlockedSlots()
{
    m_activeSlotList.Clear();
    for (const auto& [pos, slot] : m_slots) {
        // The unlock level itself opens the slot: with UnlockLv 10 a pet of level 10 passes and
        // one of level 9 does not. Group 0 is a slot not rolled yet.
        if (m_lv >= slot->cfg()->UnlockLv && slot->effectGroupId() >= 1) {
            m_activeSlotList.Add(slot);
        }
    }
    return m_activeSlotList;
}

bool PetData::IsCanActive() const
{
    if (m_active || !m_cfg) {
        return false;
    }
    return NetItem::sharedInstance().GetItemNumByID(m_cfg->ActivateItem) >= m_cfg->ActivateNum;
}

} // namespace TansyGame
