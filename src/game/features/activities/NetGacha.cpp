/*
 * Keeps the player's gacha records and turns the server's replies into stored state, signals and
 * red point checks. A snapshot replaces both dictionaries, and each successful draw then edits
 * them in place. Requests only send; the records wait for the reply. Draws of a loop gacha are
 * also counted in NetLoopActivity.
 */
#include "game/features/activities/NetGacha.h"

#include "game/features/activities/NetLoopActivity.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/GachaMessages.h"
#include "game/net/GameTime.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/GachaSignals.h"
#include "game/signals/LoopActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Gacha.h"
#include "game/tools/CommonUtils.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

// These two types use up a free draw, so OnGachaLotterySuccess stamps the server time for them and
// for no other type.
constexpr int8_t kOneFree = 0;
constexpr int8_t kMoreFree = 3;

/// A group's key: its byte read without a sign.
int32_t GroupKey(int32_t group)
{
    // Only the low eight bits count: 130 narrowed to int8_t is -126, and both give 130.
    return static_cast<uint8_t>(group);
}

void ShowRefusal(const Msg::G2U_GachaLotteryFaield& msg)
{
    using Refusal = Msg::GachaRefusal;
    const int32_t tip = Refusal::TipOf(msg.m_result);
    if (tip == 0) {
        return;
    }
    if (msg.m_result != Refusal::kItemsLacking) {
        CommonUtils::ShowTips(tip, true);
        return;
    }
    // This tip names the missing item, so without a row or a first number in Replace1 nothing is
    // shown.
    const Row<DBConfig::Gacha> gacha = DBConfig::Gacha::Get(msg.m_cfgId);
    if (gacha && gacha->Replace1.Length() > 0) {
        CommonUtils::ShowTips(tip, CommonUtils::GetItemName(gacha->Replace1[0]), true);
    }
}

} // namespace

void NetGacha::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetGacha::OnGachaInfo, &NetGacha::OnGachaLotteryFaield, &NetGacha::OnGachaLotterySuccess);
}

void NetGacha::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetGacha::Init()
{
    m_GachaInfo.Clear();
    m_GachaGroupInfo.Clear();
}

void NetGacha::RequestGachaLottery(int32_t id, int8_t type)
{
    Send<Msg::U2G_GachaLottery>({.cfgId = id, .type = type});
}

void NetGacha::RequestGachaInfo()
{
    Send<Msg::U2G_GachaInfo>({});
}

// The reference reaches the stored record, so a write through it lasts. Do not hold it across Init
// or a snapshot, which clear the dictionary.
Msg::GachaInfo& NetGacha::GetGachaInfo(int32_t cfgId)
{
    Shared<Msg::GachaInfo>& info = m_GachaInfo.GetOrAdd(cfgId);
    if (!info) {
        info = Engine::MakeShared<Msg::GachaInfo>();
        info->m_cfgId = cfgId;
    }
    return *info;
}

Msg::GachaGroupInfo& NetGacha::GetGachaGroupInfo(int8_t group)
{
    // The snapshot files a group under its unsigned byte, so a group above 127 must be looked for there too.
    Shared<Msg::GachaGroupInfo>& info = m_GachaGroupInfo.GetOrAdd(GroupKey(group));
    if (!info) {
        info = Engine::MakeShared<Msg::GachaGroupInfo>();
        info->m_group = group;
    }
    return *info;
}

// Finds without adding, unlike GetGachaGroupInfo, and takes a group, not a gacha's id. An unknown
// group reads 0.
int32_t NetGacha::GetGachaCountByCfgId(int32_t groupId) const
{
    const Shared<Msg::GachaGroupInfo>* info = m_GachaGroupInfo.Find(GroupKey(groupId));
    return info != nullptr ? (*info)->m_count : 0;
}

void NetGacha::SetGachaCount(int32_t cfgId, int32_t count)
{
    const Row<DBConfig::Gacha> gacha = DBConfig::Gacha::Get(cfgId);
    if (!gacha) {
        return;
    }
    // The count replaces the old total, and every gacha with the same CountGroup then reads it.
    GetGachaGroupInfo(static_cast<int8_t>(gacha->CountGroup)).m_count = count;
}

void NetGacha::OnGachaInfo(const Msg::G2U_GachaInfo& msg)
{
    m_GachaInfo.Clear();
    m_GachaGroupInfo.Clear();
    for (const Shared<Msg::GachaInfo>& info : msg.m_infoList) {
        m_GachaInfo.Set(info->m_cfgId, info);
    }
    for (const Shared<Msg::GachaGroupInfo>& info : msg.m_groupList) {
        m_GachaGroupInfo.Set(GroupKey(info->m_group), info);
    }
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::GachaFree);
}

void NetGacha::OnGachaLotteryFaield(const Msg::G2U_GachaLotteryFaield& msg)
{
    ShowRefusal(msg);
    Sig().Gacha.GachaFailed.Raise(msg.m_cfgId);
}

void NetGacha::OnGachaLotterySuccess(const Msg::G2U_GachaLotterySuccess& msg)
{
    Msg::GachaInfo& info = GetGachaInfo(msg.m_cfgId);
    if (msg.m_type == kMoreFree) {
        info.m_moreFreeTime = GameTime::GetServerTime(false);
    } else if (msg.m_type == kOneFree) {
        info.m_singleFreeTime = GameTime::GetServerTime(false);
    }
    SetGachaCount(msg.m_cfgId, msg.m_count);
    Sig().Gacha.GachaSuccess.Raise(msg);
    if (NetLoopActivity::IsLoopGacha(msg.m_cfgId)) {
        // Awards are counted here, not replies: one reply with ten awards adds 10.
        NetLoopActivity::sharedInstance().AddGachaCount(msg.m_cfgId, msg.m_awardList.Count());
        Sig().LoopActivity.GachaResult.Raise();
    }
    // Last, so that the checks see the free times and both counts already changed.
    RedPointSystem::sharedInstance().TriggerAll();
}

} // namespace TansyGame
