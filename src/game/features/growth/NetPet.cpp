/*
 * Sends the pet requests through a single gate and applies the answers to the pets, the line-up
 * and the factory slots held here. A request closes the gate with `WaitingMasageDone`, and each
 * handler opens it again before it looks at the result, so a refusal frees it too. `OnPetInfo`
 * replaces the whole state, while the other answers change one pet, slot or line-up entry and then
 * raise signals for the windows. Pets and factory slots that are asked for but not held are made
 * on demand and stored, so later callers share one object.
 */
#include "game/features/growth/NetPet.h"

#include "game/features/growth/NetMedal.h"
#include "game/features/growth/PetData.h"
#include "game/features/growth/PetGachaData.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/messages/MedalMessages.h"
#include "game/messages/PetMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/PetSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Pets.h"
#include "game/tables/PetsGacha.h"
#include "game/tables/PetsGachaGroup.h"
#include "game/tables/system/Global.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using Engine::Shared;

namespace {

/// Shows and logs a refusal; false for a success.
template <class Refusal>
bool Refused(int8_t result, const NetPet::Outcome& outcome)
{
    // Result 0 is the success, and only then does the caller go on to change its state.
    if (result == 0) {
        return false;
    }
    // A refusal without a tip of its own shows nothing on screen but is still logged.
    if (const int32_t tip = Refusal::TipOf(result); tip != 0) {
        CommonUtils::ShowTips(tip);
    }
    // Widened so that the log gets a number: an `int8_t` is a character type and could be printed
    // as one.
    OrvenKit::ULogFile::sharedInstance().LogError(outcome.failure, int32_t{result});
    return true;
}

} // namespace

NetPet::NetPet() = default;
NetPet::~NetPet() = default;

void NetPet::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetPet::OnPetInfo, &NetPet::OnPetActiveResult, &NetPet::OnPetUpLevelResult,
               &NetPet::OnPetBreakResult, &NetPet::OnPetSlotResult, &NetPet::OnPetSlotSaveResult,
               &NetPet::OnPetGachaBeginResult, &NetPet::OnPetGachaResult, &NetPet::OnPetUpResult,
               &NetPet::OnPetSlotUpLevelResult);
}

// `Forget` stops the slots' timers while the object is still whole; the registrations go after it.
void NetPet::OnUninitialize()
{
    Forget();
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetPet::Init()
{
    Forget();
}

// Brings the state back to that before the first record, for a new login as well as for the
// shutdown. Opening the gate matters here: it has no timeout, so a request whose answer never came
// would otherwise block all later ones.
void NetPet::Forget()
{
    m_fightPets.Clear();
    m_pets.Clear();
    m_masageDealDone = true;
    // The slots are shared, so clearing the dictionary need not destroy them. Their timers are
    // therefore stopped by hand first.
    for (const auto& [id, slot] : m_petGachas) {
        slot->CancelTimer();
    }
    m_petGachas.Clear();
}

// This is a test that also acts: when it returns false, it has closed the gate for the caller. The
// caller must then send, because nothing but an answer or `Forget` opens it again. Any check that
// may give up belongs before this call.
bool NetPet::WaitingMasageDone()
{
    if (!m_masageDealDone) {
        return true;
    }
    m_masageDealDone = false;
    return false;
}

// Requests, one at a time.

void NetPet::ActivePet(int32_t petId)
{
    if (WaitingMasageDone()) {
        return;
    }
    Send<Msg::U2G_PetActive>({.cfgId = petId});
}

void NetPet::PetLevelUp(int32_t petId, int32_t lv)
{
    if (WaitingMasageDone()) {
        return;
    }
    Send<Msg::U2G_PetUpLevel>({.cfgId = petId, .lv = lv});
}

void NetPet::PetBreak(int32_t petId)
{
    if (WaitingMasageDone()) {
        return;
    }
    Send<Msg::U2G_PetBreak>({.cfgId = petId});
}

void NetPet::PetSlotFix(int32_t petId, int32_t pos)
{
    if (WaitingMasageDone()) {
        return;
    }
    Send<Msg::U2G_PetSlot>({.cfgId = petId, .pos = pos});
}

void NetPet::PetSlotFixSave(int32_t petId, int32_t pos)
{
    if (WaitingMasageDone()) {
        return;
    }
    Send<Msg::U2G_PetSlotSave>({.cfgId = petId, .pos = pos});
}

// Nothing is sent, so the gate isn't touched. The roll's answer has already overwritten the effect
// group in the pet, which is why the caller has to pass the earlier one in `effectId`. The signal
// is the one of a saved roll, so listeners handle both endings alike.
void NetPet::PetSlotFixCancelSave(int32_t petId, int32_t pos, int32_t effectId)
{
    if (const Shared<PetData> pet = GetPet(petId)) {
        pet->ResetSlotEffect(pos, effectId);
        Sig().Pet.PetSlotSaveEffectSuccess.Raise(petId, pos);
    }
}

void NetPet::PetSlotLevelUp(int32_t petId, int32_t pos)
{
    if (WaitingMasageDone()) {
        return;
    }
    Send<Msg::U2G_PetSlotUpLevel>({.cfgId = petId, .pos = pos});
}

void NetPet::PetUp(int32_t petId)
{
    if (WaitingMasageDone()) {
        return;
    }
    Send<Msg::U2G_PetUp>({.cfgId = petId});
}

void NetPet::PetGachaBegin(int32_t id, bool continuous)
{
    if (WaitingMasageDone()) {
        return;
    }
    Send<Msg::U2G_PetGachaBegin>({.cfgId = id, .continuous = continuous});
}

void NetPet::PetGacha(int32_t id, int32_t type)
{
    if (WaitingMasageDone()) {
        return;
    }
    Send<Msg::U2G_PetGacha>({.cfgId = id, .type = type});
}

// Queries.

const NetPet::Pets& NetPet::pets()
{
    if (m_pets.Count() == 0) {
        for (const Row<DBConfig::Pets> row : DBConfig::Pets::All()) {
            // `GetPet` stores what it makes, so its result isn't needed here.
            GetPet(row->id);
        }
    }
    return m_pets;
}

// May add to `m_pets`, so don't call it for new ids while iterating over that dictionary. A pet
// made here is inactive, at level 1 and without a breakthrough. An id without a row stores nothing
// and is looked up anew on the next call.
Shared<PetData> NetPet::GetPet(int32_t id)
{
    if (id == 0) {
        return nullptr;
    }
    if (const Shared<PetData>* stored = m_pets.Find(id)) {
        return *stored;
    }
    Shared<PetData> pet = CreateDefaultPet(id, false, 1, 0);
    if (pet) {
        m_pets.Add(id, pet);
    }
    return pet;
}

// Makes a pet without storing it; the caller decides whether it goes into `m_pets`. `Init` runs
// once the constructor has set id, level and breakthrough.
Shared<PetData> NetPet::CreateDefaultPet(int32_t id, bool active, int32_t lv, int32_t breakLv)
{
    if (id == 0 || !DBConfig::Pets::Get(id)) {
        return nullptr;
    }
    auto pet = Engine::MakeShared<PetData>(id, lv, breakLv, active);
    pet->Init();
    return pet;
}

int32_t NetPet::GetPetActiveCount()
{
    int32_t active = 0;
    for (const auto& [id, pet] : pets()) {
        active += pet->isActive() ? 1 : 0;
    }
    return active;
}

Shared<PetGachaData> NetPet::CreateGachaData(int32_t id, int32_t count, int32_t endTime, int32_t totalCount,
                                             bool continueState)
{
    if (!DBConfig::PetsGacha::Get(id)) {
        return nullptr;
    }
    return Engine::MakeShared<PetGachaData>(id, count, endTime, totalCount, continueState);
}

// A slot that isn't held is made with zero counts and no end time, and stored, so that a later
// `OnPetGachaBeginResult` finds the same object that the window shows.
Shared<PetGachaData> NetPet::GetGachaData(int32_t id)
{
    if (const Shared<PetGachaData>* stored = m_petGachas.Find(id)) {
        return *stored;
    }
    return m_petGachas.Add(id, Engine::MakeShared<PetGachaData>(id, 0, 0, 0, false));
}

bool NetPet::CheckPetFightPosUnlock(int32_t index)
{
    const auto limits = DBConfig::Global::GetPetFightLimit();
    // A position's entry is a pair of player level and medal level; an entry of another length
    // keeps the position closed.
    if (index < 0 || index >= limits.Length() || limits[index].Length() != 2) {
        return false;
    }
    const int32_t playerLevel = NetPlayer::sharedInstance().playerData().level;
    const int32_t needLevel = limits[index][0];
    const int32_t needMedal = limits[index][1];
    const auto& medal = NetMedal::sharedInstance().medalInfo();
    const int32_t medalLevel = medal ? medal->m_level : 0;
    // Both limits must be met. For a pair of 30 and 2, level 30 with medal level 2 opens the
    // position, and level 40 with medal level 1 does not. Before the first medal record, only
    // positions that need medal level 0 can open.
    return playerLevel >= needLevel && (medal ? medalLevel >= needMedal : needMedal == 0);
}

// Counts the open positions one by one, so they needn't be next to each other: with 0 and 2 open
// and 1 closed the result is 2.
int32_t NetPet::CheckFightMaxNum()
{
    const int32_t positions = DBConfig::Global::GetPetFightLimit().Length();
    int32_t open = 0;
    for (int32_t index = 0; index < positions; ++index) {
        open += CheckPetFightPosUnlock(index) ? 1 : 0;
    }
    return open;
}

// Membership is tested first, so a pet in a full line-up still counts as in it and can be taken
// out. With three positions open and two pets in, a third pet finds a free place.
PetFightState NetPet::CheckFightState(int32_t petId) const
{
    if (m_fightPets.Contains(petId)) {
        return PetFightState::InLineUp;
    }
    return CheckFightMaxNum() != m_fightPets.Count() ? PetFightState::PlaceFree : PetFightState::LineUpFull;
}

// Answers. Each opens the gate first.

PetData* NetPet::Held(int32_t petId) const
{
    const Shared<PetData>* pet = m_pets.Find(petId);
    return pet != nullptr ? pet->get() : nullptr;
}

// The record replaces everything: pets, line-up and factory slots are emptied and filled from the
// message. Pets handed out earlier are no longer the stored ones, so holders must fetch them
// again.
void NetPet::OnPetInfo(const Msg::G2U_PetInfo& msg)
{
    MasageDone();
    m_pets.Clear();
    for (const auto& info : msg.m_info) {
        const Shared<PetData> pet = CreateDefaultPet(info->m_cfgId, true, info->m_lv, info->m_breakLv);
        // A pet whose id has no row in the table is left out, and the rest of the record still
        // applies.
        if (!pet) {
            continue;
        }
        for (const auto& slot : info->m_slot) {
            pet->ResetSlotEffect(slot->m_pos, slot->m_skillGroupId);
            // A slot level of 0 is stored as 1, the lowest level a slot is given here.
            pet->ResetSlotlevel(slot->m_pos, slot->m_level == 0 ? 1 : slot->m_level);
        }
        m_pets.Set(info->m_cfgId, pet);
    }
    m_fightPets.Clear();
    m_fightPets.AddRange(msg.m_upPet);
    // The old slots' timers must stop before the slots are replaced, or they could go on running
    // beside the new ones.
    for (const auto& [id, slot] : m_petGachas) {
        slot->CancelTimer();
    }
    m_petGachas.Clear();
    for (const auto& gacha : msg.m_gacha) {
        if (Shared<PetGachaData> slot = CreateGachaData(gacha->m_cfgId, gacha->m_count, gacha->m_canGachaTime,
                                                        gacha->m_allCount, gacha->m_continuous)) {
            m_petGachas.Set(gacha->m_cfgId, slot);
        }
    }
}

void NetPet::OnPetActiveResult(const Msg::G2U_PetActiveResult& msg)
{
    MasageDone();
    if (Refused<Msg::PetActiveRefusal>(msg.m_result, kHatchLines)) {
        return;
    }
    // A pet that no window has looked at yet is not held: its activation makes it, so that the answer is not lost.
    if (const Shared<PetData> pet = GetPet(msg.m_cfgId)) {
        pet->Active();
        Sig().Pet.PetActive.Raise(msg.m_cfgId);
        Sig().Pet.UpdatePetProperty.Raise();
    }
    OrvenKit::ULogFile::sharedInstance().Log(kHatchLines.success);
}

void NetPet::OnPetUpLevelResult(const Msg::G2U_PetUpLevelResult& msg)
{
    MasageDone();
    if (Refused<Msg::PetLevelRefusal>(msg.m_result, kLevelLines)) {
        return;
    }
    // The new level is taken from the answer, not counted up from the old one. A pet that isn't
    // held changes nothing and raises nothing.
    if (PetData* pet = Held(msg.m_cfgId)) {
        pet->LevelUpSuccess(msg.m_lv);
        Sig().Pet.PetLevelUpSuccess.Raise(msg.m_cfgId);
        Sig().Pet.UpdatePetProperty.Raise();
    }
    OrvenKit::ULogFile::sharedInstance().Log(kLevelLines.success);
}

void NetPet::OnPetBreakResult(const Msg::G2U_PetBreakResult& msg)
{
    MasageDone();
    if (Refused<Msg::PetBreakRefusal>(msg.m_result, kBreakLines)) {
        return;
    }
    if (PetData* pet = Held(msg.m_cfgId)) {
        pet->BreakSuccess();
        Sig().Pet.PetBreakSuccess.Raise(msg.m_cfgId);
        Sig().Pet.UpdatePetProperty.Raise();
    }
    OrvenKit::ULogFile::sharedInstance().Log(kBreakLines.success);
}

void NetPet::OnPetSlotResult(const Msg::G2U_PetSlotResult& msg)
{
    MasageDone();
    if (Refused<Msg::PetSlotRefusal>(msg.m_result, kRollLines)) {
        return;
    }
    if (PetData* pet = Held(msg.m_cfgId)) {
        // The rolled group goes into the pet at once, before the player has chosen to keep it.
        pet->ResetSlotEffect(msg.m_pos, msg.m_skillGroupId);
        Sig().Pet.PetSlotSetEffectSuccess.Raise(msg.m_cfgId, msg.m_pos, msg.m_skillGroupId);
        Sig().Pet.UpdatePetProperty.Raise();
    }
    OrvenKit::ULogFile::sharedInstance().Log(kRollLines.success);
}

void NetPet::OnPetSlotSaveResult(const Msg::G2U_PetSlotSaveResult& msg)
{
    MasageDone();
    if (Refused<Msg::PetSlotSaveRefusal>(msg.m_result, kRollSaveLines)) {
        return;
    }
    if (PetData* pet = Held(msg.m_cfgId)) {
        // The group is written again from the answer, so the slot ends with what the server saved.
        pet->ResetSlotEffect(msg.m_pos, msg.m_skillGroupId);
        Sig().Pet.PetSlotSaveEffectSuccess.Raise(msg.m_cfgId, msg.m_pos);
        Sig().Pet.UpdatePetProperty.Raise();
    }
    OrvenKit::ULogFile::sharedInstance().Log(kRollSaveLines.success);
}

void NetPet::OnPetSlotUpLevelResult(const Msg::G2U_PetSlotUpLevelResult& msg)
{
    MasageDone();
    if (Refused<Msg::PetSlotLevelRefusal>(msg.m_result, kSlotLevelLines)) {
        return;
    }
    if (PetData* pet = Held(msg.m_cfgId)) {
        pet->SlotLevelUp(msg.m_pos);
        Sig().Pet.PetSlotLevelUpSuccess.Raise(msg.m_cfgId, msg.m_pos);
        Sig().Pet.UpdatePetProperty.Raise();
    }
    OrvenKit::ULogFile::sharedInstance().Log(kSlotLevelLines.success);
}

void NetPet::OnPetGachaBeginResult(const Msg::G2U_PetGachaBeginResult& msg)
{
    MasageDone();
    if (Refused<Msg::PetFactoryBeginRefusal>(msg.m_result, kFactoryBeginLines)) {
        return;
    }
    if (const Shared<PetGachaData>* slot = m_petGachas.Find(msg.m_cfgId)) {
        (*slot)->Begine(msg.m_continuous);
    }
    Sig().Pet.PetGachaBegin.Raise(msg.m_cfgId);
    OrvenKit::ULogFile::sharedInstance().Log(kFactoryBeginLines.success);
}

void NetPet::OnPetGachaResult(const Msg::G2U_PetGachaResult& msg)
{
    MasageDone();
    if (Refused<Msg::PetFactoryRefusal>(msg.m_result, kFactoryLines)) {
        return;
    }
    const Shared<PetGachaData>* slot = m_petGachas.Find(msg.m_cfgId);
    // Without a slot there is nothing to count the draws on, so the handler ends before the
    // signal.
    if (slot == nullptr) {
        return;
    }
    // The slot is told of each draw separately. With three draws of which only the second has a
    // `ResetCount` of 1, it gets false, true, false; a draw without a row counts as false.
    for (const int32_t drawn : msg.m_gachaCfgId) {
        const Row<DBConfig::PetsGachaGroup> reward = DBConfig::PetsGachaGroup::Get(drawn);
        (*slot)->GetRewards(reward && reward->ResetCount == 1);
    }
    Sig().Pet.PetGachaRewards.Raise(msg.m_cfgId, 0);
    OrvenKit::ULogFile::sharedInstance().Log(kFactoryLines.success);
}

void NetPet::OnPetUpResult(const Msg::G2U_PetUpResult& msg)
{
    MasageDone();
    if (Refused<Msg::PetUpRefusal>(msg.m_result, kLineUpLines)) {
        return;
    }
    // One request serves both directions, so the local line-up decides which it was: a pet that is
    // in goes out, and one that is out goes in at the end while a position is free. The state is
    // read before the list changes.
    switch (CheckFightState(msg.m_cfgId)) {
    case PetFightState::InLineUp:
        m_fightPets.Remove(msg.m_cfgId);
        Sig().Pet.PetFightStateChanged.Raise();
        break;
    case PetFightState::PlaceFree:
        m_fightPets.Add(msg.m_cfgId);
        Sig().Pet.PetFightStateChanged.Raise();
        break;
    case PetFightState::LineUpFull:
        break;
    }
    OrvenKit::ULogFile::sharedInstance().Log(kLineUpLines.success);
    Sig().Pet.UpdatePetProperty.Raise();
}

} // namespace TansyGame
