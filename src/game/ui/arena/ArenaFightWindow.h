#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/refs/HandleRef.h"

#include <utility>
#include <vector>

namespace Engine {
class Sequencer;
}

namespace OrvenKit {
class Timer;
}

namespace TansyGame {

namespace Msg {
struct ArenaRivalInfo;
}

class ArenaFightPlayerComponent;
class PartnerData;
class PetData;

/// Where the player picks an arena rival and fights it: the rivals with a refresh on a cool-down, the partners and
/// the pet who go along, the player's power, and the free fights left or the price of the next one; then the chosen
/// rival's card with the fight button. Opened from the arena's hub.
class ArenaFightWindow final : public UIWindow {
    ENGINE_TYPE(ArenaFightWindow, UIWindow);

public:
    /// A rival's challenge button leads here.
    void ShowFightPage(const Shared<Msg::ArenaRivalInfo>& data);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnAfterClose() override;
    void OnDispose() override;

private:
    void Show();
    void ShowRivals();
    void OnFightPlayers();
    void ShowPartners();
    void ShowPets();
    void ShowChallengeCount();
    void ShowPartnerCount();
    void Back();
    void Refresh();
    void Fight();
    /// The refresh's cool-down: `StartCoolDown` runs it for so many seconds, `CancelCoolDown` stops it and leaves the
    /// seconds kept in the arena's manager.
    void StartCoolDown(int32_t seconds);
    void OnCoolDownTick();
    void CancelCoolDown();
    void Leave();

    Ref<Button> m_back_Btn;
    Ref<Button> m_fight_Btn;
    Ref<Button> m_refresh_Btn;
    Ref<Button> m_reward_btn;
    Ref<SceneObject> m_ListPage;
    Ref<SceneObject> m_fightPage;
    Ref<CommonList> m_fightList;
    Ref<CommonList> m_partnerList;
    Ref<CommonList> m_petList;
    Ref<SceneObject> m_partner_lock;
    Ref<SceneObject> m_pet_lock;
    Ref<ArenaFightPlayerComponent> m_currentFightPlayer;
    Ref<UIText> m_own_fight_num;
    Ref<UIText> m_fight_count;
    Ref<UIText> m_fight_name;
    Ref<Image> m_item_icon;
    Ref<UIText> m_cost_count;
    Ref<UIText> m_partner_count;
    Ref<UIText> m_refresh_cd;
    Ref<Engine::Sequencer> m_refresh_effect;
    Ref<UIText> m_title;

    OrvenKit::List<Shared<PartnerData>> m_partners;
    OrvenKit::List<Shared<PetData>> m_pets;
    Shared<Msg::ArenaRivalInfo> m_data;
    bool m_showTips = false;
    HandleRef<OrvenKit::Timer> m_TimerRef;
};

/// What a won arena fight brings.
class ArenaFightRewardPreviewWindow final : public UIWindow {
    ENGINE_TYPE(ArenaFightRewardPreviewWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    Ref<CommonList> m_itemList;
    std::vector<std::pair<int32_t, int32_t>> m_list;
};

} // namespace TansyGame
