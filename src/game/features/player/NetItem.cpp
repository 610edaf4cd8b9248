/*
 * Keeps the player's bag, equipment and slot fortification in step with the server. Requests
 * change nothing locally; the stored state moves when the handlers receive lists, changes and
 * results, which then raise the signals that screens listen to. OnItemChange does most of the
 * work: it turns new totals into gains, shows them, and holds back those of a level-up. These wait
 * in m_LevelUpRewards until DelayUpdateLevelUpRewards adds them to the bag. RefreshRoleEquip
 * clears the worn slots of pieces that no longer exist.
 */
#include "game/features/player/NetItem.h"

#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleCache.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/PlayerMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/EquipSignals.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/MainTaskSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Equip.h"
#include "game/tables/EquipFortify.h"
#include "game/tables/Item.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/SFX.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace TansyGame {

using namespace OrvenKit;
using Msg::ItemChangeType;

namespace {

// For a row with this BagType a change carries the amount gained; for the others it carries the
// new total.
constexpr int32_t kNotCountedInBag = 0;
constexpr float kMixTipsDelay = 1.0F;

/// Whether `result` was a success; a refusal with a tip shows it, logged.
template <class Refusal>
bool Succeeded(int8_t result)
{
    // Refusal supplies the tip for each code. A code without a tip still returns false, only
    // nothing is shown.
    if (const int32_t tip = Refusal::TipOf(result); result != 0 && tip != 0) {
        CommonUtils::ShowTips(tip, true);
    }
    return result == 0;
}

/// Gains that only change a counter on the screen.
bool IsQuietReward(int8_t reason)
{
    using enum ItemChangeType;
    // A reason in this list only keeps the window of gains from opening; the bag and the signals
    // are updated as for other gains.
    for (const ItemChangeType quiet : {LevelUp,
                                       MainStageChallenge,
                                       Gacha,
                                       DailyActivityChallenge,
                                       DailyChallenge,
                                       CollectionUpLv,
                                       BossRush,
                                       BossRushChallenge,
                                       PartnerChallenge,
                                       TowerChallenge,
                                       WarGameRankReward,
                                       WarGameWave,
                                       CollectionGacha,
                                       LoopActivityGacha,
                                       ArenaRankReward,
                                       Arena,
                                       LoopActivityGacha1,
                                       LoopActivityGacha2,
                                       LoopActivityGacha3,
                                       LoopActivityGacha4}) {
        if (reason == static_cast<int8_t>(quiet)) {
            return true;
        }
    }
    return false;
}

bool IsMix(int8_t reason)
{
    using enum ItemChangeType;
    return reason == static_cast<int8_t>(EquipMix) || reason == static_cast<int8_t>(QuickEquipMix) ||
           reason == static_cast<int8_t>(TV);
}

} // namespace

void NetItem::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    using Self = NetItem;
    m_Reg.Bind(this, &Self::OnItemList, &Self::OnItemChange, &Self::OnItemUidDelete, &Self::OnItemDelete,
               &Self::OnEquipResult, &Self::OnEquipUpLvResult, &Self::OnEquipResetLvResult, &Self::OnEquipMixResult,
               &Self::OnEquipDebaseResult, &Self::OnEquipFastMixResult, &Self::OnUseItemFailed,
               &Self::OnItemSelectResult, &Self::OnEquipFortify, &Self::OnEquipFortifyUpResult);
}

void NetItem::OnUninitialize()
{
    // The handlers go first, so that none runs once the network pointer is null.
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetItem::Init()
{
    m_Items.Clear();
    m_Equips.Clear();
    // Gains left here would be subtracted from the next totals by HeldBack and later added to a
    // bag they do not belong to.
    m_LevelUpRewards.Clear();
    m_EquipFortifyInfo.Clear();
}

// Requests.

void NetItem::RequestUseItem(int32_t id, int32_t num)
{
    Send<Msg::U2G_UseItem>({.cfgId = id, .num = num});
    ULogFile::sharedInstance().Log("RequestUseItem，cid = {0},num = {1}", id, num);
}

void NetItem::RequestSelectItem(int32_t itemId, const List<Shared<Msg::ItemSelect>>& list)
{
    // An empty choice is not sent, so no answer follows it either.
    if (list.Count() == 0) {
        return;
    }
    Send<Msg::U2G_ItemSelect>({.cfgId = itemId, .list = list});
    ULogFile::sharedInstance().Log("RequestSelectItem，itemId = {0}", itemId);
}

void NetItem::RequestSetEquip(int32_t pos, int64_t id)
{
    Send<Msg::U2G_Equip>({.pos = pos, .id = id});
    ULogFile::sharedInstance().Log("RequestSetEquip，pos = {0},id = {1}", pos, id);
}

void NetItem::RequestEquipUpLv(int64_t uid, int32_t level)
{
    Send<Msg::U2G_EquipUpLv>({.id = uid, .level = level});
    ULogFile::sharedInstance().Log("RequestEquipUpLv，uid = {0},level = {1}", uid, level);
}

void NetItem::RequestResetEquipLv(int64_t uid)
{
    Send<Msg::U2G_EquipResetLv>({.id = uid});
    ULogFile::sharedInstance().Log("RequestResetEquipLv，uid = {0}", uid);
}

void NetItem::RequestMixEquip(int32_t cfgID, int64_t baseID, const List<int64_t>& costList)
{
    Send<Msg::U2G_EquipMix>({.cfgId = cfgID, .baseEquipId = baseID, .costEquipId = costList});
    ULogFile::sharedInstance().Log("RequestMixEquip，cfgID = {0},baseid = {1}", cfgID, baseID);
}

void NetItem::RequestQuickMix()
{
    Send<Msg::U2G_EquipFastMix>({});
}

void NetItem::RequestDebase(int64_t id)
{
    Send<Msg::U2G_EquipDebase>({.id = id});
    ULogFile::sharedInstance().Log("RequestDebase，id:{0}", id);
}

void NetItem::RequestEquipFortifyUp(int32_t pos, int32_t lv)
{
    auto up = Engine::MakeShared<Msg::EquipFortify>();
    // The message holds the position in 8 bits and the level in 16, so larger values would not
    // survive: the limits are 127 and 32767.
    up->m_pos = static_cast<int8_t>(pos);
    up->m_level = static_cast<int16_t>(lv);
    Send<Msg::U2G_EquipFortifyUp>({.up = up});
    ULogFile::sharedInstance().Log("RequestEquipFortifyUp:pos:{0} ,lv :{1}", pos, lv);
}

// Queries.

Shared<Msg::Item> NetItem::GetItemById(int32_t id) const
{
    // Hands out the bag's own record, so a holder sees later changes of its count. It is null for
    // an item the bag has no record of.
    return m_Items.GetValueOrDefault(id);
}

int32_t NetItem::GetItemNumByID(int32_t id) const
{
    const Shared<Msg::Item> item = GetItemById(id);
    // 0 stands both for an item never held and for one used up. Gains held back from a level-up
    // are not in this count yet.
    return item ? item->m_num : 0;
}

List<Shared<Msg::Item>> NetItem::GetItemsByType(int32_t bagType) const
{
    List<Shared<Msg::Item>> items;
    for (const auto& [cfgId, item] : m_Items) {
        const Row<DBConfig::Item> row = DBConfig::Item::Get(cfgId);
        // An item used up keeps its record at no count, which is no item of the bag.
        if (row && row->BagType == bagType && item->m_num > 0) {
            items.Add(item);
        }
    }
    return items;
}

Shared<Msg::Equip> NetItem::GetEquip(int64_t id) const
{
    return m_Equips.GetValueOrDefault(id);
}

int32_t NetItem::GetEquipFortify(int32_t pos) const
{
    // A slot the server has not listed reads as level 0.
    return m_EquipFortifyInfo.GetValueOrDefault(pos);
}

Row<DBConfig::EquipFortify> NetItem::GetMinLvEquipFortify() const
{
    int32_t weakest = 1;
    for (int32_t pos = 2; pos <= kEquipSlots; ++pos) {
        // The strict comparison keeps the lowest position among equals: levels 3, 2, 2 pick
        // position 2.
        if (GetEquipFortify(pos) < GetEquipFortify(weakest)) {
            weakest = pos;
        }
    }
    const int32_t level = GetEquipFortify(weakest);
    // A single slot at level 0 is the weakest and makes the whole answer null, however high the
    // others are.
    return level < 1 ? nullptr : DBConfig::EquipFortify::GetCurCfg(weakest, level);
}

// The bag.

void NetItem::OnItemList(const Msg::G2U_ItemList& msg)
{
    // The message is a full snapshot: what it does not list is gone from the bag.
    m_Items.Clear();
    m_Equips.Clear();
    for (const Shared<Msg::Item>& item : msg.m_list) {
        m_Items.Set(item->m_cfgId, item);
    }
    for (const Shared<Msg::Equip>& equip : msg.m_equipList) {
        m_Equips.Set(equip->m_id, equip);
    }
}

void NetItem::OnItemChange(const Msg::G2U_ItemChange& msg)
{
    List<Shared<Msg::Item>> gainedItems;
    List<Shared<Msg::Equip>> gainedEquips;
    const bool isLevelUp = msg.m_reason == static_cast<int8_t>(ItemChangeType::LevelUp);
    for (const Shared<Msg::Item>& change : msg.m_changeList) {
        const Row<DBConfig::Item> row = DBConfig::Item::Get(change->m_cfgId);
        if (!row) {
            ULogFile::sharedInstance().LogError("G2U_ItemChange: no Item row {0}", change->m_cfgId);
            continue;
        }
        int32_t gain = change->m_num;
        if (row->BagType != kNotCountedInBag) {
            // A total counts the level-up gains still held back: several level-ups in a row each tell a new total.
            if (const Shared<Msg::Item> held = GetItemById(change->m_cfgId)) {
                // With 100 in the bag, a first level-up telling 130 gains 30, which is held back
                // while the bag stays at 100. A second one telling 150 gains 150 - 100 - 30 = 20.
                // Without the last term it would gain 50 and count the 30 twice.
                gain = change->m_num - held->m_num - HeldBack(change->m_cfgId);
            } else {
                // An empty record is made at once, so that the lookup further down finds one to
                // write the total into. For a level-up it stays at 0 until the held gains are
                // added.
                m_Items.Add(change->m_cfgId, CommonUtils::MakeItem(change->m_cfgId, 0));
                gain = change->m_num - HeldBack(change->m_cfgId);
            }
            // The total written below already contains the gains held back. If they were kept,
            // DelayUpdateLevelUpRewards would add them a second time. This must follow the
            // subtraction above, which still needs them.
            if (!isLevelUp) {
                ForgetHeldBack(change->m_cfgId);
            }
        }
        if (gain > 0 && isLevelUp) {
            m_LevelUpRewards.Add(CommonUtils::MakeItem(change->m_cfgId, gain));
            // Skips the write to the bag, so the counters keep showing the old count for now.
            continue;
        }
        if (gain > 0) {
            gainedItems.Add(CommonUtils::MakeItem(change->m_cfgId, gain));
        }
        // Losses are written too: going from 100 to 60 is a gain of -40, which shows nothing, yet
        // the bag must hold 60.
        if (const Shared<Msg::Item> held = GetItemById(change->m_cfgId)) {
            held->m_num = change->m_num;
        }
    }
    for (const Shared<Msg::Equip>& equip : msg.m_equip) {
        // A piece whose id is already known keeps its present record and is not shown as gained.
        if (m_Equips.TryAdd(equip->m_id, equip)) {
            gainedEquips.Add(equip);
        }
    }
    ULogFile::sharedInstance().Log("G2U_ItemChange msg reason = {0}", int32_t{msg.m_reason});
    if (msg.m_reason == static_cast<int8_t>(ItemChangeType::ItemUse)) {
        Sig().Item.ItemUse.Raise();
    }
    const bool hasGains = gainedItems.Count() > 0 || gainedEquips.Count() > 0;
    // The counters read the bag at every moment, also while the window of the gains is open: a purchase's price and
    // its goods come as two changes, and energy comes apart, so counters that waited for the gains to fly in would show
    // the price paid, the energy given and the rest not yet.
    Sig().Item.CoinChange.Raise();
    if (IsMix(msg.m_reason) && hasGains) {
        // The gains of a mix are shown a second later, in real time. The lists are captured by
        // value, because the locals and the message may be gone by then.
        DeferredActionQueue::PostSmoothAction(
            [gainedItems, gainedEquips, reason = msg.m_reason] {
                CommonUtils::ShowCommonItemTips(gainedItems, gainedEquips, reason);
            },
            kMixTipsDelay, DeferredActionQueue::kDefaultMaxDelay, UpdateType::LateUpdate, TimeType::RealTime);
    } else if (!IsMix(msg.m_reason) && !IsQuietReward(msg.m_reason) && hasGains) {
        CommonUtils::ShowCommonItemTips(gainedItems, gainedEquips, msg.m_reason);
    }
    // Raised after the bag is complete, and the red points are rechecked last, so both read the
    // new counts.
    Sig().Item.ItemChange.Raise();
    RedPointSystem::sharedInstance().TriggerAll();
}

void NetItem::OnItemUidDelete(const Msg::G2U_ItemUidDelete& msg)
{
    if (msg.m_deleteList.Count() == 0) {
        return;
    }
    // Only the bag is cleared here. A deleted piece that was worn keeps its slot until
    // RefreshRoleEquip runs.
    for (const int64_t id : msg.m_deleteList) {
        m_Equips.Remove(id);
    }
    Sig().Item.CoinChange.Raise();
    Sig().Item.ItemChange.Raise();
}

void NetItem::OnItemDelete(const Msg::G2U_ItemDelete& msg)
{
    if (msg.m_deleteList.Count() == 0) {
        return;
    }
    for (const int32_t cfgId : msg.m_deleteList) {
        m_Items.Remove(cfgId);
    }
    Sig().Item.CoinChange.Raise();
    Sig().Item.ItemChange.Raise();
}

int32_t NetItem::HeldBack(int32_t cfgId) const
{
    // Summed, because several level-ups may each have held back some of the same item: 30 and 20
    // give 50.
    int32_t heldBack = 0;
    for (const Shared<Msg::Item>& reward : m_LevelUpRewards) {
        if (reward->m_cfgId == cfgId) {
            heldBack += reward->m_num;
        }
    }
    return heldBack;
}

void NetItem::ForgetHeldBack(int32_t cfgId)
{
    m_LevelUpRewards.RemoveAll([cfgId](const Shared<Msg::Item>& reward) { return reward->m_cfgId == cfgId; });
}

void NetItem::DelayUpdateLevelUpRewards()
{
    for (const Shared<Msg::Item>& reward : m_LevelUpRewards) {
        if (const Shared<Msg::Item> held = GetItemById(reward->m_cfgId)) {
            held->m_num += reward->m_num;
        } else {
            // Items not counted in the bag get no record in OnItemChange, so here the reward
            // itself becomes one. A second reward of the same item then adds to it.
            m_Items.Add(reward->m_cfgId, reward);
        }
    }
    // Emptied once all are added, so that a second call adds nothing.
    m_LevelUpRewards.Clear();
    PlayerData& player = NetPlayer::sharedInstance().playerData();
    // The level and energy on show catch up together with the items. Once level equals curLv,
    // PlayerLevelUnlock no longer reports a level-up.
    player.level = player.curLv;
    player.energy = player.curEnergy;
    Sig().MainTask.MainTaskChange.Raise();
}

// Equipment.

void NetItem::OnEquipResult(const Msg::G2U_EquipResult& msg)
{
    if (!Succeeded<Msg::EquipRefusal>(msg.m_result)) {
        return;
    }
    SFX::PostUI(msg.m_id != 0 ? "gear_equip" : "gear_drop");
    Shared<Msg::EquipWepaon> worn;
    // Id 0 means that the slot was emptied: worn stays null, and SetEquip receives that null for
    // the position.
    if (msg.m_id != 0) {
        worn = Engine::MakeShared<Msg::EquipWepaon>();
        worn->m_pos = msg.m_pos;
        worn->m_id = msg.m_id;
    }
    NetPlayer::sharedInstance().SetEquip(msg.m_pos, worn);
    if (const Shared<Msg::Equip> piece = GetEquip(msg.m_id)) {
        const Row<DBConfig::Equip> row = DBConfig::Equip::Get(piece->m_cfgId);
        // Only a worn piece whose SlotUse has more than one entry discards the saved battle; other
        // pieces leave it in place.
        if (row && row->SlotUse.Length() > 1) {
            // The saved battle wore other pieces.
            BattleCache::Clear();
        }
    }
    Sig().Item.ItemChange.Raise();
}

void NetItem::OnEquipUpLvResult(const Msg::G2U_EquipUpLvResult& msg)
{
    if (!Succeeded<Msg::EquipLevelRefusal>(msg.m_result)) {
        return;
    }
    // The level is taken from the answer, not from the request. If the piece has gone meanwhile,
    // nothing is stored, but the signal still goes out.
    if (const Shared<Msg::Equip> piece = GetEquip(msg.m_id)) {
        piece->m_level = msg.m_level;
    }
    Sig().Item.EquipUpLv.Raise();
}

void NetItem::OnEquipResetLvResult(const Msg::G2U_EquipResetLvResult& msg)
{
    if (!Succeeded<Msg::EquipResetRefusal>(msg.m_result)) {
        return;
    }
    if (const Shared<Msg::Equip> piece = GetEquip(msg.m_id)) {
        // Levels of a piece start at 1, so a reset goes there and not to 0.
        piece->m_level = 1;
    }
    Sig().Item.EquipResetLv.Raise();
}

void NetItem::OnEquipDebaseResult(const Msg::G2U_EquipDebaseResult& msg)
{
    if (!Succeeded<Msg::EquipBreakRefusal>(msg.m_result)) {
        return;
    }
    // Must come before RefreshRoleEquip, which finds the slots to clear by looking for worn ids
    // missing from m_Equips.
    m_Equips.Remove(msg.m_id);
    RefreshRoleEquip();
    // The same signal as for a level reset, so its listeners hear both cases.
    Sig().Item.EquipResetLv.Raise();
}

void NetItem::OnEquipMixResult(const Msg::G2U_EquipMixResult& msg)
{
    if (!Succeeded<Msg::EquipMixRefusal>(msg.m_result)) {
        // Unlike the other refusals, a failed mix is also signalled, besides the tip that
        // Succeeded may show.
        Sig().Item.EquipMixFailed.Raise();
        return;
    }
    SFX::PostUI("gear_mix");
    // The result itself removes no piece. The slots of used pieces are cleared only if the
    // deletions have already reached m_Equips.
    RefreshRoleEquip();
    Sig().Item.EquipMix.Raise();
}

void NetItem::OnEquipFastMixResult(const Msg::G2U_EquipFastMixResult& msg)
{
    // Handled without Succeeded, since here the tip is shown with false where Succeeded passes
    // true.
    if (msg.m_result != 0) {
        CommonUtils::ShowTips(Msg::EquipFastMixRefusal::TipOf(msg.m_result), false);
        Sig().Item.EquipMixFailed.Raise();
        return;
    }
    SFX::PostUI("gear_mix");
    RefreshRoleEquip();
    Sig().Item.EquipMix.Raise();
}

void NetItem::RefreshRoleEquip()
{
    NetPlayer& player = NetPlayer::sharedInstance();
    // The positions are collected first, so that the slots are not changed while the loop reads
    // them.
    List<int32_t> vanished;
    for (const auto& [id, pos] : player.GetEquipSlotsByIdDic()) {
        if (!m_Equips.ContainsKey(id)) {
            vanished.Add(pos);
        }
    }
    // With every worn piece still present, no ChangeEquip is raised.
    if (vanished.Count() == 0) {
        return;
    }
    PlayerData& data = player.playerData();
    for (const int32_t pos : vanished) {
        // One dictionary leads from position to piece and the other from piece id to position, so
        // both entries must go together. The local pointer keeps the record alive for its id after
        // the first removal.
        if (const Shared<Msg::EquipWepaon> worn = data.m_EquipDic.GetValueOrDefault(pos)) {
            data.m_EquipDic.Remove(pos);
            data.m_EquipEquipSlotsByIdDic.Remove(worn->m_id);
        }
    }
    Sig().Player.ChangeEquip.Raise();
}

void NetItem::OnEquipFortify(const Msg::G2U_EquipFortify& msg)
{
    // The list replaces all levels, and a slot it leaves out falls back to 0.
    m_EquipFortifyInfo.Clear();
    for (const Shared<Msg::EquipFortify>& fortify : msg.m_list) {
        m_EquipFortifyInfo.Set(fortify->m_pos, fortify->m_level);
    }
}

void NetItem::OnEquipFortifyUpResult(const Msg::G2U_EquipFortifyUpResult& msg)
{
    switch (msg.m_result) {
    case 0:
        // A success without a record changes no level and raises nothing.
        if (msg.m_up) {
            m_EquipFortifyInfo.Set(msg.m_up->m_pos, msg.m_up->m_level);
            Sig().Equip.RefineEquipSlot.Raise(msg.m_up->m_pos);
        }
        break;
    // These two refusals are only logged, while too few materials is told to the player. Other
    // codes pass without a trace.
    case Msg::FortifyRefusal::kNoRow:
    case Msg::FortifyRefusal::kLevelHeld:
        ULogFile::sharedInstance().Log(Msg::FortifyRefusal::Find(msg.m_result)->logged);
        break;
    case Msg::FortifyRefusal::kTooFew:
        CommonUtils::ShowTips(Msg::FortifyRefusal::TipOf(msg.m_result), false);
        break;
    default:
        break;
    }
}

void NetItem::OnUseItemFailed(const Msg::G2U_UseItemFailed& msg)
{
    // Nothing has to be undone, because RequestUseItem left the bag untouched.
    ULogFile::sharedInstance().LogError("G2U_UseItemFailed ,reason:" + std::to_string(msg.m_reason));
}

void NetItem::OnItemSelectResult(const Msg::G2U_ItemSelectResult& msg)
{
    if (msg.m_result == 0) {
        // The same signal that OnItemChange raises for a used item, so a listener may hear it from
        // either message.
        Sig().Item.ItemUse.Raise();
    } else {
        ULogFile::sharedInstance().LogError("G2U_ItemSelectResult error code:{0}", int32_t{msg.m_result});
    }
}

} // namespace TansyGame
