/*
 * Sends the player's collection requests and keeps the client's record of owned collections,
 * condition counts and bonds in step with the answers. A request changes no state by itself; the
 * handlers at the end do that, then raise signals and red point checks so that the interface
 * follows. Condition counts live in two maps: GetCollectionCondValueChanged updates the new
 * counts, and RefreshCondHistory later copies them into the history. The difference between the
 * two is the growth still to be shown.
 */
#include "game/features/growth/NetCollection.h"

#include "game/features/growth/CollectionTrammalData.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetItem.h"
#include "game/features/tasks/TaskCondChecker.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/CollectionMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/CollectionSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/CollectionEffect.h"
#include "game/tables/CollectionLv.h"
#include "game/tables/CollectionStar.h"
#include "game/tables/growth/Collection.h"
#include "game/tables/growth/CollectionTrammels.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using Engine::Shared;

namespace {

// Must agree with CollectionTrammalData::id(), which builds row ids with the same factor.
constexpr int32_t kTrammelIdsPerGroup = 100;

/// Truncates toward zero; a step of 0 gives 0.
int32_t Steps(int32_t value, int32_t step)
{
    // Guards the division below. Otherwise only whole steps count: 7 with a step of 3 gives 2.
    if (step == 0) {
        return 0;
    }
    return step == -1 ? -value : value / step;
}

} // namespace

NetCollection::NetCollection() = default;
NetCollection::~NetCollection() = default;

void NetCollection::OnInitialize()
{
    m_Net = &Networker::sharedInstance();
    // Connects the six answers to their handlers until OnUninitialize disposes of the
    // registration.
    m_Reg.Bind(this, &NetCollection::OnCollectionInfo, &NetCollection::OnCollectionActiveResult,
               &NetCollection::OnCollectionUpLevelResult, &NetCollection::OnCollectionUpStarResult,
               &NetCollection::OnCollectionCondCount, &NetCollection::OnCollectionTrammelsResult);
}

void NetCollection::OnUninitialize()
{
    m_collectionTrammals.Clear();
    m_Reg.Dispose();
    m_Net = nullptr;
}

void NetCollection::Init()
{
    // Empties the data but leaves the handlers bound. The clearing matters because
    // OnCollectionInfo adds with TryAdd, so a record left here would win over a newly received
    // one.
    m_CollectionInfos.Clear();
    m_CollectionHistoryCondValues.Clear();
    m_NewCollectionCondValues.Clear();
    m_collectionTrammals.Clear();
    m_CollectionList.Clear();
}

void NetCollection::RequestCollectionActive(int32_t cid)
{
    Send<Msg::U2G_CollectionActive>({.cfgId = cid});
    OrvenKit::ULogFile::sharedInstance().Log("激活藏品 {0}", cid);
}

void NetCollection::RequestCollectionUpLevel(int32_t cid, int32_t lv)
{
    Send<Msg::U2G_CollectionUpLevel>({.cfgId = cid, .level = lv});
    OrvenKit::ULogFile::sharedInstance().Log("升级藏品 {0}", cid);
}

void NetCollection::RequestCollectionUpStar(int32_t cid)
{
    Send<Msg::U2G_CollectionUpStar>({.cfgId = cid});
    OrvenKit::ULogFile::sharedInstance().Log("升星藏品 {0}", cid);
}

void NetCollection::RequestCollectionTrammels(int32_t cfgId)
{
    Send<Msg::U2G_CollectionTrammels>({.cfgId = cfgId});
}

// Queries.

NetCollection::Info NetCollection::GetCollectionInfo(int32_t cid) const
{
    // The record is shared, not copied, which is how the handlers change the stored level, star
    // and count through the returned value.
    const Info* info = m_CollectionInfos.Find(cid);
    return info != nullptr ? *info : nullptr;
}

int32_t NetCollection::GetCollectionCondCount(int32_t cid) const
{
    // A positive count from the server wins. For a collection that is not owned, or whose count is
    // 0, the progress is worked out locally from the condition in its row.
    if (const Info info = GetCollectionInfo(cid); info && info->m_condCount > 0) {
        return info->m_condCount;
    }
    const Row<DBConfig::Collection> row = DBConfig::Collection::Get(cid);
    if (!row) {
        return 0;
    }
    return TaskCondChecker::GetTaskProgress(row->Type, row->Value1, row->Value2);
}

bool NetCollection::CanActiveCollection(int32_t cid) const
{
    const Row<DBConfig::Collection> row = DBConfig::Collection::Get(cid);
    return !GetCollectionInfo(cid) && row && CommonUtils::CheckResEnough(row->ActivateItem, row->ActivateNum, false);
}

bool NetCollection::CanUpLvCollection(int32_t cid) const
{
    const Info info = GetCollectionInfo(cid);
    const Row<DBConfig::Collection> row = DBConfig::Collection::Get(cid);
    if (!info || !row) {
        return false;
    }
    // The cost stands in the row of the level to reach: at level 4 it is read from row 5. No such
    // row means there is nothing left to reach.
    const Row<DBConfig::CollectionLv> next = DBConfig::Collection::GetLevelCfg(row->GroupLv, info->m_level + 1);
    if (!next) {
        return false;
    }
    // The second cost is optional, and an id below 1 means there is none. Enough items alone do
    // not suffice, as the current star also caps the level.
    return CommonUtils::CheckResEnough(next->CostId1, next->CostNum1, false) &&
           (next->CostId2 < 1 || CommonUtils::CheckResEnough(next->CostId2, next->CostNum2, false)) &&
           info->m_level < GetMaxLv(cid);
}

bool NetCollection::CanUpStarCollection(int32_t cid) const
{
    const Info info = GetCollectionInfo(cid);
    const Row<DBConfig::Collection> row = DBConfig::Collection::Get(cid);
    if (!info || !row) {
        return false;
    }
    // Unlike a level, a star is paid for by the row of the star the collection has now.
    const Row<DBConfig::CollectionStar> star = DBConfig::Collection::GetStarCfg(cid, info->m_star);
    if (!star) {
        return false;
    }
    if (!CommonUtils::CheckResEnough(star->CostId1, star->CostNum1, false)) {
        // The replacement item covers what is missing.
        const int32_t have = NetItem::sharedInstance().GetItemNumByID(star->CostId1);
        // With a cost of 10 and 7 owned, 3 of the replacement are enough.
        if (!CommonUtils::CheckResEnough(star->ReplaceId, star->CostNum1 - have, false)) {
            return false;
        }
    }
    return info->m_star < row->MaxStar;
}

int32_t NetCollection::GetMaxLvByStar(int32_t cid, int32_t star)
{
    const Row<DBConfig::CollectionStar> row = DBConfig::Collection::GetStarCfg(cid, star);
    return row ? row->MaxLv : 0;
}

int32_t NetCollection::GetMaxLv(int32_t cid) const
{
    const Info info = GetCollectionInfo(cid);
    // A collection not owned yet is measured at star 1, the star it gets on activation.
    return GetMaxLvByStar(cid, info ? info->m_star : 1);
}

Shared<CollectionTrammalData> NetCollection::GetCollectionTrammalData(int32_t group)
{
    // Creates the bond on first use and keeps it, so later calls for the group share one object.
    if (const Shared<CollectionTrammalData>* bond = m_collectionTrammals.Find(group)) {
        return *bond;
    }
    // Every bond starts from its first level, so group 3 begins at row 301. A group without that
    // row gives null and stores nothing.
    const Row<DBConfig::CollectionTrammels> first = DBConfig::CollectionTrammels::Get(group * kTrammelIdsPerGroup + 1);
    if (!first) {
        return nullptr;
    }
    return m_collectionTrammals.Add(group, Engine::MakeShared<CollectionTrammalData>(*first));
}

OrvenKit::List<int32_t> NetCollection::GetCollectionTrammals() const
{
    OrvenKit::List<int32_t> rows;
    for (const auto& [group, bond] : m_collectionTrammals) {
        // Bonds that were merely looked up are in the map too, still inactive, and must not be
        // listed.
        if (bond->isActive()) {
            rows.Add(bond->id());
        }
    }
    return rows;
}

OrvenKit::Queue<int32_t> NetCollection::GetCollectionCondValueChanged()
{
    OrvenKit::Queue<int32_t> grown;
    for (const auto& [cid, info] : m_CollectionInfos) {
        const int32_t count = GetCollectionCondCount(cid);
        const int32_t* seen = m_CollectionHistoryCondValues.Find(cid);
        // A collection without history counts from 0.
        const int32_t history = seen != nullptr ? *seen : 0;
        if (count > history) {
            const Row<DBConfig::CollectionStar> star = DBConfig::Collection::GetStarCfg(cid, info->m_star);
            if (!star) {
                continue;
            }
            for (const int32_t effectId : star->StarEffect) {
                const Row<DBConfig::CollectionEffect> effect = DBConfig::CollectionEffect::Get(effectId);
                // An effect counts if it was below its last step and the growth alone fills a
                // step. With a step of 10 and a MaxStep of 3, a history of 25 stands at step 2: a
                // count of 34 adds 9 and is not reported, 35 adds 10 and is. From a history of 30
                // nothing more is reported.
                if (effect && Steps(history, effect->CondStep) < effect->MaxStep &&
                    Steps(count - history, effect->CondStep) >= 1) {
                    grown.Enqueue(cid);
                    // One growing effect is enough, and stopping here queues the collection only
                    // once.
                    break;
                }
            }
        }
        // The history is left alone, so the same growth is reported again until RefreshCondHistory
        // runs.
        m_NewCollectionCondValues.Set(cid, count);
    }
    return grown;
}

int32_t NetCollection::GetCollectionCondChangeValue(int32_t cid) const
{
    const int32_t* count = m_NewCollectionCondValues.Find(cid);
    const int32_t* history = m_CollectionHistoryCondValues.Find(cid);
    // Compares stored counts without asking for fresh ones, so GetCollectionCondValueChanged has
    // to run first. A collection missing from either map shows no change.
    return count != nullptr && history != nullptr ? *count - *history : 0;
}

void NetCollection::RefreshCondHistory()
{
    // Call this after the growth has been read: once the maps are equal,
    // GetCollectionCondChangeValue gives 0 until a count moves again.
    m_CollectionHistoryCondValues.Clear();
    for (const auto& [cid, count] : m_NewCollectionCondValues) {
        m_CollectionHistoryCondValues.Add(cid, count);
    }
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::CollectionPropertyChange);
}

// Answers.

void NetCollection::OnCollectionInfo(const Msg::G2U_CollectionInfo& msg)
{
    // An absent list is an empty one on the wire, and keeps what is owned.
    if (msg.m_list.Count() > 0) {
        m_CollectionList = msg.m_list;
        for (const Info& info : msg.m_list) {
            m_CollectionInfos.TryAdd(info->m_cfgId, info);
            // Needs the record added just above, because its server count is looked up there.
            // Count and history start equal, so progress made before this message does not appear
            // as growth.
            const int32_t count = GetCollectionCondCount(info->m_cfgId);
            m_CollectionHistoryCondValues.TryAdd(info->m_cfgId, count);
            m_NewCollectionCondValues.TryAdd(info->m_cfgId, count);
        }
    }
    // Bonds are rebuilt from every message, even when the collection list is empty. Inactive ones
    // go as well and are created again when asked for.
    m_collectionTrammals.Clear();
    for (const int32_t rowId : msg.m_trammels) {
        if (const Row<DBConfig::CollectionTrammels> row = DBConfig::CollectionTrammels::Get(rowId)) {
            auto bond = Engine::MakeShared<CollectionTrammalData>(*row);
            bond->Active();
            // If two rows share a group, the later one stands.
            m_collectionTrammals.Set(row->Group, bond);
        }
    }
}

void NetCollection::OnCollectionActiveResult(const Msg::G2U_CollectionActiveResult& msg)
{
    if (msg.m_result != 0) {
        CommonUtils::ShowRefusal(Msg::CollectionActiveRefusal::TipOf(msg.m_result), false);
        return;
    }
    // A repeated answer must not put a raised collection back to level 1 and star 1.
    if (GetCollectionInfo(msg.m_cfgId)) {
        return;
    }
    auto info = Engine::MakeShared<Msg::CollectionInfo>();
    info->m_cfgId = msg.m_cfgId;
    info->m_level = 1;
    info->m_star = 1;
    // Map and list hold the same record, so later changes to it show in both.
    m_CollectionInfos.Add(msg.m_cfgId, info);
    m_CollectionList.Add(info);
    Sig().Collection.CollectionUpStar.Raise();
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::CollectionActive);
    // A newly owned collection may be ready for its next level at once, so that red point is
    // checked as well.
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::CollectionUpLevel);
}

void NetCollection::OnCollectionUpLevelResult(const Msg::G2U_CollectionUpLevelResult& msg)
{
    if (msg.m_result != 0) {
        CommonUtils::ShowRefusal(Msg::CollectionLevelRefusal::TipOf(msg.m_result), false);
        return;
    }
    if (const Info info = GetCollectionInfo(msg.m_cfgId)) {
        // The level is taken from the answer, so it matches the server even if the local one had
        // drifted.
        info->m_level = msg.m_level;
    }
    Sig().Collection.CollectionUpLevel.Raise();
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::CollectionUpLevel);
}

void NetCollection::OnCollectionUpStarResult(const Msg::G2U_CollectionUpStarResult& msg)
{
    if (msg.m_result != 0) {
        CommonUtils::ShowRefusal(Msg::CollectionStarRefusal::TipOf(msg.m_result), false);
        return;
    }
    if (const Info info = GetCollectionInfo(msg.m_cfgId)) {
        // The star is counted up here, not read from the message: each accepted answer moves it by
        // one, from 2 to 3 for example.
        ++info->m_star;
    }
    Sig().Collection.CollectionUpStar.Raise();
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::CollectionUpStar);
}

void NetCollection::OnCollectionCondCount(const Msg::G2U_CollectionCondCount& msg)
{
    if (const Info info = GetCollectionInfo(msg.m_cfgId)) {
        // From now on GetCollectionCondCount prefers this value if it is above 0. The two count
        // maps stay as they are until the next GetCollectionCondValueChanged.
        info->m_condCount = msg.m_condCount;
    }
    RedPointSystem::sharedInstance().TriggerCondCheck(CondType::CollectionPropertyChange);
    Sig().Collection.CollectionUpLevel.Raise();
}

void NetCollection::OnCollectionTrammelsResult(const Msg::G2U_CollectionTrammelsResult& msg)
{
    if (msg.m_result == 0) {
        if (const Row<DBConfig::CollectionTrammels> row = DBConfig::CollectionTrammels::Get(msg.m_cfgId)) {
            // The lookup creates a missing bond, so activation and level-up share this path.
            // Answer 301 creates group 3 and activates it at level 1; answer 302 then moves it to
            // level 2.
            if (const Shared<CollectionTrammalData> bond = GetCollectionTrammalData(row->Group)) {
                bond->LevelUp(msg.m_cfgId);
            }
        }
        // Raised after the bond has changed, so that listeners read its new level.
        Sig().Collection.CollectionTrammalLevelUp.Raise(msg.m_cfgId);
        return;
    }
    const ResultTip* refusal = Msg::CollectionBondRefusal::Find(msg.m_result);
    if (refusal != nullptr) {
        CommonUtils::ShowTips(refusal->tip);
    }
    // Every refusal is logged, and a result without an entry is logged with an empty text and
    // shows no tip.
    OrvenKit::ULogFile::sharedInstance().LogError(kBondRefusedLine, int32_t{msg.m_result},
                                                  refusal != nullptr ? refusal->logged : std::string_view());
}

} // namespace TansyGame
