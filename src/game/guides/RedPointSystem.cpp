/*
 * Keeps a tree of nodes that decide which red-point badge a button shows. A badge with a table id
 * gets its node from RegisterRedPoint, either when it is created or when code binds it, and the
 * node picks up the checkers for its condition or for the conditions beneath it. Triggers put
 * nodes on a shared queue, and OnUpdate takes a few per frame and refreshes them. A refresh runs
 * the checkers, stores the count and the kind to show, updates the badge and queues any parent
 * whose state differs, so changes climb the tree through the same queue. Init must run before any
 * registration, since it empties the maps and rebuilds the table caches.
 */
#include "game/guides/RedPointSystem.h"

#include "engine/core/Log.h"
#include "engine/core/types/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/guides/RedPointBadges.h"
#include "game/guides/RedPointChecks.h"
#include "game/guides/UnlockManager.h"
#include "game/tables/Redpoint.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

#include <algorithm>

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr int32_t kNodesACheck = 50;
constexpr int32_t kConditions = static_cast<int32_t>(CondType::Max) - static_cast<int32_t>(CondType::EquipUse);
// Upper limit for one OnUpdate call, which spreads the cost of the checkers over several frames
// after a trigger that queues many nodes.
constexpr int32_t kRefreshesAFrame = 5;
// Table Type of a badge that OnCreate leaves alone until code binds it. RegisterRedPoint also
// leaves such a row out when it links a child to its parents.
constexpr int32_t kRegisteredWhenBound = 1;
// Kinds are indexed 0 to 2, the same range that GetCondPriority returns, because a condition's
// priority doubles as the index of the object to show.
constexpr int32_t kBadgeKinds = 3;

Ref<RedPointComponent> BadgeOf(Ref<Engine::Transform> btn)
{
    // The button itself must not be null, which the callers check first. A missing child or a
    // child without the component both give null.
    const Ref<Engine::Transform> child = btn->Find(RedPointBadges::kBadgeNode);
    return child ? child->GetComponent<RedPointComponent>() : nullptr;
}

/// The badge under a button that code binds, or null after an error that names the button.
Ref<RedPointComponent> BadgeOrLog(Ref<Engine::Transform> btn)
{
    const Ref<RedPointComponent> badge = BadgeOf(btn);
    if (!badge) {
        Engine::Log::Error(UDebug::SafeFormat(RedPointSystem::kNoBadgeLine, btn->sceneObject()->name()));
    }
    return badge;
}

} // namespace

ENGINE_REGISTER(RedPointComponent)
{
    ENGINE_FIELDS(m_Id);
    // A badge may show fewer than three kinds; a missing one is never shown.
    ENGINE_OPTIONAL_FIELDS(m_RedPointObjs);
}

// The node.

int32_t RedPointEntity::cond() const
{
    // A value below 1 marks a group node, which has no condition of its own and gathers those of
    // the rows beneath it.
    return m_Config->Cond;
}

// Stores the result of a check and passes it both ways: up to the parents through the queue and
// down to the badge at once. The parents are not recomputed here, so a change takes one refresh
// per level to reach the top.
void RedPointEntity::SetCount(int32_t value)
{
    m_Count = value;
    m_IsShow = value > 0;
    RedPointSystem& system = RedPointSystem::sharedInstance();
    // Loops over a copy of the parent list. A parent is queued when its state differs from this
    // node's: if this node goes from 1 to 0 under a lit parent, the parent runs its own checkers
    // again and stays lit if another condition still holds.
    for (const Engine::Shared<RedPointEntity>& parent : List<Engine::Shared<RedPointEntity>>(m_Parents)) {
        if (parent->isShow() != m_IsShow) {
            system.TriggerRedPointCheck(parent);
        }
    }
    if (m_RedPointComponent) {
        m_RedPointComponent->SetRedPoint(m_Count);
    }
}

// Runs one check and keeps an exception from a checker inside this node, so the rest of the queue
// still gets its turn. The node has already left the queue, so it is checked again only after
// another trigger.
void RedPointEntity::Refresh()
{
    try {
        CheckRedPoint();
    } catch (const std::exception& error) {
        // The badge's id is preferred, with the table row's as the fallback for a node that has
        // lost its badge.
        const int32_t id = m_RedPointComponent ? m_RedPointComponent->ID() : m_Config->id;
        ULogFile::sharedInstance().LogError("redpoint id :{0},error:{1},stacktrace:{2}", id, error.what(),
                                            FunctionCallStack::sharedInstance().Dump(false));
    }
}

// Counts how many of the node's conditions are met and picks the kind of badge from the one with
// the highest priority. Nothing is stored until the loop ends, so a checker that throws leaves the
// earlier count and kind in place.
void RedPointEntity::CheckRedPoint()
{
    // A node can outlive its badge: unregistering detaches the badge but does not take the node
    // out of the queue, so a late refresh must end here.
    if (!m_RedPointComponent) {
        return;
    }
    const RedPointSystem& system = RedPointSystem::sharedInstance();
    // A locked menu ends the check before SetCount, so the count and the badge stay as they were.
    // A group node passes, because Init records no menu for a condition of 0.
    if (!system.CheckMenuIsUnlockByRedCond(cond())) {
        return;
    }
    int32_t lit = 0;
    int32_t show = 0;
    for (const auto& [cond, data] : condCheckers) {
        // Each condition is tested against its own menu, so a group node can light for one
        // unlocked feature while another is still locked.
        if (!system.CheckMenuIsUnlockByRedCond(cond)) {
            continue;
        }
        // Each met condition adds one, whatever number its checker returns. If EquipUpLevel
        // returns 4 and EquipUse returns 1, lit is 2 and show is max(1, 2) = 2.
        if (data.action(data.para) >= 1) {
            ++lit;
            show = std::max(show, RedPointSystem::GetCondPriority(cond));
        }
    }
    // The kind has to be set before SetCount, because SetCount makes the badge read it back
    // through showType.
    m_ShowType = show;
    SetCount(lit);
}

// The badge.

void RedPointComponent::OnCreate()
{
    // An id of 0 means the badge has no row yet and waits for RegisterRedPointById or
    // BindRedPointPara to give it one.
    if (m_Id == 0) {
        return;
    }
    m_Cfg = DBConfig::Redpoint::Get(m_Id);
    if (!m_Cfg) {
        const Ref<Engine::Transform> parent = transform()->parent();
        Engine::Log::Error(UDebug::SafeFormat(kNoRowLine, m_Id, sceneObject()->name(),
                                              parent ? parent->sceneObject()->name() : std::string()));
        return;
    }
    // Rows of this type wait for a bind, and a badge that code has already bound must not get a
    // second node.
    if (m_Cfg->Type == kRegisteredWhenBound || redPoint) {
        return;
    }
    RedPointSystem::sharedInstance().RegisterRedPoint(this);
}

// SetRedPoint ignores a badge that is not active in the scene, so a result that arrived while it
// was hidden was not drawn. Queuing a check on enable brings the badge up to date.
void RedPointComponent::OnEnabled()
{
    if (!redPoint) {
        Clear();
        return;
    }
    RedPointSystem::sharedInstance().TriggerRedPointCheck(redPoint);
}

void RedPointComponent::OnTeardown()
{
    // The system may already be gone when the scene is torn down, so it is tested first. The id is
    // kept, since false is passed for clearing it.
    if (RedPointSystem::valid()) {
        RedPointSystem::sharedInstance().UnregisterRedPoint(Ref<RedPointComponent>(this), false);
    }
}

// Covers a badge that still holds its node at destruction. Forget works from the node, so the
// cleanup does not go through Clear and the scene object as UnregisterRedPoint does.
RedPointComponent::~RedPointComponent()
{
    if (redPoint && RedPointSystem::valid()) {
        RedPointSystem::sharedInstance().Forget(redPoint);
    }
}

// Shows at most one kind of badge and turns the others off. With a count of 2 and a show type of
// 1, the object at index 1 goes on and those at 0 and 2 go off.
void RedPointComponent::SetRedPoint(int32_t count)
{
    if (!sceneObject()->activeSelf() || !sceneObject()->activeInHierarchy()) {
        return;
    }
    const int32_t showType = redPoint ? redPoint->showType() : 0;
    // Without a node there is nothing to justify a lit badge, so any count is treated as 0.
    if (!redPoint) {
        count = 0;
    }
    for (int32_t kind = 0; kind < kBadgeKinds; ++kind) {
        const Ref<Engine::SceneObject>& badge = m_RedPointObjs.at(static_cast<size_t>(kind));
        const bool on = count >= 1 && kind == showType;
        // An object is touched only when its state has to change, so repeated refreshes with the
        // same result do not toggle the scene.
        if (badge && badge->activeSelf() != on) {
            badge->SetActive(on);
        }
    }
}

void RedPointComponent::SetCheckPara(CondType cond, SValue para)
{
    // Kept on the badge, one per condition. The checkers do not read this entry; they get the para
    // held in the node's RedPointData, which BindRedPointPara sets separately.
    m_CheckParas.Set(static_cast<int32_t>(cond), std::move(para));
}

SValue RedPointComponent::GetCheckPara(CondType cond) const
{
    return m_CheckParas.GetValueOrDefault(static_cast<int32_t>(cond));
}

void RedPointComponent::Clear()
{
    m_CheckParas.Clear();
    SetRedPoint(0);
}

// The tree.

void RedPointSystem::OnInitialize()
{
    m_CondCheckers = Dictionary<int32_t, CondChecker>(kConditions);
}

// Resets the registries and reads the table into two lookups: the child rows under each parent id,
// and the menu that gates each condition. Checkers added through AddCondChecker before this call
// are dropped with the rest.
void RedPointSystem::Init()
{
    const int32_t rows = DBConfig::Redpoint::GetKeys().Count();
    m_CondCheckers.Clear();
    m_RedPoints = Dictionary<int32_t, Node>(kNodesACheck);
    m_RedPointCfgCache = Dictionary<int32_t, List<Row<DBConfig::Redpoint>>>(rows);
    m_RedPointsByCid = Dictionary<int32_t, List<Node>>(rows);
    m_RedDataChildrenCache = Dictionary<int32_t, Dictionary<int32_t, Node>>(rows);
    m_RedPointCondMenu.Clear();
    // Numbering starts over, so an index is unique only among nodes made since the latest Init.
    // Forget compares the nodes themselves for this reason.
    m_RedPointIndex = 0;
    RegisterCondChecker();
    for (const int32_t key : DBConfig::Redpoint::GetKeys()) {
        const Row<DBConfig::Redpoint> row = DBConfig::Redpoint::Get(key);
        if (row->Cond > 0) {
            // Several rows may share a condition; the first one read decides its menu.
            m_RedPointCondMenu.TryAdd(row->Cond, row->MainMenu);
        }
        // A row may hang under several parents and is filed under each. Entries of 0 or less mean
        // no parent.
        for (const int32_t upper : row->Upper) {
            if (upper > 0) {
                m_RedPointCfgCache.GetOrAdd(upper).Add(row);
            }
        }
    }
}

void RedPointSystem::RegisterCondChecker()
{
    // A condition left out here, such as the guild's energy reward, never lights.
    static constexpr std::pair<CondType, int32_t (*)(const SValue&)> kCheckers[] = {
        {CondType::EquipUse, RedPointChecks::CheckSlotEquip},
        {CondType::EquipUpLevel, RedPointChecks::CheckEquipUpLevel},
        {CondType::Compound, RedPointChecks::CheckEquipCompound},
        {CondType::RandomShopFree, RedPointChecks::CheckRandomShopFree},
        {CondType::GachaFree, RedPointChecks::CheckGachaFree},
        {CondType::GoldShopFree, RedPointChecks::CheckGoldShopFree},
        {CondType::DayWelfareFree, RedPointChecks::CheckDayWelfareFree},
        {CondType::WeekWelfareFree, RedPointChecks::CheckWeekWelfareFree},
        {CondType::MonthWelfareFree, RedPointChecks::CheckMonthWelfareFree},
        {CondType::WelfareShopBox, RedPointChecks::CheckWelfareShopBox},
        {CondType::ActivityShop, RedPointChecks::CheckActivityFree},
        {CondType::StageChallengeAward, RedPointChecks::CheckStageChallengeAward},
        {CondType::TalentUpLevel, RedPointChecks::CheckTalentUpLevel},
        {CondType::PatrolAward, RedPointChecks::CheckPatrolAward},
        {CondType::AdvQuickPatrol, RedPointChecks::CheckQuickPatrolFree},
        {CondType::PowerPatrol, RedPointChecks::CheckEnergyPatrol},
        {CondType::DayTask, RedPointChecks::CheckDayTask},
        {CondType::DayTaskBox, RedPointChecks::CheckDayTaskBox},
        {CondType::WeekTask, RedPointChecks::CheckWeekTask},
        {CondType::WeekTaskBox, RedPointChecks::CheckWeekTaskBox},
        {CondType::AchievementTask, RedPointChecks::CheckAchievement},
        {CondType::DaySign, RedPointChecks::CheckDaySign},
        {CondType::SignBox, RedPointChecks::CheckSignBox},
        {CondType::Notice, RedPointChecks::CheckNotice},
        {CondType::MailNew, RedPointChecks::CheckMail},
        {CondType::MailGet, RedPointChecks::CheckMailCanGet},
        {CondType::ChapterAwardGet, RedPointChecks::CheckChapterCanReceive},
        {CondType::ActivitySignIn, RedPointChecks::CheckActivitySign},
        {CondType::ActivityTask, RedPointChecks::CheckActivityTask},
        {CondType::ActivityTaskTotalBox, RedPointChecks::CheckActivityTaskTotalBox},
        {CondType::ActivityTaskDay, RedPointChecks::CheckActivityTaskDay},
        {CondType::GachaItemCost, RedPointChecks::CheckGachaItemCost},
        {CondType::FundTask, RedPointChecks::CheckFund},
        {CondType::FundGroup, RedPointChecks::CheckFundByGroup},
        {CondType::TV, RedPointChecks::CheckTvReward},
        {CondType::DailyChallengeBox, RedPointChecks::CheckDailyChallengeReward},
        {CondType::CollectionUpLevel, RedPointChecks::CheckCollectionUpLevel},
        {CondType::CollectionUpStar, RedPointChecks::CheckCollectionUpStar},
        {CondType::CollectionActive, RedPointChecks::CheckCollectionActive},
        {CondType::CollectionPropertyChange, RedPointChecks::CheckCollectionPropertyChange},
        {CondType::FireExpansion, RedPointChecks::CheckFireExpansion},
        {CondType::Competition1, RedPointChecks::CheckCompetition1},
        {CondType::Competition2, RedPointChecks::CheckCompetition2},
        {CondType::Competition3, RedPointChecks::CheckCompetition3},
        {CondType::MainTask, RedPointChecks::CheckMainTask},
        {CondType::Collection, RedPointChecks::CheckCollection},
        {CondType::ActivityLineGiftFree, RedPointChecks::CheckActivityLineGift},
        {CondType::NewHead, RedPointChecks::CheckNewHead},
        {CondType::HeadOrFrame, RedPointChecks::CheckHeadOrFrame},
        {CondType::GuildTask, RedPointChecks::CheckGuildTask},
        {CondType::GuildTaskTotal, RedPointChecks::CheckGuildTaskTotal},
        {CondType::MasterUp, RedPointChecks::CheckMasterUpLevel},
        {CondType::MasterSkillUp, RedPointChecks::CheckMasterSkillUpLevel},
        {CondType::PartnerUpLv, RedPointChecks::CheckPartnerUpLevel},
        {CondType::PartnerUpStar, RedPointChecks::CheckPartnerUpStar},
        {CondType::PartnerChallenge, RedPointChecks::CheckPartnerChallenge},
        {CondType::PartnerTrammalActive, RedPointChecks::CheckPartnerTrammalActive},
        {CondType::PetIntoBattle, RedPointChecks::CheckPetIntoBattle},
        {CondType::PetActive, RedPointChecks::CheckPetActive},
        {CondType::PetUpLevel, RedPointChecks::CheckPetUpLevel},
        {CondType::PetBreak, RedPointChecks::CheckPetBreak},
        {CondType::PetSkillActive, RedPointChecks::CheckOnePetSkillSlotsUnlock},
        {CondType::PetSkillUpLevel, RedPointChecks::CheckPetSkillUpLevel},
        {CondType::WarGameChallenge, RedPointChecks::CheckWarGameChallenge},
        {CondType::WarGameSweep, RedPointChecks::CheckWarGameSweepCount},
        {CondType::WarGameRankReward, RedPointChecks::CheckWarGameRankReward},
        {CondType::TowerChallenge, RedPointChecks::CheckTowerChallengeCount},
        {CondType::TowerSweep, RedPointChecks::CheckTowerSweepCount},
        {CondType::BossRushChallenge, RedPointChecks::CheckBossRushChallengeCount},
        {CondType::BossRushRankReward, RedPointChecks::CheckBossRankReward},
        {CondType::GuildRequestPower, RedPointChecks::CheckGuildRequestPower},
        {CondType::LoopActivityTask, RedPointChecks::CheckLoopActivityTask},
        {CondType::LoopActivityExchange, RedPointChecks::CheckLoopActivityExchange},
        {CondType::LoopActivityBox, RedPointChecks::CheckLoopActivityBox},
        {CondType::LoopActivityGacha, RedPointChecks::CheckAllLoopActivityGacha},
        {CondType::MasterHeadRed, RedPointChecks::CheckMasterRedPoint},
        {CondType::PartnerHeadRed, RedPointChecks::CheckPartnerHeadRed},
        {CondType::PartnerTrammalUpLevel, RedPointChecks::CheckPartnerTrammalUpLevel},
        {CondType::PetHead, RedPointChecks::CheckPetHead},
        {CondType::LoopActivityGiftFree, RedPointChecks::CheckLoopActivityGiftFree},
        {CondType::PetFactoryStart, RedPointChecks::CheckPetFactoryGacha},
        {CondType::PetFactoryGet, RedPointChecks::CheckPetFactoryCanReceive},
        {CondType::MedalTaskReward, RedPointChecks::CheckMedalTaskReward},
        {CondType::MedalUpLevel, RedPointChecks::CheckMedalCanUpLevel},
        {CondType::SystemPreviewLabel, RedPointChecks::CheckSystemPreviewLabel},
        {CondType::EquipRefine, RedPointChecks::CheckEquipRefine},
        {CondType::LeaderEvolution, RedPointChecks::CheckMasterEvolveItem},
        {CondType::CollectionTrammal, RedPointChecks::CheckCollectionTrammal},
        {CondType::ItemBagTab, RedPointChecks::CheckBagItemUseByType},
        {CondType::ArenaChallenge, RedPointChecks::CheckArenaChallenge},
        {CondType::ArenaFund, RedPointChecks::CheckArenaFund},
        {CondType::ArenaReward, RedPointChecks::CheckArenaReward},
        {CondType::ItemUse, RedPointChecks::CheckBagItemUse},
        {CondType::LeaderTrammal, RedPointChecks::CheckMasterTrammal},
        {CondType::FollowUs, RedPointChecks::CheckFollowUs},
        {CondType::SelectRewardShop, RedPointChecks::CheckSelectRewardShop},
        {CondType::LoopActivityTask1, RedPointChecks::CheckLoopActivityTask1},
        {CondType::LoopActivityGacha1, RedPointChecks::CheckAllLoopActivityGacha1},
        {CondType::LoopActivityTrial1, RedPointChecks::CheckLoopActivityTrial1},
        {CondType::LoopActivityGift1, RedPointChecks::CheckLoopActivityGiftFree1},
        {CondType::LoopActivityTask2, RedPointChecks::CheckLoopActivityTask2},
        {CondType::LoopActivityGacha2, RedPointChecks::CheckAllLoopActivityGacha2},
        {CondType::LoopActivityTrial2, RedPointChecks::CheckLoopActivityTrial2},
        {CondType::LoopActivityGift2, RedPointChecks::CheckLoopActivityGiftFree2},
        {CondType::ArenaDefender, RedPointChecks::CheckArenaDefender},
    };
    for (const auto& [cond, checker] : kCheckers) {
        m_CondCheckers.Add(static_cast<int32_t>(cond), checker);
    }
}

void RedPointSystem::AddCondChecker(CondType cond, CondChecker checker)
{
    // Nodes look up their checkers once, when they register. A checker for a new condition
    // therefore has to be added after Init and before the badges that need it register.
    m_CondCheckers.Set(static_cast<int32_t>(cond), std::move(checker));
}

// Creates the badge's node, links it to parents and children already registered, and gives it its
// checkers. On an unknown id the badge is left without a node, so callers test redPoint
// afterwards. Nothing is queued here; a check has to be triggered separately.
void RedPointSystem::RegisterRedPoint(Ref<RedPointComponent> rp)
{
    if (rp->redPoint) {
        return;
    }
    const int32_t id = rp->ID();
    const Row<DBConfig::Redpoint> row = DBConfig::Redpoint::Get(id);
    if (!row) {
        ULogFile::sharedInstance().LogError("红点id填错了，button name {0}，id {1}", rp->sceneObject()->name(), id);
        return;
    }
    // The counter is raised first, so the first node after Init has index 1.
    const Node node = Engine::MakeShared<RedPointEntity>(row, ++m_RedPointIndex);
    rp->redPoint = node;
    rp->index = node->index();
    node->RegistComponent(rp);
    // A starting value from the table; the first completed check replaces it with the priority of
    // the conditions that are met.
    node->SetShowType(row->Priority);
    m_RedPointsByCid.GetOrAdd(id).Add(node);

    for (const int32_t upper : row->Upper) {
        const Row<DBConfig::Redpoint> parentRow = DBConfig::Redpoint::Get(upper);
        // Parents that are registered when bound are not linked, so a child does not queue them
        // through SetCount. They still gather the child's condition below, so TriggerCondCheck
        // reaches them.
        if (upper == 0 || (parentRow && parentRow->Type == kRegisteredWhenBound)) {
            continue;
        }
        // One table id can have several live nodes, one per badge, and the child is linked to all
        // of them.
        if (const List<Node>* parents = m_RedPointsByCid.Find(upper)) {
            node->parents().AddRange(*parents);
        }
        // Filed even when no parent node exists yet. If child 11 registers before parent 10, it
        // waits here under 10, and registering 10 finds it and adds itself to the child's parents.
        m_RedDataChildrenCache.GetOrAdd(upper).Set(node->index(), node);
    }
    // A link forms whichever of parent and child registers first.
    if (const Dictionary<int32_t, Node>* children = m_RedDataChildrenCache.Find(id)) {
        for (const auto& [index, child] : *children) {
            child->parents().Add(node);
        }
    } else {
        m_RedDataChildrenCache.Add(id, {});
    }
    m_RedPoints.Add(node->index(), node);

    List<int32_t> conds;
    // A group node checks the conditions beneath it directly rather than adding up its children's
    // counts, so it can light even when the children's badges have never been created.
    if (node->cond() < 1) {
        GetChildCond(id, conds);
    } else {
        conds.Add(node->cond());
    }
    for (const int32_t cond : conds) {
        const CondChecker* checker = m_CondCheckers.Find(cond);
        // Gathered conditions can repeat when several rows share one, so the second is skipped and
        // counts once. A condition without a checker is left out. The parameter starts empty until
        // BindRedPointPara supplies it.
        if (checker && !node->condCheckers.ContainsKey(cond)) {
            node->condCheckers.Add(cond, RedPointData{static_cast<CondType>(cond), *checker, {}});
        }
    }
}

void RedPointSystem::RegisterRedPointById(Ref<Engine::Transform> btn, int32_t id)
{
    if (!btn) {
        return;
    }
    const Ref<RedPointComponent> badge = BadgeOrLog(btn);
    if (!badge) {
        return;
    }
    // A badge that already has an id is left as it is. To give a reused cell another id,
    // unregister it with clearId set first.
    if (badge->ID() >= 1) {
        return;
    }
    // The id must be set before registering, because RegisterRedPoint looks up the row by it.
    badge->SetID(id);
    RegisterRedPoint(badge);
    if (badge->redPoint) {
        TriggerRedPointCheck(badge->redPoint);
    }
}

// Gives a badge the parameter its checker is called with, registering it first if needed. The
// condition comes from the table row, not from the unnamed argument.
void RedPointSystem::BindRedPointPara(Ref<Engine::Transform> btn, CondType /*cond*/, SValue para, int32_t id)
{
    if (!btn) {
        return;
    }
    const Ref<RedPointComponent> badge = BadgeOrLog(btn);
    if (!badge) {
        return;
    }
    // An id of 0 means the badge keeps its own: with 0 passed and a badge id of 7, the call goes
    // on with row 7, while a badge that has no id stops here.
    if (id == badge->ID()) {
        return;
    }
    if (id > 0) {
        badge->SetID(id);
    }
    const Row<DBConfig::Redpoint> row = DBConfig::Redpoint::Get(badge->ID());
    if (!row) {
        return;
    }
    const int32_t key = row->Cond;
    if (!badge->redPoint) {
        RegisterRedPoint(badge);
    }
    // The parameter is passed on by copy here and moved only at its last use below, so this order
    // matters.
    badge->SetCheckPara(static_cast<CondType>(key), para);
    const Node node = badge->redPoint;
    if (!node) {
        return;
    }
    // A group node's key is below 1 and is never among its gathered conditions, so for such a node
    // no parameter is set and no check is queued.
    if (RedPointData* data = node->condCheckers.Find(key)) {
        data->para = std::move(para);
        TriggerRedPointCheck(node);
    }
}

void RedPointSystem::UnregisterRedPoint(Ref<Engine::Transform> btn, bool clearId)
{
    if (!btn) {
        return;
    }
    // Uses the lookup that does not log, since a button without a badge is acceptable when
    // unregistering.
    const Ref<RedPointComponent> badge = BadgeOf(btn);
    if (badge && badge->redPoint) {
        UnregisterRedPoint(badge, clearId);
    } else if (badge && clearId) {
        // A list's cell copied from one already bound carries its id without a node; cleared, the next bind
        // registers it.
        badge->SetID(0);
    }
}

// Takes the node out of the registries, detaches it from the badge and switches the badge off. The
// lookup by id comes first and the id is cleared last, because the id is the key to the node's
// list.
void RedPointSystem::UnregisterRedPoint(Ref<RedPointComponent> rp, bool isClearId)
{
    const Node node = rp->redPoint;
    if (List<Node>* nodes = m_RedPointsByCid.Find(rp->ID()); nodes && node) {
        nodes->Remove(node);
    }
    if (const Node* registered = m_RedPoints.Find(rp->index)) {
        // Held by value, since the pointer refers to an entry that the next line removes, while
        // the node is still needed for its parents' ids.
        const Node removed = *registered;
        m_RedPoints.Remove(rp->index);
        removed->RegistComponent(nullptr);
        rp->redPoint = nullptr;
        rp->Clear();
        for (const int32_t upper : removed->Config()->Upper) {
            if (Dictionary<int32_t, Node>* children = upper != 0 ? m_RedDataChildrenCache.Find(upper) : nullptr) {
                children->Remove(rp->index);
            }
        }
    }
    if (isClearId) {
        rp->SetID(0);
    }
}

// Removes a node whose badge is being destroyed, without needing the badge. It can be called for a
// node that is no longer registered.
void RedPointSystem::Forget(const Node& node)
{
    node->RegistComponent(nullptr);
    if (List<Node>* nodes = m_RedPointsByCid.Find(node->Config()->id)) {
        nodes->Remove(node);
    }
    const Node* registered = m_RedPoints.Find(node->index());
    // After Init the same index may belong to a newer node, so the entry is removed only if it
    // holds this very node. The child links below are compared in the same way.
    if (!registered || *registered != node) {
        return;
    }
    m_RedPoints.Remove(node->index());
    for (const int32_t upper : node->Config()->Upper) {
        Dictionary<int32_t, Node>* children = upper != 0 ? m_RedDataChildrenCache.Find(upper) : nullptr;
        if (const Node* child = children ? children->Find(node->index()) : nullptr; child && *child == node) {
            children->Remove(node->index());
        }
    }
}

// Queues each node the condition affects: those that have it as their own, and group nodes that
// gathered it. Groups are thus rechecked directly, without waiting for a child to change.
void RedPointSystem::TriggerCondCheck(CondType cond)
{
    const int32_t value = static_cast<int32_t>(cond);
    for (const auto& [index, node] : m_RedPoints) {
        if (node->cond() >= 1 ? node->cond() == value : node->condCheckers.ContainsKey(value)) {
            EnqueueRedPoint(node);
        }
    }
}

// Skips a node that is already waiting, so several children changing together queue their parent
// once. The search walks the whole queue, whereas TriggerCondCheck and TriggerAll append without
// it.
void RedPointSystem::TriggerRedPointCheck(const Node& red)
{
    const bool queued =
        std::any_of(m_Queue.begin(), m_Queue.end(), [&](const Node& node) { return node->index() == red->index(); });
    if (!queued) {
        EnqueueRedPoint(red);
    }
}

void RedPointSystem::TriggerAll()
{
    for (const auto& [index, node] : m_RedPoints) {
        EnqueueRedPoint(node);
    }
}

void RedPointSystem::EnqueueRedPoint(const Node& red)
{
    m_Queue.push_back(red);
}

void RedPointSystem::OnUpdate()
{
    for (int32_t i = 0; i < std::min(queueLength(), kRefreshesAFrame); ++i) {
        const Node node = m_Queue.front();
        // The node leaves the queue before it is refreshed, so a trigger raised during the refresh
        // can queue it again. The local copy keeps it alive meanwhile.
        m_Queue.pop_front();
        node->Refresh();
    }
}

// The sums count entries inside the nested containers, not their keys, so the empty child map that
// RegisterRedPoint adds for an id contributes nothing.
RedPointSystem::Sizes RedPointSystem::sizes() const
{
    Sizes sizes{.nodes = m_RedPoints.Count(), .queued = queueLength()};
    for (const auto& [id, nodes] : m_RedPointsByCid) {
        sizes.byId += nodes.Count();
    }
    for (const auto& [id, children] : m_RedDataChildrenCache) {
        sizes.childLinks += children.Count();
    }
    for (const auto& [index, node] : m_RedPoints) {
        sizes.parentLinks += node->parents().Count();
    }
    return sizes;
}

// Collects conditions from table rows, not live nodes, descending through rows that have none. If
// 10 has children 11 with condition 3 and 12 with none, and 12 has child 13 with condition 5, the
// result is 3 and 5. Rows without a condition must not form a loop, or the recursion would not
// end.
void RedPointSystem::GetChildCond(int32_t cid, List<int32_t>& conds) const
{
    const List<Row<DBConfig::Redpoint>>* rows = m_RedPointCfgCache.Find(cid);
    if (!rows) {
        return;
    }
    for (const Row<DBConfig::Redpoint> row : *rows) {
        if (row->Cond < 1) {
            GetChildCond(row->id, conds);
        } else {
            conds.Add(row->Cond);
        }
    }
}

const Dictionary<int32_t, RedPointSystem::Node>* RedPointSystem::GetChildren(int32_t parentId) const
{
    // Null means no entry for that id, while a registered node without children has an empty one.
    // The pointer refers to the live cache, so it should not be kept across registrations.
    return m_RedDataChildrenCache.Find(parentId);
}

// The result both ranks conditions and selects the badge object, so a new value must stay below
// kBadgeKinds or no object would match it.
int32_t RedPointSystem::GetCondPriority(int32_t cond)
{
    switch (static_cast<CondType>(cond)) {
    case CondType::EquipUpLevel:
        return 1;
    case CondType::EquipUse:
        return 2;
    default:
        return 0;
    }
}

bool RedPointSystem::CheckMenuIsUnlockByRedCond(int32_t cond) const
{
    const int32_t menu = m_RedPointCondMenu.GetValueOrDefault(cond);
    // A menu of 0 stands for no gate, which also covers conditions that have no entry in the map.
    return menu == 0 || UnlockManager::sharedInstance().MenuIsUnlock(menu);
}

} // namespace TansyGame
