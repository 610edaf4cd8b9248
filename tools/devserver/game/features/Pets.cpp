#include "devserver/game/features/Pets.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Medal.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Served.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/PetWire.h"
#include "game/tables/Pets.h"
#include "game/tables/PetsGacha.h"
#include "game/tables/PetsGachaGroup.h"
#include "game/tables/PetsSlotLv.h"
#include "game/tables/PetsSlotRandom.h"
#include "game/tables/growth/PetsBreak.h"
#include "game/tables/growth/PetsLv.h"
#include "game/tables/growth/PetsSlot.h"
#include "game/tables/system/Global.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace DevServer {

/// An effect slot of an owned pet: the group rolled into it and its level.
struct PetSlotRecord {
    int32_t group = 0;
    int32_t level = 1;
    SAVED(PetSlotRecord, group, level);
};

/// An owned pet.
struct PetRecord {
    int32_t level = 1;
    int32_t breakLevel = 0;
    std::map<int32_t, PetSlotRecord> slots;
    SAVED(PetRecord, level, breakLevel, slots);
};

/// A factory's run: when it ends (0 while idle), its runs in the reward cycle and in all.
struct PetFactoryRecord {
    int32_t endTime = 0;
    int32_t count = 0;
    int32_t total = 0;
    bool continuous = false;
    SAVED(PetFactoryRecord, endTime, count, total, continuous);
};

namespace {

using DBConfig::Row;

constexpr int32_t kCollect = 0;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kFightLimitColumns = 2;

struct Pets {
    std::map<int32_t, PetRecord> owned;
    /// The line-up, in order.
    std::vector<int32_t> lineUp;
    std::map<int32_t, PetFactoryRecord> factories;
    /// A re-roll held until it is saved: the pet, the slot and the group. A first roll is kept at once.
    int32_t rollingPet = 0;
    int32_t rollingPos = 0;
    int32_t rollingGroup = 0;
    /// A factory's run was begun or collected last: the game does not send those again after a reconnect, and waits
    /// for their answers until it is told the pets anew. A tracked request served since is sent again instead, and
    /// answered as it was, which a snapshot before it would count twice.
    bool retellAtResume = false;
    SAVED(Pets, owned, lineUp, factories, rollingPet, rollingPos, rollingGroup, retellAtResume);
};

PetRecord* PetsOwned(Player& player, int32_t petId)
{
    std::map<int32_t, PetRecord>& owned = player.State<Pets>().owned;
    const auto found = owned.find(petId);
    return found == owned.end() ? nullptr : &found->second;
}

void SendPets(Player& player)
{
    const Pets& pets = player.State<Pets>();
    Wire::G2U_PetInfo snapshot;
    for (const auto& [id, pet] : pets.owned) {
        Wire::PetInfo info{
            .cfgId = id, .lv = static_cast<uint16_t>(pet.level), .breakLv = static_cast<uint8_t>(pet.breakLevel)};
        for (const auto& [pos, slot] : pet.slots) {
            info.slot.push_back({.pos = static_cast<int8_t>(pos),
                                 .skillGroupId = slot.group,
                                 .level = static_cast<int8_t>(slot.level)});
        }
        snapshot.info.push_back(std::move(info));
    }
    snapshot.upPet = pets.lineUp;
    for (const auto& [id, factory] : pets.factories) {
        snapshot.gacha.push_back({.cfgId = static_cast<uint8_t>(id),
                                  .count = static_cast<uint8_t>(factory.count),
                                  .canGachaTime = factory.endTime,
                                  .allCount = factory.total,
                                  .continuous = factory.continuous});
    }
    player.Send(snapshot);
}

void PetsActivate(Player& player, const Wire::U2G_PetActive& request)
{
    const auto answer = [&](int8_t result) { player.Send(Wire::AnswerTo(request, result)); };
    const Row<DBConfig::Pets> row = DBConfig::Pets::Get(request.cfgId);
    if (!row) {
        answer(Wire::PetActiveRefusal::kNoRow);
        return;
    }
    if (PetsOwned(player, request.cfgId)) {
        // The activation whose answer the link lost comes again after the reconnect: it is done.
        answer(Repeats<Wire::U2G_PetActive>(player, request.cfgId) ? 0 : Wire::PetActiveRefusal::kActiveAlready);
        return;
    }
    if (!Pay(player, ItemsOf({{row->ActivateItem, row->ActivateNum}}), kNoItemReason)) {
        answer(Wire::PetActiveRefusal::kTooFew);
        return;
    }
    player.State<Pets>().owned[request.cfgId] = PetRecord{};
    KeepServed<Wire::U2G_PetActive>(player, request.cfgId);
    answer(0);
}

/// One level at a time up to the break stage's cap, paid with the costs of the level it leaves.
void PetsLevelUp(Player& player, const Wire::U2G_PetUpLevel& request)
{
    const auto answer = [&](uint16_t level, int8_t result) {
        player.Send(Wire::G2U_PetUpLevelResult{.cfgId = request.cfgId, .lv = level, .result = result});
    };
    const Row<DBConfig::Pets> row = DBConfig::Pets::Get(request.cfgId);
    if (!row) {
        answer(request.lv, Wire::PetLevelRefusal::kNoRow);
        return;
    }
    PetRecord* pet = PetsOwned(player, request.cfgId);
    if (!pet) {
        answer(request.lv, Wire::PetLevelRefusal::kNotActive);
        return;
    }
    // A level-up whose answer the link lost comes again after the reconnect, asking for the level reached: it is done.
    if (request.lv == pet->level && pet->level > 1) {
        answer(request.lv, 0);
        return;
    }
    if (request.lv != pet->level + 1) {
        answer(request.lv, Wire::PetLevelRefusal::kWrongLevel);
        return;
    }
    const Row<DBConfig::PetsLv> current = DBConfig::PetsLv::GetByGroupIdAndLv(row->GroupLv, pet->level);
    if (!current || !DBConfig::PetsLv::GetByGroupIdAndLv(row->GroupLv, pet->level + 1)) {
        answer(request.lv, Wire::PetLevelRefusal::kNoLevelRow);
        return;
    }
    const Row<DBConfig::PetsBreak> stage = DBConfig::PetsBreak::GetByPetIdAndLv(request.cfgId, pet->breakLevel);
    if (!stage) {
        answer(request.lv, Wire::PetLevelRefusal::kNoBreakRow);
        return;
    }
    if (pet->level >= stage->MaxLv) {
        answer(request.lv, Wire::PetLevelRefusal::kLevelAtTop);
        return;
    }
    if (!Pay(player, ItemsOf({{current->CostId1, current->CostNum1}, {current->CostId2, current->CostNum2}}),
             kNoItemReason)) {
        answer(request.lv, Wire::PetLevelRefusal::kTooFew);
        return;
    }
    ++pet->level;
    answer(static_cast<uint16_t>(pet->level), 0);
}

/// At the stage's cap, to the next break row, paid with the costs of the stage it leaves.
void Break(Player& player, const Wire::U2G_PetBreak& request)
{
    const auto answer = [&](int8_t result) { player.Send(Wire::AnswerTo(request, result)); };
    if (!DBConfig::Pets::Get(request.cfgId)) {
        answer(Wire::PetBreakRefusal::kNoRow);
        return;
    }
    PetRecord* pet = PetsOwned(player, request.cfgId);
    if (!pet) {
        answer(Wire::PetBreakRefusal::kNotActive);
        return;
    }
    if (Repeats<Wire::U2G_PetBreak>(player, request.cfgId)) {
        answer(0);
        return;
    }
    const Row<DBConfig::PetsBreak> stage = DBConfig::PetsBreak::GetByPetIdAndLv(request.cfgId, pet->breakLevel);
    if (!stage) {
        answer(Wire::PetBreakRefusal::kNoLevelRow);
        return;
    }
    if (pet->level < stage->MaxLv) {
        answer(Wire::PetBreakRefusal::kWrongLevel);
        return;
    }
    if (!DBConfig::PetsBreak::GetByPetIdAndLv(request.cfgId, pet->breakLevel + 1)) {
        answer(Wire::PetBreakRefusal::kBreakAtTop);
        return;
    }
    if (!Pay(player, ItemsOf({{stage->CostId1, stage->CostNum1}, {stage->CostId2, stage->CostNum2}}), kNoItemReason)) {
        answer(Wire::PetBreakRefusal::kTooFew);
        return;
    }
    ++pet->breakLevel;
    player.State<Pets>().retellAtResume = false;
    KeepServed<Wire::U2G_PetBreak>(player, request.cfgId);
    answer(0);
}

/// The group that a slot rolls: the first of its random group, then the next after the one it holds, so that a re-roll
/// always changes it.
int32_t RollGroup(const DBConfig::PetsSlot& slot, int32_t held)
{
    std::vector<int32_t> groups;
    for (const Row<DBConfig::PetsSlotRandom> row : DBConfig::PetsSlotRandom::All()) {
        if (row->Group == slot.RandomGroup && row->SkillGroup > 0) {
            groups.push_back(row->SkillGroup);
        }
    }
    if (groups.empty()) {
        return 0;
    }
    const auto at = std::find(groups.begin(), groups.end(), held);
    if (at == groups.end()) {
        return groups.front();
    }
    return groups[static_cast<size_t>(at - groups.begin() + 1) % groups.size()];
}

/// The re-roll that slot `pos` of pet `petId` holds until it is saved, or 0.
int32_t RollingGroup(const Pets& pets, int32_t petId, int32_t pos)
{
    return pets.rollingPet == petId && pets.rollingPos == pos ? pets.rollingGroup : 0;
}

/// A roll and a save name only the slot, so what they left it holding goes with them: the one sent again after a lost
/// answer finds the slot as it was left, and one asked anew after the slot has changed since, by a roll kept, does not.
int64_t SlotStateKey(const Pets& pets, int32_t petId, int32_t pos, const PetSlotRecord& slot)
{
    return ServedKey({petId, pos, slot.group, RollingGroup(pets, petId, pos)});
}

/// A first roll is kept at once and costs the `frist_*` columns; a re-roll costs the `again_*` ones and waits for
/// `U2G_PetSlotSave`.
void Roll(Player& player, const Wire::U2G_PetSlot& request)
{
    const auto answer = [&](int32_t group, int8_t result) {
        player.Send(Wire::AnswerTo(request, {.skillGroupId = group, .result = result}));
    };
    const Row<DBConfig::Pets> row = DBConfig::Pets::Get(request.cfgId);
    if (!row) {
        answer(0, Wire::PetSlotRefusal::kNoRow);
        return;
    }
    PetRecord* pet = PetsOwned(player, request.cfgId);
    if (!pet) {
        answer(0, Wire::PetSlotRefusal::kNotActive);
        return;
    }
    if (request.pos < 1 || request.pos > row->SlotMax) {
        answer(0, Wire::PetSlotRefusal::kNoSlotThere);
        return;
    }
    const Row<DBConfig::PetsSlot> slotRow = DBConfig::PetsSlot::GetBySlotPos(request.cfgId, request.pos);
    if (!slotRow) {
        answer(0, Wire::PetSlotRefusal::kNoSlot);
        return;
    }
    if (pet->level < slotRow->UnlockLv) {
        answer(0, Wire::PetSlotRefusal::kLevelTooLow);
        return;
    }
    Pets& pets = player.State<Pets>();
    PetSlotRecord& slot = pet->slots[request.pos];
    // A roll whose answer the link lost comes again after the reconnect with the slot as it left it: it is answered
    // with the group it rolled, and rolls and pays nothing more.
    if (Repeats<Wire::U2G_PetSlot>(player, SlotStateKey(pets, request.cfgId, request.pos, slot))) {
        answer(RollingGroup(pets, request.cfgId, request.pos) > 0 ? pets.rollingGroup : slot.group, 0);
        return;
    }
    const bool first = slot.group == 0;
    const int32_t group = RollGroup(*slotRow, slot.group);
    if (group == 0) {
        answer(0, Wire::PetSlotRefusal::kNothingRolled);
        return;
    }
    const std::vector<Wire::Item> cost =
        first ? ItemsOf({{slotRow->FristItem, slotRow->FristNum}}) : ItemsOf({{slotRow->AgainItem, slotRow->AgainNum}});
    if (!Pay(player, cost, kNoItemReason)) {
        answer(0, Wire::PetSlotRefusal::kTooFew);
        return;
    }
    if (first) {
        slot.group = group;
        slot.level = 1;
        pets.rollingPet = 0;
    } else {
        pets.rollingPet = request.cfgId;
        pets.rollingPos = request.pos;
        pets.rollingGroup = group;
    }
    KeepServed<Wire::U2G_PetSlot>(player, SlotStateKey(pets, request.cfgId, request.pos, slot));
    answer(group, 0);
}

void Save(Player& player, const Wire::U2G_PetSlotSave& request)
{
    const auto answer = [&](int32_t group, int8_t result) {
        player.Send(Wire::AnswerTo(request, {.skillGroupId = group, .result = result}));
    };
    PetRecord* pet = PetsOwned(player, request.cfgId);
    if (!pet) {
        answer(0, Wire::PetSlotSaveRefusal::kNotActive);
        return;
    }
    Pets& pets = player.State<Pets>();
    // The save whose answer the link lost comes again after the reconnect, with the roll already kept.
    const auto held = pet->slots.find(request.pos);
    if (held != pet->slots.end() &&
        Repeats<Wire::U2G_PetSlotSave>(player, SlotStateKey(pets, request.cfgId, request.pos, held->second))) {
        answer(held->second.group, 0);
        return;
    }
    if (pets.rollingPet != request.cfgId || pets.rollingPos != request.pos || pets.rollingGroup == 0) {
        answer(0, Wire::PetSlotSaveRefusal::kNotRolling);
        return;
    }
    pet->slots[request.pos].group = pets.rollingGroup;
    pets.rollingPet = 0;
    pets.rollingPos = 0;
    pets.rollingGroup = 0;
    KeepServed<Wire::U2G_PetSlotSave>(player, SlotStateKey(pets, request.cfgId, request.pos, pet->slots[request.pos]));
    answer(pet->slots[request.pos].group, 0);
}

/// One level of a rolled slot, paid with the costs of the level it leaves.
void SlotLevelUp(Player& player, const Wire::U2G_PetSlotUpLevel& request)
{
    const auto answer = [&](int8_t result) { player.Send(Wire::AnswerTo(request, result)); };
    if (!DBConfig::Pets::Get(request.cfgId)) {
        answer(Wire::PetSlotLevelRefusal::kNoRow);
        return;
    }
    PetRecord* pet = PetsOwned(player, request.cfgId);
    if (!pet) {
        answer(Wire::PetSlotLevelRefusal::kNotActive);
        return;
    }
    const Row<DBConfig::PetsSlot> slotRow = DBConfig::PetsSlot::GetBySlotPos(request.cfgId, request.pos);
    const auto held = pet->slots.find(request.pos);
    if (!slotRow || held == pet->slots.end() || held->second.group == 0) {
        answer(Wire::PetSlotLevelRefusal::kNoSlotLevelRow);
        return;
    }
    const int64_t key = ServedKey({request.cfgId, request.pos});
    if (Repeats<Wire::U2G_PetSlotUpLevel>(player, key)) {
        answer(0);
        return;
    }
    PetSlotRecord& slot = held->second;
    const Row<DBConfig::PetsSlotLv> current = DBConfig::PetsSlotLv::Get(slotRow->id * 100 + slot.level);
    if (!current) {
        answer(Wire::PetSlotLevelRefusal::kNoSlotLevelRow);
        return;
    }
    if (!DBConfig::PetsSlotLv::Get(slotRow->id * 100 + slot.level + 1)) {
        answer(Wire::PetSlotLevelRefusal::kSlotAtTop);
        return;
    }
    if (!Pay(player, ItemsOf({{current->CostId1, current->CostNum1}, {current->CostId2, current->CostNum2}}),
             kNoItemReason)) {
        answer(Wire::PetSlotLevelRefusal::kTooFew);
        return;
    }
    ++slot.level;
    player.State<Pets>().retellAtResume = false;
    KeepServed<Wire::U2G_PetSlotUpLevel>(player, key);
    answer(0);
}

/// The line-up's open positions, by the player's level and the medal's, as the client counts them.
int32_t OpenPositions(Player& player)
{
    const int32_t level = Record(player).level;
    const int32_t medal = Medal(player).level;
    const auto limits = DBConfig::Global::GetPetFightLimit();
    int32_t open = 0;
    for (int32_t i = 0; i < limits.Length(); ++i) {
        if (limits[i].Length() == kFightLimitColumns && level >= limits[i][0] && medal >= limits[i][1]) {
            ++open;
        }
    }
    return open;
}

/// Takes the pet out of the line-up, or puts it into a free position.
void Up(Player& player, const Wire::U2G_PetUp& request)
{
    const auto answer = [&](int8_t result) { player.Send(Wire::AnswerTo(request, result)); };
    if (!PetsOwned(player, request.cfgId)) {
        answer(Wire::PetUpRefusal::kInactive);
        return;
    }
    // The same pet again, first after a resume, is the toggle whose answer was lost: toggling it back would undo it.
    if (Repeats<Wire::U2G_PetUp>(player, request.cfgId)) {
        answer(0);
        return;
    }
    std::vector<int32_t>& lineUp = player.State<Pets>().lineUp;
    if (const auto at = std::find(lineUp.begin(), lineUp.end(), request.cfgId); at != lineUp.end()) {
        lineUp.erase(at);
    } else if (static_cast<int32_t>(lineUp.size()) >= OpenPositions(player)) {
        answer(Wire::PetUpRefusal::kFull);
        return;
    } else {
        lineUp.push_back(request.cfgId);
    }
    player.State<Pets>().retellAtResume = false;
    KeepServed<Wire::U2G_PetUp>(player, request.cfgId);
    answer(0);
}

void BeginFactory(Player& player, const Wire::U2G_PetGachaBegin& request)
{
    const auto answer = [&](int8_t result) { player.Send(Wire::AnswerTo(request, result)); };
    const Row<DBConfig::PetsGacha> row = DBConfig::PetsGacha::Get(request.cfgId);
    if (!row) {
        answer(Wire::PetFactoryBeginRefusal::kNoRow);
        return;
    }
    if (Record(player).level < row->UnlockLv) {
        answer(Wire::PetFactoryBeginRefusal::kClosed);
        return;
    }
    PetFactoryRecord& factory = player.State<Pets>().factories[request.cfgId];
    if (factory.endTime != 0) {
        answer(Wire::PetFactoryBeginRefusal::kStarted);
        return;
    }
    const int32_t price = request.continuous && row->OverclockCost > 0 ? row->OverclockCost : row->CostNum;
    if (!Pay(player, ItemsOf({{row->CostItem, price}}), kNoItemReason)) {
        answer(Wire::PetFactoryBeginRefusal::kTooFew);
        return;
    }
    const int32_t speed = request.continuous && row->OverclockNum > 0 ? row->OverclockNum : 1;
    factory.endTime = player.now() + std::max(1, row->CostTime * kSecondsPerMinute / speed);
    factory.continuous = request.continuous;
    player.State<Pets>().retellAtResume = true;
    answer(0);
}

/// Collects a finished run, or pays diamonds for each minute left to finish it now; the run yields the next reward
/// of the factory's cycle.
void CollectFactory(Player& player, const Wire::U2G_PetGacha& request)
{
    const auto answer = [&](int8_t result, std::vector<int32_t> rewards) {
        player.Send(Wire::AnswerTo(request, {.result = result, .gachaCfgId = std::move(rewards)}));
    };
    const Row<DBConfig::PetsGacha> row = DBConfig::PetsGacha::Get(request.cfgId);
    if (!row) {
        answer(Wire::PetFactoryRefusal::kNoRow, {});
        return;
    }
    PetFactoryRecord& factory = player.State<Pets>().factories[request.cfgId];
    if (factory.endTime == 0) {
        answer(Wire::PetFactoryRefusal::kIdle, {});
        return;
    }
    std::vector<Row<DBConfig::PetsGachaGroup>> cycle;
    for (const Row<DBConfig::PetsGachaGroup> reward : DBConfig::PetsGachaGroup::All()) {
        if (reward->GroupId == request.cfgId) {
            cycle.push_back(reward);
        }
    }
    if (cycle.empty()) {
        answer(Wire::PetFactoryRefusal::kNoReward, {});
        return;
    }
    const Row<DBConfig::PetsGachaGroup> reward = cycle[static_cast<size_t>(factory.count) % cycle.size()];
    const std::vector<Wire::Item> items{{reward->ItemId, reward->ItemNum}};
    if (!Fits(player, items)) {
        answer(Wire::PetFactoryRefusal::kBagFull, {});
        return;
    }
    const int32_t left = factory.endTime - player.now();
    if (left > 0) {
        if (request.type == kCollect) {
            answer(Wire::PetFactoryRefusal::kNotYet, {});
            return;
        }
        const int32_t minutes = (left + kSecondsPerMinute - 1) / kSecondsPerMinute;
        const int32_t perMinute = factory.continuous ? row->OverclockImmediately : row->Immediately;
        if (!Pay(player, ItemsOf({{kDiamonds, minutes * perMinute}}), kNoItemReason)) {
            answer(Wire::PetFactoryRefusal::kTooPoor, {});
            return;
        }
    }
    Give(player, items, kNoItemReason);
    factory.endTime = 0;
    factory.count = reward->ResetCount == 1 ? 0 : factory.count + 1;
    ++factory.total;
    player.State<Pets>().retellAtResume = true;
    answer(0, {reward->id});
}

} // namespace

bool OwnsPet(Player& player, int32_t petId)
{
    return PetsOwned(player, petId) != nullptr;
}

DEVSERVER_FEATURE(Pets)
{
    feature.OnLogin(LoginStage::Features, SendPets);
    feature.OnResume([](Player& player) {
        if (std::exchange(player.State<Pets>().retellAtResume, false)) {
            SendPets(player);
        }
    });
    feature.On(PetsActivate);
    feature.On(PetsLevelUp);
    feature.On(Break);
    feature.On(Roll);
    feature.On(Save);
    feature.On(SlotLevelUp);
    feature.On(Up);
    feature.On(BeginFactory);
    feature.On(CollectFactory);
}

} // namespace DevServer
