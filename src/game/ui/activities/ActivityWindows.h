#pragma once

#include "engine/core/Event.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/refs/HandleRef.h"

namespace DBConfig {
class Activity;
class ActivityShop;
class ActivitySignin;
} // namespace DBConfig

namespace OrvenKit {
class Timer;
}

namespace TansyGame {

/// An activity's gifts, each claimed a few times for free and then for adverts: those still to be had first, in their
/// order, and the time the activity has left. Opened from its lobby button, whose row names the activity.
class ActivityGiftWindow final : public UIWindow {
    ENGINE_TYPE(ActivityGiftWindow, UIWindow);

public:
    /// Listed at all: shown by its row, and open by the campaign when it says so.
    static bool CheckGift(const DBConfig::ActivityShop& gift);
    /// Gifts still to be had before the used-up ones; each part by `Order`.
    static void Sort(OrvenKit::List<Row<DBConfig::ActivityShop>>& gifts, Row<DBConfig::Activity> activity);

protected:
    void OnBeforeOpen() override;
    void OnDisabled() override;

private:
    void RefreshShop();
    void CancelTimer();

    Ref<Image> m_Banner;
    Ref<Image> m_Bg;
    Ref<UIText> m_TxtName;
    Ref<UIText> m_TxtDesc;
    Ref<UIText> m_TxtCountDown;
    Ref<Button> m_BtnClose;
    Ref<LoopList> m_GiftList;
    int32_t m_ActivityId = 0;
    Row<DBConfig::Activity> m_ActivityCfg;
    OrvenKit::List<Row<DBConfig::ActivityShop>> m_ShopCfgs;
    HandleRef<OrvenKit::Timer> m_TimerRef;
};

/// An activity's line of gifts, claimed one after another: seven cells, the claimed gift sliding out at one end and
/// the next one in at the other, and the time left. Opened from its lobby button.
class ActivityLineGiftWindow final : public UIWindow {
    ENGINE_TYPE(ActivityLineGiftWindow, UIWindow);

public:
    static constexpr int32_t kCells = 7;

protected:
    void OnAwake() override;
    void OnEnabled() override;
    void OnBeforeOpen() override;
    void OnDisabled() override;

private:
    /// True once the line has come to its last stretch, which no longer slides.
    bool GetShopGoodsList();
    void RefreshShop(bool isFinal);
    void OnReceiveReward();
    void SetGetAnima();
    void CancelTimer();

    Ref<Button> m_BtnClose;
    Ref<UIText> m_Title;
    Ref<UIText> m_EndTime;
    Ref<CommonList> m_GiftList;
    Ref<Transform> m_FinalPosObj;
    Ref<Transform> m_FirstPosObj;
    float m_MoveSpeed = 0.3F;
    int32_t m_ActivityId = 0;
    Row<DBConfig::Activity> m_ActivityCfg;
    OrvenKit::List<Row<DBConfig::ActivityShop>> m_ShopCfgs;
    HandleRef<OrvenKit::Timer> m_TimerRef;
};

/// An activity's sign-in: a day's rewards each day, in order, and the time the activity has left. Opened from its
/// lobby button.
class ActivitySignInWindow final : public UIWindow {
    ENGINE_TYPE(ActivitySignInWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnBeforeClose() override;

private:
    void InitActivityData();
    void CancelTimer();

    Ref<UIText> m_ActivityName;
    Ref<UIText> m_ActivityDesc;
    Ref<UIText> m_TimeTxt;
    Ref<CommonList> m_SignInList;
    int32_t m_ActivityId = 0;
    OrvenKit::List<Row<DBConfig::ActivitySignin>> m_ActivityCfgs;
    int32_t m_CurSignDay = -1;
    HandleRef<OrvenKit::Timer> m_TimerRef;
};

/// The notice that a box of the rotating activity held its level's big prize, whose reward is now to be chosen.
class ActivityBigRewardTipsWindow final : public UIWindow {
    ENGINE_TYPE(ActivityBigRewardTipsWindow, UIWindow);

private:
};

} // namespace TansyGame
