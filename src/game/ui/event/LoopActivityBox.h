#pragma once

#include "engine/core/Event.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/ui/event/LoopActivityBase.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

namespace DBConfig {
class LoopActivityBox;
}

namespace TansyGame {

namespace Msg {
struct LoopActivityBox;
}

class CommonList;

/// The event's boxes: a level's board of closed boxes, opened one at a time with the level's key. The box that held
/// the big prize lets the player choose one of the rewards of the levels reached, after which the next level begins.
class LoopActivityBox final : public LoopActivityBase {
    ENGINE_TYPE(LoopActivityBox, LoopActivityBase);

public:
    /// The opened box at that place, or null.
    static const Msg::LoopActivityBox* GetBoxInfo(int32_t pos);
    /// Every level reward of this page's rows, lowest row first.
    OrvenKit::List<ActivityBoxRewardData> GetBoxRewardData() const;

protected:
    void OnEnabled() override;
    void GetActivityData() override;
    void RefreshActivityUI() override;

private:
    void SetBoxInfo();
    void ShowBoard();

    Ref<UIText> m_TxtLayer;
    Ref<Image> m_CostItem;
    Ref<UIText> m_TxtCost;
    Ref<Button> m_BtnBoxReview;
    Ref<Button> m_BtnSelectReward;
    Ref<CommonList> m_BoxRewardList;
    Ref<SceneObject> m_BigRewardRedpoint;
    Row<DBConfig::LoopActivityBox> m_BoxCfg;
};

/// What the boxes of the current level may hold. Opened by the box page with its level's row.
class ActivityBoxReviewWindow final : public UIWindow {
    ENGINE_TYPE(ActivityBoxReviewWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    Ref<CommonList> m_RewardList;
    Ref<Button> m_BtnClose;
};

/// The rewards of the levels, one of which the big prize lets the player choose; those of the levels not reached yet
/// are locked. Opened by the box page with its list of rewards; it closes on the next news of the boxes.
class ActivityBoxSelectRevardWindow final : public UIWindow {
    ENGINE_TYPE(ActivityBoxSelectRevardWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    void SelectItem(int32_t index);
    void Claim();

    Ref<UIText> m_TxtTitle;
    Ref<Button> m_BtnGet;
    Ref<CommonList> m_RewardList;
    OrvenKit::List<ActivityBoxRewardData> m_Rewards;
    int32_t m_Selected = -1;
};

} // namespace TansyGame
