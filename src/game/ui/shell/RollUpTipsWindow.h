#pragma once

#include "engine/animation/Tween.h"
#include "game/ui/framework/UIWindow.h"

#include <string_view>
#include <vector>

namespace TansyGame {

/// The short messages that rise and fade over everything. Used through CommonUtils::ShowTips.
class RollUpTipsWindow final : public UIWindow {
    ENGINE_TYPE(RollUpTipsWindow, UIWindow);

public:
    /// What the log writes before the words of each tip that rises.
    static constexpr std::string_view kLogged = "[Tips]: ";

    void SetProperties(HandleRef<Dataset> properties) override;

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void AddTips(std::string_view word);
    Ref<RectTransform> TakeItem();
    /// Sets the tip at the start nearest its usual one from which it rises clear of the buttons under it, or else over
    /// the fewest. How many it passes over.
    int64_t Place(Ref<RectTransform> tips);
    /// How many of the buttons, those that a player can reach on the windows under this one, the plate passes over as
    /// it rises so far from its place moved by the offset, in canvas units; -1 where it would leave the screen.
    static int64_t Covers(const RectTransform& plate, float offset, float rise,
                          const std::vector<Engine::Rect>& buttons);
    void PlayScroll(Ref<RectTransform> tips);
    /// Puts the tip away, its rise ended.
    void Release(Ref<RectTransform> tips);

    /// A tip on the screen.
    struct Shown {
        Ref<RectTransform> tips;
        Tween rise;
        /// The buttons that it was placed over, having found no place clear of them all.
        int64_t covered = 0;
        /// The windows that were open until the player touched the screen after it rose, with those that the answer it
        /// tells of brought, and whether they have touched it since.
        std::vector<const Window*> company;
        bool isTouched = false;
        /// Until the end of the frame that it rose in.
        bool isNew = true;
    };
    /// Whether the plate lies over what a window shows that the player's touch opened after the tip rose.
    bool HidesWhatTouchOpened(const Shown& shown, const Engine::Rect& plate) const;

    /// The first item, and the pattern of the others: a CanvasGroup with the text "Mid/Desc".
    Ref<RectTransform> m_Tips;

    std::vector<Ref<RectTransform>> m_TextPool;
    std::vector<Shown> m_shown;
    /// Since the last tip.
    float m_totalTime = 0;
};

} // namespace TansyGame
