/*
 * Shows the level reached with the summed rewards of the levels gained, and hands the rewards over
 * when the player leaves. Enabling the window clears the registry of flight starts and fills the
 * award cells, which register themselves there. The back button gets its handler only once the
 * window is open; it calls NetItem for the rewards, opens the icon flight and closes the window.
 * After closing come the unlock check and the level-up push.
 */
#include "game/ui/lobby/LevelUpWindow.h"

#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/ADPushManager.h"
#include "game/guides/UnlockManager.h"
#include "game/tables/PlayerLv.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"
#include "game/ui/lobby/IconFlyWindow.h"
#include "game/ui/widgets/EquipItem.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/text/Format.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextLevelDesc = 1000048;

} // namespace

ENGINE_REGISTER(LevelUpWindow)
{
    ENGINE_FIELDS(m_Level, m_LevelDesc, m_AwardsList, m_BtnBack);
}

// Sums the rows above the old level up to and including the new one: from level 3 to curLv 5 it
// adds rows 4 and 5, and a level without a row is skipped.
std::vector<std::pair<int32_t, int32_t>> LevelUpWindow::GetRewards()
{
    const PlayerData& player = NetPlayer::sharedInstance().playerData();
    UDebug::Log(StringUtils::FormatFast("level up to: {0}", player.level));
    // Empty means that no row was found, which differs from a sum of 0: a row that grants nothing
    // still yields both entries. The two are set together, so testing energy is enough for both.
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
        rewards.emplace_back(CommonUtils::kItemEnergy, *energy);
        rewards.emplace_back(CommonUtils::kItemDiamonds, *diamonds);
    }
    return rewards;
}

void LevelUpWindow::OnEnabled()
{
    SFX::PostUI("levelup");
    // Has to precede RefreshAwards, whose cells register the starts of the coming flight.
    IconFlyDataManager::ClearFlyFromCache();
    RefreshAwards();
    const int32_t level = NetPlayer::sharedInstance().playerData().curLv;
    m_Level->SetText(StringUtils::FormatFast("{0}", level));
    m_LevelDesc->SetText(DBConfig::Language::GetStringFormat(kTextLevelDesc, level));
}

void LevelUpWindow::RefreshAwards()
{
    const auto rewards = GetRewards();
    m_AwardsList->SetListData(static_cast<int32_t>(rewards.size()), [rewards](int32_t i, Ref<Transform> cell) {
        const auto [id, count] = rewards[i];
        cell->GetComponent<EquipItem>()->SetData(id, count, true);
        IconFlyDataManager::RegisterFlyIconFromItem(id, cell);
    });
}

void LevelUpWindow::OnBeforeOpen()
{
    // Drops the handler of an earlier opening, so a tap while the window is still opening cannot
    // hand over the rewards.
    m_BtnBack->onClick.Clear();
}

void LevelUpWindow::OnAfterOpen()
{
    UIExtension::OnClickSet(m_BtnBack, {this, &LevelUpWindow::HandOver});
}

void LevelUpWindow::HandOver()
{
    NetItem::sharedInstance().DelayUpdateLevelUpRewards();
    CommonUtils::OpenIconFlyWindow();
    Close();
}

void LevelUpWindow::OnAfterClose()
{
    if (UnlockManager::valid()) {
        UnlockManager::sharedInstance().CheckSystemUnlock();
    }
    ADPushManager& pushes = ADPushManager::sharedInstance();
    pushes.ADPush(ADPushType::UpLevel);
    pushes.Push();
}

} // namespace TansyGame
