/*
 * Holds the client's copy of the rotating activity and changes it as replies arrive. Info messages
 * store what the server sends; result messages edit the stored records on success, and on a
 * refusal show a tip or log it. Queries join this state with the table rows, and some have
 * defaults, such as loop 1 or box level 1, for when the server has sent nothing. A handler that
 * raises a LoopActivity signal does so after its edits, so listeners can read the new state
 * through the queries.
 */
#include "game/features/activities/NetLoopActivity.h"

#include "engine/core/Arithmetic.h"
#include "game/features/tasks/TaskCondChecker.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/LoopActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/LoopActivity.h"
#include "game/tables/LoopActivityBox.h"
#include "game/tables/LoopActivityExchange.h"
#include "game/tables/LoopActivityGacha.h"
#include "game/tables/LoopActivityGachatotal.h"
#include "game/tables/LoopActivityShow.h"
#include "game/tables/LoopActivityTask.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using namespace OrvenKit;
using Engine::Shared;

namespace {

// A box opening with this result has succeeded too; in the other result replies anything but 0 is
// a refusal.
constexpr int8_t kBigReward = 1;

/// A refusal shows its tip, or else writes its words in the error log; a result that names none does neither.
void ShowOrLogRefusal(const ResultTip* refusal)
{
    if (refusal == nullptr) {
        return;
    }
    if (refusal->tip != 0) {
        CommonUtils::ShowTips(refusal->tip, false);
    } else {
        ULogFile::sharedInstance().LogError(refusal->logged);
    }
}

// Finds the record of cfgId, or makes one that starts at count. A record already there keeps its
// own count, so a caller can set or add to the result without asking whether it is new.
template <class Record>
Record& RecordOf(Dictionary<int32_t, Shared<Record>>& records, int32_t cfgId, int32_t count)
{
    Shared<Record>& record = records.GetOrAdd(cfgId);
    if (!record) {
        record = Engine::MakeShared<Record>();
        record->m_cfgId = cfgId;
        record->m_count = count;
    }
    return *record;
}

} // namespace

// A box's level rewards.

int32_t ActivityBoxRewardData::itemId() const
{
    // LevelItem holds one pair for each reward, the item first and its number second: a pair of
    // 501 and 20 is twenty of item 501. The object needs a row, and an index within LevelItem.
    return m_cfg->LevelItem[m_index][0];
}

int32_t ActivityBoxRewardData::itemNum() const
{
    return m_cfg->LevelItem[m_index][1];
}

bool ActivityBoxRewardData::isUnlock() const
{
    NetLoopActivity& activity = NetLoopActivity::sharedInstance();
    const Shared<Msg::G2U_LoopActivityInfo>& info = activity.activityLoopInfo();
    // With the box at level 3 in loop 2, rows up to level 3 of loops 1 and 2 are unlocked, but no
    // row of level 4 or of loop 3. Before the activity info arrives nothing is.
    return info && activity.loopActivityBoxInfo().m_level >= m_cfg->Level && info->m_loop >= m_cfg->LoopId;
}

// The manager.

void NetLoopActivity::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    m_Reg.Bind(this, &NetLoopActivity::OnLoopActivityInfo, &NetLoopActivity::OnLoopActivityTaskInfo,
               &NetLoopActivity::OnLoopActivityTaskInfoChange, &NetLoopActivity::OnLoopActivityTaskGetResult,
               &NetLoopActivity::OnLoopActivityExchangeInfo, &NetLoopActivity::OnLoopActivityExchangeResult,
               &NetLoopActivity::OnLoopActivityBoxInfo, &NetLoopActivity::OnLoopActivityBoxOpenResult,
               &NetLoopActivity::OnLoopActivityBoxRewardResult, &NetLoopActivity::OnLoopActivityGachaInfo,
               &NetLoopActivity::OnLoopActivityGachaTotalRewardResult);
}

void NetLoopActivity::OnUninitialize()
{
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetLoopActivity::Init()
{
    m_LoopActivityInfo = nullptr;
    m_LoopActivityBoxInfo = nullptr;
    m_LoopTaskInfos.Clear();
    m_LoopActivityExchangeInfos.Clear();
    m_LoopActivityExchangeItems.Clear();
    // The records for each gacha go although the snapshot message stays, so GetTotalInfo makes
    // fresh ones until the next snapshot.
    m_LoopGachaInfo.Clear();
}

// Requests.

void NetLoopActivity::ReqLoopActivityInfo()
{
    Send<Msg::U2G_LoopActivityInfo>({});
    ULogFile::sharedInstance().Log("ReqLoopActivityInfo ");
}

void NetLoopActivity::ReqLoopActivityTaskGet(int32_t cfgId)
{
    Send<Msg::U2G_LoopActivityTaskGet>({.cfgId = cfgId});
    ULogFile::sharedInstance().Log("ReqLoopActivityTaskGet :cfgId = {0}", cfgId);
}

void NetLoopActivity::ReqLoopActivityExchange(int32_t cfgId)
{
    Send<Msg::U2G_LoopActivityExchange>({.cfgId = cfgId});
    ULogFile::sharedInstance().Log("ReqLoopActivityExchange :cfgId = {0}", cfgId);
}

void NetLoopActivity::ReqLoopActivityBoxReward(int32_t cid, int32_t index)
{
    Send<Msg::U2G_LoopActivityBoxReward>({.cfgId = cid, .index = index});
    ULogFile::sharedInstance().Log("ReqLoopActivityBoxReward :cid = {0},index = {1}", cid, index);
}

void NetLoopActivity::ReqLoopActivityGachaTotalReward(int32_t cfgId)
{
    Send<Msg::U2G_LoopActivityGachaTotalReward>({.cfgId = cfgId});
    ULogFile::sharedInstance().Log("ReqLoopActivityGachaTotalReward :cfg id = {0}", cfgId);
}

void NetLoopActivity::ReqLoopActivityBoxOpen(int32_t cid, int32_t pos)
{
    Send<Msg::U2G_LoopActivityBoxOpen>({.cfgId = cid, .pos = pos});
    ULogFile::sharedInstance().Log("ReqLoopActivityBoxOpen :pos = {0},cid = {1}", pos, cid);
}

// Queries.

int32_t NetLoopActivity::CurrentLoop() const
{
    // Loop 1 stands in so that pages can be listed before the server answers. GetLoopActivityBox
    // does not use this fallback and returns an empty row instead.
    return m_LoopActivityInfo ? m_LoopActivityInfo->m_loop : 1;
}

Msg::G2U_LoopActivityBoxInfo& NetLoopActivity::loopActivityBoxInfo()
{
    // Made on first use, so this method and GetLoopActivityBox cannot be const.
    // OnLoopActivityBoxInfo puts another object in its place, so do not hold the reference across
    // replies.
    if (!m_LoopActivityBoxInfo) {
        m_LoopActivityBoxInfo = Engine::MakeShared<Msg::G2U_LoopActivityBoxInfo>();
        m_LoopActivityBoxInfo->m_level = 1;
    }
    return *m_LoopActivityBoxInfo;
}

int32_t NetLoopActivity::GetLoopActivityTime() const
{
    if (!m_LoopActivityInfo) {
        return 0;
    }
    // An end of 1000 gives 60 at time 940; at 1030 the difference is -30 and 0 is returned.
    return std::max(m_LoopActivityInfo->m_endTime - GameTime::GetServerTime(false), 0);
}

bool NetLoopActivity::CheckActivityIsOpen() const
{
    // The end second itself is already closed, which agrees with GetLoopActivityTime reading 0
    // there.
    return m_LoopActivityInfo && GameTime::GetServerTime(false) < m_LoopActivityInfo->m_endTime;
}

List<Row<DBConfig::LoopActivityShow>> NetLoopActivity::GetLoopActivityInfo(int32_t windowType) const
{
    List<Row<DBConfig::LoopActivityShow>> pages;
    const int32_t loop = CurrentLoop();
    const Row<DBConfig::LoopActivity> activity = DBConfig::LoopActivity::Get(loop);
    if (!activity) {
        return pages;
    }
    for (const Row<DBConfig::LoopActivityShow>& page : DBConfig::LoopActivityShow::All()) {
        // A page must match the window and the loop, and its type must also be listed in the
        // loop's own row. That row can so switch off a page that the show table still holds.
        if (page->TemplateType != windowType || page->LoopId != loop) {
            continue;
        }
        for (const int32_t type : activity->Type) {
            if (type == page->Type) {
                pages.Add(page);
            }
        }
    }
    // The order matters beyond display: GetLoopActivityShowId takes the first page of a type from
    // this list.
    pages.Sort([](const Row<DBConfig::LoopActivityShow>& a, const Row<DBConfig::LoopActivityShow>& b) {
        return a->Sort < b->Sort;
    });
    return pages;
}

// Null means that the server has not reported the task, which is not the same as a count of 0.
// Callers then measure the task themselves.
const Msg::LoopActivityTaskInfo* NetLoopActivity::GetLoopTaskInfo(int32_t cid) const
{
    const Shared<Msg::LoopActivityTaskInfo>* task = m_LoopTaskInfos.Find(cid);
    return task != nullptr ? task->get() : nullptr;
}

int32_t NetLoopActivity::GetLoopTaskProgress(int32_t cid) const
{
    // A reported count wins whatever TaskCondChecker would measure, so a claimed task stays
    // claimed. An id with neither a record nor a row reads 0.
    if (const Msg::LoopActivityTaskInfo* task = GetLoopTaskInfo(cid)) {
        return task->m_count;
    }
    const Row<DBConfig::LoopActivityTask> row = DBConfig::LoopActivityTask::Get(cid);
    return row ? TaskCondChecker::GetTaskProgress(row->CondId) : 0;
}

int32_t NetLoopActivity::GetLoopActivityExchangeCount(int32_t cid) const
{
    const Shared<Msg::LoopActivityExchangeInfo>* record = m_LoopActivityExchangeInfos.Find(cid);
    return record != nullptr ? (*record)->m_count : 0;
}

// Here cid is an item's id, since the exchange handler files each cost under its item; in
// GetLoopActivityExchangeCount it is the exchange's id.
int32_t NetLoopActivity::GetLoopActivityExchangeItemCount(int32_t cid) const
{
    const Shared<Msg::LoopActivityExchangeItem>* record = m_LoopActivityExchangeItems.Find(cid);
    return record != nullptr ? (*record)->m_count : 0;
}

Row<DBConfig::LoopActivityBox> NetLoopActivity::GetLoopActivityBox(int32_t showId)
{
    if (!m_LoopActivityInfo) {
        return {};
    }
    const int32_t level = loopActivityBoxInfo().m_level;
    Row<DBConfig::LoopActivityBox> highest;
    for (const Row<DBConfig::LoopActivityBox>& box : DBConfig::LoopActivityBox::All()) {
        if (box->ShowId != showId || box->LoopId != m_LoopActivityInfo->m_loop) {
            continue;
        }
        // With rows of levels 1, 2 and 3, a box at level 2 gets the second row at once, while one
        // at level 5 runs through them all and gets the third. If no row fits the page and loop,
        // the result is empty.
        if (box->Level == level) {
            return box;
        }
        if (!highest || box->Level > highest->Level) {
            highest = box;
        }
    }
    return highest;
}

// Rows of every loop are searched, not just those of the running one.
bool NetLoopActivity::IsLoopGacha(int32_t gachaId)
{
    for (const Row<DBConfig::LoopActivityGacha>& row : DBConfig::LoopActivityGacha::All()) {
        for (const int32_t id : row->GachaId) {
            if (id == gachaId) {
                return true;
            }
        }
    }
    return false;
}

// Adds a record when there is none, even for a caller that only reads. Its m_reward is a mask with
// one bit for each claimed milestone.
Msg::LoopActivityGacha& NetLoopActivity::GetTotalInfo(int32_t gachaId)
{
    Shared<Msg::LoopActivityGacha>& record = m_LoopGachaInfo.GetOrAdd(gachaId);
    if (!record) {
        record = Engine::MakeShared<Msg::LoopActivityGacha>();
        record->m_gachaId = gachaId;
    }
    return *record;
}

// Keeps the total current between snapshots, as a draw's reply goes to NetGacha. The next snapshot
// replaces the sum with the server's own.
void NetLoopActivity::AddGachaCount(int32_t gachaId, int32_t count)
{
    GetTotalInfo(gachaId).m_count += count;
}

// Replies.

void NetLoopActivity::OnLoopActivityInfo(const Shared<Msg::G2U_LoopActivityInfo>& msg)
{
    m_LoopActivityInfo = msg;
    Sig().LoopActivity.OpenActivity.Raise();
}

void NetLoopActivity::OnLoopActivityTaskInfo(const Msg::G2U_LoopActivityTaskInfo& msg)
{
    // Merged rather than replaced: a task missing from the list keeps its record, unlike a gacha
    // in OnLoopActivityGachaInfo.
    for (const Shared<Msg::LoopActivityTaskInfo>& task : msg.m_list) {
        m_LoopTaskInfos.Set(task->m_cfgId, task);
    }
}

void NetLoopActivity::OnLoopActivityTaskInfoChange(const Msg::G2U_LoopActivityTaskInfoChange& msg)
{
    if (msg.m_value) {
        // A task not reported before gets its record here.
        RecordOf(m_LoopTaskInfos, msg.m_value->m_cfgId, 0).m_count = msg.m_value->m_count;
    }
}

void NetLoopActivity::OnLoopActivityTaskGetResult(const Msg::G2U_LoopActivityTaskGetResult& msg)
{
    if (msg.m_result == 0) {
        // The reply brings no progress, so the claim is marked here. A task measured only locally
        // gets a record now; without it the task would be measured again and look claimable.
        RecordOf(m_LoopTaskInfos, msg.m_cfgId, 0).m_count = -1;
        Sig().LoopActivity.TaskGetAward.Raise();
        return;
    }
    ShowOrLogRefusal(Msg::LoopTaskRefusal::Find(msg.m_result));
}

void NetLoopActivity::OnLoopActivityExchangeInfo(const Msg::G2U_LoopActivityExchangeInfo& msg)
{
    // Items are taken only along with at least one exchange. Both lists are merged into what is
    // stored.
    if (msg.m_info.Count() == 0) {
        return;
    }
    for (const Shared<Msg::LoopActivityExchangeInfo>& info : msg.m_info) {
        m_LoopActivityExchangeInfos.Set(info->m_cfgId, info);
    }
    for (const Shared<Msg::LoopActivityExchangeItem>& item : msg.m_item) {
        m_LoopActivityExchangeItems.Set(item->m_cfgId, item);
    }
}

void NetLoopActivity::OnLoopActivityExchangeResult(const Msg::G2U_LoopActivityExchangeResult& msg)
{
    if (msg.m_result != 0) {
        ShowOrLogRefusal(Msg::LoopExchangeRefusal::Find(msg.m_result));
        return;
    }
    // The reply names only the exchange, so its effects are worked out from the table. Costs of 5
    // of item 101 and 1 of item 102 raise those items' totals by 5 and 1, and
    // CheckLoopActivityOneExchange holds the totals against later Unlock pairs.
    ++RecordOf(m_LoopActivityExchangeInfos, msg.m_cfgId, 0).m_count;
    if (const Row<DBConfig::LoopActivityExchange> exchange = DBConfig::LoopActivityExchange::Get(msg.m_cfgId)) {
        for (const TArrayView<int32_t> cost : exchange->CostItem) {
            // A shorter entry has no amount to read and is passed over.
            if (cost.Length() >= 2) {
                RecordOf(m_LoopActivityExchangeItems, cost[0], 0).m_count += cost[1];
            }
        }
    } else {
        ULogFile::sharedInstance().LogError("G2U_LoopActivityExchangeResult: no exchange {0}", msg.m_cfgId);
    }
    Sig().LoopActivity.Exchange.Raise();
}

void NetLoopActivity::OnLoopActivityBoxInfo(const Shared<Msg::G2U_LoopActivityBoxInfo>& msg)
{
    // The whole box is replaced, with any openings added since the last message.
    m_LoopActivityBoxInfo = msg;
}

void NetLoopActivity::OnLoopActivityBoxOpenResult(const Msg::G2U_LoopActivityBoxOpenResult& msg)
{
    if (msg.m_result == 0 || msg.m_result == kBigReward) {
        Msg::G2U_LoopActivityBoxInfo& info = loopActivityBoxInfo();
        auto opened = Engine::MakeShared<Msg::LoopActivityBox>();
        opened->m_pos = msg.m_pos;
        opened->m_index = msg.m_index;
        info.m_box.Add(opened);
        if (msg.m_result == kBigReward) {
            // Only ever raised here; claiming the reward lowers it.
            info.m_bigReward = true;
        }
    } else {
        ShowOrLogRefusal(Msg::LanternRefusal::Find(msg.m_result));
    }
    // Raised after a refusal as well, so it does not prove that a box was opened. The other result
    // handlers return before their signal.
    Sig().LoopActivity.OpenBox.Raise();
}

void NetLoopActivity::OnLoopActivityBoxRewardResult(const Msg::G2U_LoopActivityBoxRewardResult& msg)
{
    if (msg.m_result != 0) {
        ShowOrLogRefusal(Msg::LanternRewardRefusal::Find(msg.m_result));
        return;
    }
    Msg::G2U_LoopActivityBoxInfo& info = loopActivityBoxInfo();
    // The next level is looked up in the running loop, so without the activity info the level
    // stays as it is. The box is emptied either way.
    if (!m_LoopActivityInfo) {
        ULogFile::sharedInstance().LogError("G2U_LoopActivityBoxRewardResult before G2U_LoopActivityInfo");
    } else {
        for (const Row<DBConfig::LoopActivityBox>& box : DBConfig::LoopActivityBox::All()) {
            // The level rises only if the loop has a row for the next one: at level 5 with no row
            // of level 6 it stays 5, and the box starts again.
            if (box->LoopId == m_LoopActivityInfo->m_loop && box->Level == info.m_level + 1) {
                info.m_level = static_cast<int8_t>(info.m_level + 1);
                // Needed because the test uses the level just raised. Without it, rows of levels
                // 1, 2 and 3 in order would take a box from level 1 straight to 3.
                break;
            }
        }
    }
    info.m_box.Clear();
    info.m_bigReward = false;
    Sig().LoopActivity.OpenBox.Raise();
}

void NetLoopActivity::OnLoopActivityGachaInfo(const Shared<Msg::G2U_LoopActivityGachaInfo>& msg)
{
    m_LoopActivityGachaInfo = msg;
    // Cleared first, so a gacha the server no longer lists loses its count and claimed rewards.
    m_LoopGachaInfo.Clear();
    for (const Shared<Msg::LoopActivityGacha>& gacha : msg->m_list) {
        m_LoopGachaInfo.Set(gacha->m_gachaId, gacha);
    }
}

void NetLoopActivity::OnLoopActivityGachaTotalRewardResult(const Msg::G2U_LoopActivityGachaTotalRewardResult& msg)
{
    if (msg.m_result != 0) {
        ShowOrLogRefusal(Msg::DrawMilestoneRefusal::Find(msg.m_result));
        return;
    }
    const Row<DBConfig::LoopActivityGachatotal> total = DBConfig::LoopActivityGachatotal::Get(msg.m_cfgId);
    if (!total) {
        return;
    }
    // Gives loopActivityGachaInfo() a message to return even if a claim is confirmed before any
    // snapshot.
    if (!m_LoopActivityGachaInfo) {
        m_LoopActivityGachaInfo = Engine::MakeShared<Msg::G2U_LoopActivityGachaInfo>();
    }
    // A milestone's flag is its index less one, counted round the 32 bits of the mask.
    Msg::LoopActivityGacha& record = GetTotalInfo(total->GachaId);
    // Index 3 sets the bit worth 4, so a mask of 1 becomes 5, with milestones 1 and 3 claimed. The
    // shift is done unsigned so that index 32 can reach the top bit.
    // CheckLoopActivityGachaOneTotal reads the same bit.
    record.m_reward =
        static_cast<int32_t>(static_cast<uint32_t>(record.m_reward) | Engine::ShiftLeft(1U, total->Index - 1));
    Sig().LoopActivity.GachaResult.Raise();
}

} // namespace TansyGame
