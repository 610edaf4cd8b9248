#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/collections/ArrayView.h"
#include "kit/base/runtime/refs/HandleRef.h"

namespace DBConfig {
class Gacha;
}

namespace Engine {
class Button;
class Image;
class Toggle;
} // namespace Engine

namespace OrvenKit {
class Timer;
}

namespace TansyGame::Msg {
struct G2U_GachaLotterySuccess;
}

namespace TansyGame {

class SimpleItem;
class UIText;

/// How a draw is paid, as the draw request tells the server.
enum class GachaDrawType : int8_t { Free, OneTicket, FirstCost, SecondAdvert, Tickets, SecondCost };

/// The panel of one gacha: its two draw buttons with what each costs now, the free draw that comes back after a
/// cool-down, the trial stage of its prize and the way to its probabilities. Each button is taken, in this order, by
/// an advert, by tickets or by its cost.
class GachaItem final : public Widget {
    ENGINE_TYPE(GachaItem, Widget);

public:
    /// `activityId` above 0 names the activity whose name is shown.
    void SetData(Row<DBConfig::Gacha> cfg, int32_t activityId);
    void RefreshGachaInfo();
    void SetTrialNode();
    void SetButtonState(int32_t count, Ref<Button> btn, TArrayView<int32_t> replace, int32_t cd,
                        TArrayView<int32_t> cost);
    /// True when the button was taken by its advert.
    bool SetButtonByAdv(GachaDrawType type, int32_t cd, Ref<Button> btn);
    /// True when the player holds enough.
    bool SetButtonByCost(GachaDrawType type, int32_t itemId, int32_t itemCount, Ref<Button> btn, bool isReplace);
    void SetCost(Ref<Button> btn, int32_t itemId, int32_t num, int32_t ownedNum, bool isReplace);
    int32_t GetGachaCount(Row<DBConfig::Gacha> config) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void GachaSuccess_slot(const Msg::G2U_GachaLotterySuccess& msg);
    void Draw(GachaDrawType type) const;
    void StopCountdown();

    Ref<Button> m_BtnHelp;
    Ref<Button> m_BtnBuyOne;
    Ref<Button> m_BtnBuyTen;
    Ref<Button> m_BtnFree;
    Ref<UIText> m_TxtGachaName;
    Ref<UIText> m_ActivityName;
    Ref<UIText> m_TxtRewardDesc;
    Ref<UIText> m_TxtLimitDesc;
    Ref<UIText> m_TxtTips1;
    Ref<UIText> m_TxtTips2;
    Ref<Image> m_GachaIcon;
    Ref<Image> m_GachaBottomIcon;
    Ref<SceneObject> m_FreeCountDown;
    Ref<UIText> m_FreeCountDownTxt;
    Ref<SceneObject> m_TrialNode;
    Ref<Button> m_BtnTrial;
    Ref<SimpleItem> m_TrialReward;
    Ref<Toggle> m_SkipAnimaToggle;
    HandleRef<OrvenKit::Timer> m_TimerRef;
    Row<DBConfig::Gacha> m_GachaConfig;
};

} // namespace TansyGame
