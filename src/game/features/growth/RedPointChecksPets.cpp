/*
 * Answers whether the player can act on pets: put one into battle, activate, level or break one,
 * learn or raise a slot's skill, or use a factory line. Three helpers choose what is tested:
 * EachPet for pets, EachSlot for slots, which hands over to EachPet when no slot is bound, and
 * EachFactoryLine for lines. The single tests give 1 or 0 and the walks stop at the first 1.
 * Because EachPet prefers the pet selected in NetPet over the full list, an unbound answer depends
 * on that shared selection.
 */
#include "game/features/activities/NetActivityManager.h"
#include "game/features/growth/NetPet.h"
#include "game/features/growth/PetData.h"
#include "game/features/growth/PetGachaData.h"
#include "game/features/growth/RedPointGrowthCosts.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/RedPointChecks.h"
#include "game/messages/RoleMessages.h"
#include "game/tables/Global.h"
#include "game/tables/Pets.h"
#include "game/tables/PetsBreak.h"
#include "game/tables/PetsGacha.h"
#include "game/tables/PetsLv.h"
#include "game/tables/PetsSlot.h"
#include "game/tables/PetsSlotLv.h"

namespace TansyGame::RedPointChecks {

namespace {

// The positions tried when none is bound. CheckPetOnePos gives up once the fight list has this
// many entries, so the two limits have to change together.
constexpr int32_t kFightPositions = 3;

/// The bound pet; else the pet open in the pet window; else each pet.
template <class Test>
int32_t EachPet(const SValue& para, Test test)
{
    // The pointer is passed on even when it is empty, so tests used with EachPet must accept null.
    if (const auto pet = Bound<Engine::Shared<PetData>>(para)) {
        return test(pet->get());
    }
    NetPet& pets = NetPet::sharedInstance();
    // While a pet is selected the others are not looked at, even if the selected one gives 0.
    if (pets.selectedPetData) {
        return test(pets.selectedPetData.get());
    }
    for (const auto& [id, pet] : pets.pets()) {
        if (test(pet.get()) == 1) {
            return 1;
        }
    }
    return 0;
}

/// The bound slot; else the bound pet's slots; else those of the pet open in the pet window, or of each pet.
template <class SlotTest>
int32_t EachSlot(const SValue& para, SlotTest test)
{
    if (const auto slot = Bound<Engine::Shared<PetSlotData>>(para)) {
        return *slot ? test(**slot) : 0;
    }
    // Turns a slot test into a pet test, so that EachPet can apply it. The null test is needed
    // because EachPet passes on an empty bound pet.
    const auto slotsOf = [&](const PetData* pet) {
        if (!pet) {
            return 0;
        }
        for (const auto& [pos, slot] : pet->slots()) {
            if (test(*slot) == 1) {
                return 1;
            }
        }
        return 0;
    };
    return EachPet(para, slotsOf);
}

template <class Test>
int32_t EachFactoryLine(const SValue& para, Test test)
{
    if (const std::optional<int32_t> id = BoundNumber(para)) {
        return test(*id);
    }
    for (const int32_t id : DBConfig::PetsGacha::GetKeys()) {
        if (test(id) == 1) {
            return 1;
        }
    }
    return 0;
}

} // namespace

int32_t CheckPetOnePos(int32_t pos)
{
    NetPet& pets = NetPet::sharedInstance();
    const OrvenKit::List<int32_t>& fight = pets.fightPets();
    // Three entries end the check whatever they hold, so the look at a single entry below matters
    // only for shorter lists.
    if (fight.Count() > 2) {
        return 0;
    }
    // The range is tested first, so the unlock check is asked only about positions that the limit
    // table covers.
    if (pos < 0 || pos >= DBConfig::Global::GetPetFightLimit().Length() || !NetPet::CheckPetFightPosUnlock(pos)) {
        return 0;
    }
    // A position counts as open when it lies past the end of the list or holds no positive id:
    // with the list {7, 0}, position 0 is taken while 1 and 2 are open.
    if (pos < fight.Count() && fight[pos] > 0) {
        return 0;
    }
    for (const auto& [id, pet] : pets.pets()) {
        if (pet->isActive() && pets.IsFree(pet->id())) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckPetIntoBattle(const SValue& para)
{
    if (const std::optional<int32_t> pos = BoundNumber(para)) {
        return CheckPetOnePos(*pos);
    }
    for (int32_t pos = 0; pos < kFightPositions; ++pos) {
        if (CheckPetOnePos(pos) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckOnePetUnlock(const PetData* pet)
{
    return pet && !pet->isActive() && pet->cfg() &&
                   CommonUtils::CheckResEnough(pet->cfg()->ActivateItem, pet->cfg()->ActivateNum, false)
               ? 1
               : 0;
}

int32_t CheckPetActive(const SValue& para)
{
    if (const auto pet = Bound<Engine::Shared<PetData>>(para)) {
        return CheckOnePetUnlock(pet->get());
    }
    NetPet& pets = NetPet::sharedInstance();
    // Goes by the ids in the table and ignores the selected pet, unlike the checks built on
    // EachPet.
    for (const int32_t id : DBConfig::Pets::GetKeys()) {
        if (CheckOnePetUnlock(pets.GetPet(id).get()) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckOnePetUpLevel(const PetData* pet)
{
    if (!pet || !pet->isActive()) {
        return 0;
    }
    const int32_t group = pet->cfg()->GroupLv;
    // The next level's row is fetched only to see that it exists; the cost is taken from the
    // current level's row further down.
    if (!DBConfig::PetsLv::GetByGroupIdAndLv(group, pet->level() + 1)) {
        return 0;
    }
    // At the cap of its break level the pet must break first.
    const Row<DBConfig::PetsBreak> breakRow = DBConfig::PetsBreak::GetByPetIdAndLv(pet->id(), pet->breakLevel());
    if (breakRow && pet->level() == breakRow->MaxLv) {
        return 0;
    }
    const Row<DBConfig::PetsLv> level = DBConfig::PetsLv::GetByGroupIdAndLv(group, pet->level());
    return level && BothCostsAffordable(*level) ? 1 : 0;
}

int32_t CheckPetUpLevel(const SValue& para)
{
    return EachPet(para, CheckOnePetUpLevel);
}

int32_t CheckOnePetBreak(const PetData* pet)
{
    // The same split as for levels: the row of the next break level must exist, and the current
    // one gives the cap and the cost.
    if (!pet || !pet->isActive() || !DBConfig::PetsBreak::GetByPetIdAndLv(pet->id(), pet->breakLevel() + 1)) {
        return 0;
    }
    const Row<DBConfig::PetsBreak> current = DBConfig::PetsBreak::GetByPetIdAndLv(pet->id(), pet->breakLevel());
    // Takes over where levelling stops: with a MaxLv of 20, a pet at level 20 gets 0 from
    // CheckOnePetUpLevel and can pass here.
    return current && pet->level() >= current->MaxLv && BothCostsAffordable(*current) ? 1 : 0;
}

int32_t CheckPetBreak(const SValue& para)
{
    return EachPet(para, CheckOnePetBreak);
}

int32_t CheckPetSkillOneSlotUnlock(const PetSlotData& slot)
{
    const Row<DBConfig::PetsSlot> cfg = slot.cfg();
    // The slot knows only its pet's id, so the pet is looked up to learn whether it is active and
    // whether the position is open.
    const Engine::Shared<PetData> pet = NetPet::sharedInstance().GetPet(slot.petId());
    // A pet not yet the player's opens its slots at its level all the same, but they are not the player's to learn.
    return cfg && pet && pet->isActive() && pet->IsSlotUnlocked(slot.pos()) && slot.effectGroupId() < 1 &&
                   CommonUtils::CheckResEnough(cfg->FristItem, cfg->FristNum, false)
               ? 1
               : 0;
}

int32_t CheckOnePetSkillSlotUnlock(const PetData& pet)
{
    for (const auto& [pos, slot] : pet.slots()) {
        if (CheckPetSkillOneSlotUnlock(*slot) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckOnePetSkillSlotsUnlock(const SValue& para)
{
    return EachSlot(para, CheckPetSkillOneSlotUnlock);
}

int32_t CheckPetOneSkillSlotUpLevel(const PetSlotData& slot)
{
    const Row<DBConfig::PetsSlot> cfg = slot.cfg();
    const Engine::Shared<PetData> pet = NetPet::sharedInstance().GetPet(slot.petId());
    // Raising needs an effect group above 0 and learning needs one below 1, so a slot never passes
    // both tests.
    if (slot.effectGroupId() <= 0 || !cfg || !pet || !pet->IsSlotUnlocked(slot.pos())) {
        return 0;
    }
    // Without a row for the next effect level the slot is at its highest, and the cost is not
    // looked at.
    if (!DBConfig::PetsSlot::GetLevelCfg(cfg->id, slot.effectlv() + 1)) {
        return 0;
    }
    const Row<DBConfig::PetsSlotLv> current = DBConfig::PetsSlot::GetLevelCfg(cfg->id, slot.effectlv());
    return current && BothCostsAffordable(*current) ? 1 : 0;
}

int32_t CheckOnePetSkillSlotUpLevel(const PetData& pet)
{
    for (const auto& [pos, slot] : pet.slots()) {
        if (CheckPetOneSkillSlotUpLevel(*slot) == 1) {
            return 1;
        }
    }
    return 0;
}

int32_t CheckPetSkillUpLevel(const SValue& para)
{
    return EachSlot(para, CheckPetOneSkillSlotUpLevel);
}

int32_t CheckPetHead(const SValue& para)
{
    // The same parameter goes to all five checks, so a bound pet limits each of them to that pet.
    // With nothing bound, activation covers the whole table while the other four follow the
    // selected pet if there is one.
    return CheckPetUpLevel(para) == 1 || CheckPetActive(para) == 1 || CheckPetBreak(para) == 1 ||
                   CheckOnePetSkillSlotsUnlock(para) == 1 || CheckPetSkillUpLevel(para) == 1
               ? 1
               : 0;
}

int32_t CheckOnePetFactoryUnlock(int32_t id)
{
    const Row<DBConfig::PetsGacha> line = DBConfig::PetsGacha::Get(id);
    if (!line) {
        return 0;
    }
    // A line that lists cards opens by card alone: one card with time left is enough, and the
    // player's level is not considered. Only a line with an empty list falls through to the level
    // test.
    if (line->UnlockCard.Length() > 0) {
        const NetActivityManager& activities = NetActivityManager::sharedInstance();
        for (const int32_t card : line->UnlockCard) {
            if (activities.GetMonthCardLeftTime(card) > 0) {
                return 1;
            }
        }
        return 0;
    }
    return NetPlayer::sharedInstance().playerData().level >= line->UnlockLv ? 1 : 0;
}

int32_t CheckOnePetFactoryCanUse(int32_t id)
{
    if (CheckOnePetFactoryUnlock(id) != 1) {
        return 0;
    }
    const Engine::Shared<PetGachaData> state = NetPet::sharedInstance().GetGachaData(id);
    // An end time of 0 or less means that nothing is running on the line, so a new run can be paid
    // for.
    return state && state->cfg() && state->endTime() <= 0 &&
                   CommonUtils::CheckResEnough(state->cfg()->CostItem, state->cfg()->CostNum, false)
               ? 1
               : 0;
}

int32_t CheckOnePetFactoryCanGet(int32_t id)
{
    if (CheckOnePetFactoryUnlock(id) != 1) {
        return 0;
    }
    const Engine::Shared<PetGachaData> state = NetPet::sharedInstance().GetGachaData(id);
    // An end time is set but no time remains, so the run is over and waits to be collected. The
    // opposite test of the end time in CheckOnePetFactoryCanUse keeps a line from being ready for
    // both at once.
    return state && state->cfg() && state->endTime() > 0 && state->time() <= 0 ? 1 : 0;
}

int32_t CheckPetFactoryGacha(const SValue& para)
{
    return EachFactoryLine(para, CheckOnePetFactoryCanUse);
}

int32_t CheckPetFactoryCanReceive(const SValue& para)
{
    return EachFactoryLine(para, CheckOnePetFactoryCanGet);
}

} // namespace TansyGame::RedPointChecks
