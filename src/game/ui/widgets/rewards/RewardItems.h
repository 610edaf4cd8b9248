#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"
#include "kit/base/runtime/refs/HandleRef.h"

namespace DBConfig {
class Activity;
class ActivityFundList;
class ArenaFundList;
class ActivitySignin;
class DailyMaps;
template <class Step>
struct FundRung;
} // namespace DBConfig

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace OrvenKit {
class Timer;
}

namespace TansyGame::Msg {
struct StageDailyInfo;
}

namespace TansyGame {

class CommonList;
class UIText;

/// How a day of an activity's sign-in stands.
enum class SignDayStatus : int32_t { Claimed, Claimable, Tomorrow, Later };

/// One day of an activity's sign-in: its rewards, and a claim, a mark of the claim, or how long until it opens.
class ActivitySignItem final : public Widget {
    ENGINE_TYPE(ActivitySignItem, Widget);

public:
    /// `signDay`: the days signed so far, or -1 without a record; `signTime`: the server time of the last.
    void SetData(Row<DBConfig::Activity> activity, Row<DBConfig::ActivitySignin> cfg, int32_t signDay,
                 int32_t signTime);
    /// A day is open once the server's midnight has passed since the last sign-in.
    static SignDayStatus GetDayStatus(Row<DBConfig::ActivitySignin> cfg, int32_t signDay, int32_t signTime);

protected:
    void OnDisabled() override;

private:
    void ShowCountdown(float seconds);

    Ref<Button> m_BtnGet;
    Ref<SceneObject> m_BtnReceived;
    Ref<CommonList> m_AwardItemList;
    Ref<UIText> m_TxtDesc;
    Ref<UIText> m_TxtDay;
    HandleRef<OrvenKit::Timer> m_TimerRef;
};

/// A reward taken free a few times a day, then for adverts, then hidden for the day.
class FreeRewardComponent final : public Widget {
    ENGINE_TYPE(FreeRewardComponent, Widget);

public:
    void SetData(int32_t id);

protected:
    void OnEnabled() override;

private:
    void OnGetReward(int32_t id);

    Ref<Button> m_BtnFree;
    Ref<Button> m_BtnAdv;
    Ref<UIText> m_TxtCount;
    int32_t m_Id = 0;
};

/// A level of a fund: its condition, and the rewards of its free and its paid track, each claimed once it is
/// reached. The activities' funds and the arena's differ only in their tables and their manager.
class FundItemBase : public Widget {
    ENGINE_TYPE(FundItemBase, Widget);

public:
    Ref<UIText> m_TxtCondProgress;
    Ref<SceneObject> m_SliderBar;
    Ref<SceneObject> m_Locked;
    Ref<SceneObject> m_Liner;
    Ref<Transform> m_FreeRewardItem1;
    Ref<Transform> m_FreeRewardItem2;
    Ref<Transform> m_PayRewardItem1;
    Ref<Transform> m_PayRewardItem2;
    Ref<SceneObject> m_FreeNull;
    Ref<SceneObject> m_PayNull;
    Ref<Image> m_FundTypeIcon;
    Ref<UIText> m_TxtFundType;
};

/// A level of an activity's fund.
class FundItem final : public FundItemBase {
    ENGINE_TYPE(FundItem, FundItemBase);

public:
    void SetData(const DBConfig::FundRung<DBConfig::ActivityFundList>& fundData, bool isShowLine, bool isLastOne);
};

/// A level of the arena's fund.
class ArenaFundItem final : public FundItemBase {
    ENGINE_TYPE(ArenaFundItem, FundItemBase);

public:
    void SetData(const DBConfig::FundRung<DBConfig::ArenaFundList>& fundData, bool isShowLine, bool isLastOne);
};

/// A daily stage: its rewards, the entries left today, and the challenge, or what unlocks it.
class DailyChallengeItem final : public Widget {
    ENGINE_TYPE(DailyChallengeItem, Widget);

public:
    void SetData(Row<DBConfig::DailyMaps> cfg);

protected:
    void OnEnabled() override;

private:
    void OnRefreshStageInfo(const Msg::StageDailyInfo& info);

    Ref<Image> m_Icon;
    Ref<Image> m_BottomIcon;
    Ref<UIText> m_TxtDiffculty;
    Ref<UIText> m_TxtDesc;
    Ref<UIText> m_TxtUpLvTips;
    Ref<UIText> m_TxtName;
    Ref<UIText> m_TxtCount;
    Ref<UIText> m_UnlockTips;
    Ref<CommonList> m_AwardList;
    Ref<Button> m_BtnChallenge;
    Ref<SceneObject> m_ObjInfo;
    Row<DBConfig::DailyMaps> m_DailyMapCfg;
};

} // namespace TansyGame
