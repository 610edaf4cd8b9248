/*
 * Holds the windows that announce progress: a new feature, a new campaign stage and a new player
 * level. They form a chain, as each asks UnlockManager on closing to check for the next unlock.
 * The level-up window also gathers the rewards of the levels gained and passes them on when its
 * back button is pressed. The stage and level-up windows send their events to ADPushManager after
 * that check.
 */
#include "game/ui/lobby/UnlockWindows.h"

#include "engine/animation/Tween.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/UnlockManager.h"
#include "game/tables/Competition.h"
#include "game/tables/MainMaps.h"
#include "game/tables/MainMenu.h"
#include "game/tables/PlayerLv.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/lobby/MenuComponent.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/units/PlayerData.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/text/Format.h"

namespace TansyGame {

namespace {

constexpr int32_t kEnergy = 102;
constexpr int32_t kDiamonds = 202;
constexpr int32_t kTextLevelDesc = 1000048;
constexpr int32_t kSpCompetition = 7;

void CheckNextUnlock()
{
    if (UnlockManager::valid()) {
        UnlockManager::sharedInstance().CheckSystemUnlock();
    }
}

} // namespace

ENGINE_REGISTER(UnlockWindow)
{
    ENGINE_FIELDS(m_MenuName, m_MenuIcon, m_BtnClose, m_RootNode);
}

std::string UnlockWindow::GetMenuIcon(const Row<DBConfig::MainMenu>& row)
{
    // The competition's own icon is used only if the current competition has a row; otherwise the
    // menu row's icon serves.
    if (row->SpCond == kSpCompetition && NetCompetition::valid()) {
        const int32_t cid = NetCompetition::sharedInstance().GetCompetitionCid(row->SpValue);
        if (const Row<DBConfig::Competition> competition = DBConfig::Competition::Get(cid)) {
            return std::string(competition->Icon);
        }
    }
    return std::string(row->Icon);
}

void UnlockWindow::OnBeforeOpen()
{
    m_RootNode->sceneObject()->SetActive(true);
    const Row<DBConfig::MainMenu> row = GetArg<Row<DBConfig::MainMenu>>(0);
    m_Target = GetArg<Ref<MenuComponent>>(1);
    if (!row) {
        return;
    }
    m_MenuName->SetTextById(row->Name);
    CommonUtils::SetSpriteByConfigPath(m_MenuIcon, GetMenuIcon(row));
    if (!m_FlyIcon) {
        m_FlyIcon = m_MenuIcon->sceneObject()->CloneUnder(nullptr)->GetComponent<Image>();
    }
    m_FlyIcon->sceneObject()->SetActive(false);
    // The copy hangs directly under the window, so it remains visible when DoFlyAnima hides
    // m_RootNode. Its position is set after the change of parent, because KeepWorld::No does not
    // preserve it.
    m_FlyIcon->transform()->SetParent(transform(), KeepWorld::No);
    m_FlyIcon->transform()->SetPosition(m_MenuIcon->transform()->position());
    m_FlyIcon->SetSprite(m_MenuIcon->sprite());
    UIExtension::OnClickSet(m_BtnClose, {this, &UnlockWindow::DoFlyAnima});
}

void UnlockWindow::DoFlyAnima()
{
    SFX::PostUI("newsystem");
    m_FlyIcon->sceneObject()->SetActive(true);
    m_RootNode->sceneObject()->SetActive(false);
    const Ref<MenuComponent> target = m_Target;
    const Vector3 end = target ? target->transform()->position() : m_FlyIcon->transform()->position();
    Tween::Move(m_FlyIcon->transform(), end, 0.3F).OnComplete([this, target] {
        m_FlyIcon->sceneObject()->SetActive(false);
        if (target) {
            target->SetLockState(true);
        }
        // The window closes only after the flight, so the next unlock check cannot begin while the
        // icon is still moving.
        Close();
    });
}

void UnlockWindow::OnAfterClose()
{
    CheckNextUnlock();
}

ENGINE_REGISTER(StageUnlockWindow)
{
    ENGINE_FIELDS(m_MapDesc, m_StageIcon, m_BtnClose);
}

void StageUnlockWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnClose, {this, &UIWindow::Close});
}

void StageUnlockWindow::OnBeforeOpen()
{
    SFX::PostUI("newsystem");
    // An id without a row leaves the text and picture as they were.
    if (const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(GetArg<int32_t>(0))) {
        m_MapDesc->SetTextById(stage->Des);
        CommonUtils::SetSpriteByConfigPath(m_StageIcon, stage->Icon);
    }
}

void StageUnlockWindow::OnBeforeClose()
{
    // This runs before the close completes, whereas the other two windows check after it.
    CheckNextUnlock();
    ADPushManager::sharedInstance().ADPush(ADPushType::MainStageSuccess);
}

ENGINE_REGISTER(LevelUpWindow)
{
    ENGINE_FIELDS(m_Level, m_LevelDesc, m_AwardsList, m_BtnBack);
}

// Walks the levels from the one after player.level up to curLv. From 4 to 6, rows giving 10 and 12
// energy add up to 22. Levels without a row are skipped.
std::vector<std::pair<int32_t, int32_t>> LevelUpWindow::GetRewards()
{
    const PlayerData& player = NetPlayer::sharedInstance().playerData();
    UDebug::Log(StringUtils::FormatFast("level up to: {0}", player.level));
    // Optionals tell "no row found" from "the sum is 0": the first gives an empty list, the second
    // still lists both items. Both are set together, so testing energy covers diamonds too.
    std::optional<int32_t> energy;
    std::optional<int32_t> diamonds;
    for (int32_t level = player.level + 1; level <= player.curLv; level++) {
        if (const Row<DBConfig::PlayerLv> row = DBConfig::PlayerLv::Get(level)) {
            energy = energy.value_or(0) + row->AddEnergy;
            diamonds = diamonds.value_or(0) + row->Diamond;
        }
    }
    std::vector<std::pair<int32_t, int32_t>> rewards;
    if (energy) {
        rewards.emplace_back(kEnergy, *energy);
        rewards.emplace_back(kDiamonds, *diamonds);
    }
    return rewards;
}

void LevelUpWindow::OnEnabled()
{
    SFX::PostUI("levelup");
    // The old sources of flying icons are cleared first, because filling the award cells registers
    // new ones.
    IconFlyDataManager::ClearFlyFromCache();
    RefreshAwards();
    const int32_t level = NetPlayer::sharedInstance().playerData().curLv;
    m_Level->SetText(StringUtils::FormatFast("{0}", level));
    m_LevelDesc->SetText(DBConfig::Language::GetStringFormat(kTextLevelDesc, level));
}

void LevelUpWindow::RefreshAwards()
{
    const auto rewards = GetRewards();
    // The rewards are captured by value, as the local list is gone once this method returns and
    // the list may fill cells later.
    m_AwardsList->SetListData(static_cast<int32_t>(rewards.size()), [rewards](int32_t i, Ref<Transform> cell) {
        const auto [id, count] = rewards[i];
        cell->GetComponent<EquipItem>()->SetData(id, count, true);
        IconFlyDataManager::RegisterFlyIconFromItem(id, cell);
    });
}

void LevelUpWindow::OnBeforeOpen()
{
    // The button does nothing until OnAfterOpen binds it, so a tap during the opening cannot hand
    // over the rewards.
    m_BtnBack->onClick.Clear();
}

void LevelUpWindow::OnAfterOpen()
{
    UIExtension::OnClickSet(m_BtnBack, {this, &LevelUpWindow::HandOver});
}

void LevelUpWindow::HandOver()
{
    // The rewards are dealt with and the fly window is opened before Close, so the check in
    // OnAfterClose comes after the handover.
    NetItem::sharedInstance().DelayUpdateLevelUpRewards();
    CommonUtils::OpenIconFlyWindow();
    Close();
}

void LevelUpWindow::OnAfterClose()
{
    CheckNextUnlock();
    ADPushManager& pushes = ADPushManager::sharedInstance();
    pushes.ADPush(ADPushType::UpLevel);
    pushes.Push();
}

} // namespace TansyGame
