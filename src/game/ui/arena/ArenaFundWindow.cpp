/*
 * Fills the arena fund window from the config tables: the pictures, the description and the reward
 * rungs of one fund group. Opening takes the group from the current season; the refresh signal and
 * the optional group tabs lead to the same ShowGroup, which sets the pictures and then has
 * ShowTiers fill the rows. The group on show is kept in m_FundGroup, so a refresh redraws what the
 * player is looking at. Pictures are found by object name, so the names built here must match
 * those in the layout.
 */
#include "game/ui/arena/ArenaFundWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/social/NetArena.h"
#include "game/features/tasks/TaskCondChecker.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Arena.h"
#include "game/tables/Cond.h"
#include "game/tables/social/ArenaFund.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/rewards/RewardItems.h"

namespace TansyGame {

namespace {

/// The two cells before the rungs are the list's headers.
constexpr int32_t kHeaderCells = 2;

/// The first rung whose condition is still open, by the player's own progress; 0 when every one is met. The walk
/// stops at a rung whose condition has no row.
int32_t MarkerOf(const DBConfig::ArenaFund::Rungs& rungs)
{
    for (int32_t i = 0; i < rungs.Count(); ++i) {
        const Row<DBConfig::Cond> cond = DBConfig::Cond::Get(rungs[i].Cond);
        if (!cond) {
            return 0;
        }
        // Progress equal to the count closes a rung: for a count of 5, progress 4 stops the walk
        // here and 5 moves on to the next rung.
        if (TaskCondChecker::GetTaskProgress(rungs[i].Cond) < cond->Count) {
            return i;
        }
    }
    return 0;
}

// Searches depth first, the root included. A matching name without an Image yields null and its
// own children are not searched, but the walk goes on with its siblings. A null root gives null,
// so a failed search can be passed on.
Ref<Image> FindImage(Ref<Transform> root, std::string_view name)
{
    if (!root) {
        return nullptr;
    }
    if (root->sceneObject()->name() == name) {
        return root->GetComponent<Image>();
    }
    for (int32_t i = 0; i < root->childCount(); ++i) {
        if (const Ref<Image> found = FindImage(root->child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

ENGINE_REGISTER(ArenaFundWindow)
{
    ENGINE_FIELDS(m_FundList, m_TopBanner, m_FundDesc);
    ENGINE_OPTIONAL_FIELDS(m_GroupToggles);
    type.Method("SetFundGroup", &ArenaFundWindow::SetFundGroup);
}

void ArenaFundWindow::OnBeforeOpen()
{
    WhileOpen(Sig().Activity.RefreshFund.Subscribe(this, &ArenaFundWindow::RefreshFund));
    // Without a season row the group stays as it was, which is 1 in a new window.
    if (const Row<DBConfig::Arena> season = DBConfig::Arena::Get(NetArena::sharedInstance().currentSeason())) {
        m_FundGroup = season->SeasonFund;
    }
    ShowGroup(m_FundGroup);
}

void ArenaFundWindow::RefreshFund()
{
    ShowGroup(m_FundGroup);
}

Ref<Image> ArenaFundWindow::PlaceImage(std::string_view name) const
{
    return FindImage(transform(), name);
}

void ArenaFundWindow::ShowGroup(int32_t group)
{
    if (const auto* funds = DBConfig::ArenaFund::GetFundByGroups().Find(group)) {
        int32_t desc = 0;
        std::string_view banner;
        // The first fund with a description supplies the shared text, and the first with a banner
        // the shared banner; the pictures go by each fund's own slot.
        for (const auto& [id, fund] : *funds) {
            if (desc == 0 && fund->Dec > 0) {
                desc = fund->Dec;
            }
            if (banner.empty() && !fund->ShowBg.empty()) {
                banner = fund->ShowBg;
            }
            CommonUtils::SetSpriteByConfigPath(FindImage(m_FundList->transform(), fmt::format("bg{}", fund->Solt)),
                                               fund->Bg);
            const Ref<Image> place = PlaceImage(fmt::format("Fund{}", fund->Solt));
            CommonUtils::SetSpriteByConfigPath(place, fund->DiamondBg);
            // The same icon name is looked up for each track, so the search starts at the track's
            // own place; from the window's root it would stop at the first match.
            CommonUtils::SetSpriteByConfigPath(place ? FindImage(place->transform(), "DiamondIcon") : nullptr,
                                               fund->Diamond);
        }
        m_FundDesc->SetText(desc != 0 ? DBConfig::Language::GetString(desc) : std::string());
        CommonUtils::SetSpriteByConfigPath(m_TopBanner, banner);
    }
    ShowTiers(group);
}

void ArenaFundWindow::ShowTiers(int32_t group)
{
    const auto* found = DBConfig::ArenaFund::GetFundList().Find(group);
    if (!found) {
        return;
    }
    const DBConfig::ArenaFund::Rungs rungs = *found;
    const int32_t count = rungs.Count();
    // Cells count the headers, rungs do not. With 5 rungs and index 3 the first open one, the list
    // has 7 cells, the marker is on cell 5 and cell 6 is the last row.
    const int32_t marker = MarkerOf(rungs) + kHeaderCells;
    m_FundList->SetListData(count + kHeaderCells, [rungs, count, marker](int32_t i, Ref<Transform> cell) {
        if (i < kHeaderCells) {
            return;
        }
        if (const Ref<ArenaFundItem> row = cell->GetComponent<ArenaFundItem>()) {
            row->SetData(rungs[i - kHeaderCells], i == marker, i == count + kHeaderCells - 1);
        }
    });
}

void ArenaFundWindow::SetFundGroup()
{
    if (!m_GroupToggles) {
        return;
    }
    const List<int32_t> groups = DBConfig::ArenaFund::GetFundGroups();
    m_GroupToggles->SetListData(groups.Count(), [this, groups](int32_t i, Ref<Transform> cell) {
        const int32_t group = groups[i];
        std::string name;
        if (const auto* funds = DBConfig::ArenaFund::GetFundByGroups().Find(group); funds && funds->Count() > 0) {
            name = DBConfig::Language::GetString((*funds->begin()).second->Name);
        }
        UIExtension::OnValueChangeSet(cell->GetComponent<Toggle>(),
                                      {this,
                                       [this, group](bool on) {
                                           // Switching a tab off also calls this, and a group
                                           // without rungs is passed over, so m_FundGroup moves
                                           // only to a group that has rows.
                                           if (on && DBConfig::ArenaFund::GetFundList().Find(group)) {
                                               m_FundGroup = group;
                                               ShowGroup(group);
                                           }
                                       }},
                                      name);
        RedPointSystem::sharedInstance().BindRedPointPara(cell, CondType::FundGroup, SValue::Ctor(group));
    });
    m_GroupToggles->SelectIndex(m_selectedIndex);
}

} // namespace TansyGame
