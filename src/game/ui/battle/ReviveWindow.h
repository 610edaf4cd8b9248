#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Delegate.h"
#include "game/ui/framework/UIWindow.h"

#include <array>
#include <vector>

namespace TansyGame {

/// Offers the fallen hero a revive, for a rewarded video or for revive items (diamonds when the items are short),
/// under a count-down that only shows the time: when it runs out the window waits for a button. Opened by the battle
/// with `Counts` and a callback that loses the battle; closed by the revive's reply, or by its own close button.
class ReviveWindow final : public UIWindow {
    ENGINE_TYPE(ReviveWindow, UIWindow);

public:
    /// Video revives left, items this revive costs, revives in all, revives left, the next video revive's index and
    /// the next item revive's index.
    using Counts = std::array<int32_t, 6>;

    /// How the revive is paid for: with revive items, with diamonds, or not at all.
    static constexpr int32_t kByItem = 1;
    static constexpr int32_t kByDiamonds = 2;
    static constexpr int32_t kUnaffordable = -1;

    int32_t reviveType() const { return m_reviveType; }
    int32_t secondsShown() const { return m_count; }

protected:
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;

private:
    void ClickAd();
    void ClickItem();
    void ClickClose();
    void ShowCostItem(int32_t needNum);
    void CountDown();
    void CancelTweens();

    Ref<Button> m_BtnAd;
    Ref<Button> m_BtnItem;
    Ref<Button> m_BtnClose;
    Ref<Image> m_ItemCost;
    Ref<UIText> m_ItemCostNum;
    Ref<UIText> m_Info;
    Ref<Image> m_CountDownProgress;
    Ref<UIText> m_CountDown;
    Ref<Transform> m_Arrow;

    std::vector<Tween> m_tweens;
    Delegate<> m_closeCallback;
    bool m_closeState = false;
    int32_t m_reviveType = 0;
    int32_t m_adIndex = 0;
    int32_t m_itemIndex = 0;
    int32_t m_count = 0;
};

} // namespace TansyGame
