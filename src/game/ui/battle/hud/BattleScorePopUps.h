#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "kit/base/collections/Queue.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class CanvasGroup;
class RectTransform;
class Sequencer;
} // namespace Engine

namespace TansyGame {

class UIText;
enum class ScoreType : int32_t;

/// A score gain floating up from the middle of the screen: its entry plays, then it fades out in 0.3 s.
class BattleScoreAnimaController final : public Widget {
    ENGINE_TYPE(BattleScoreAnimaController, Widget);

public:
    static constexpr float kFadeSeconds = 0.3F;

    void Show(std::string_view score, std::function<void()> onComplete);
    void Hide(std::function<void()> onComplete);
    /// Seconds from a show to its completion: the entry, then the fade.
    float length() const;
    /// Plays a show through at once, unseen, so that its entry and its fade are made before the first real one, and
    /// makes its text's room for the longest texts that it may show.
    void Prepare(std::span<const std::string> longest);
    /// Shows `text` at once, still and whole, for the canvas to take the room of it as it walks; `Rest` gives the
    /// banner back its text, its strength and its state, and no picture shows it in between.
    void Hold(std::string_view text);
    void Rest();
    /// Ends a show that is under way at once, unseen from then on, and runs its completion as its fade's end would.
    void PutAway();

private:
    struct Held {
        std::string text;
        float alpha = 0;
        bool isActive = false;
    };

    Ref<Sequencer> m_AnimIn;
    Ref<UIText> m_TxtScore;
    Ref<CanvasGroup> m_CanvasGroup;
    Ref<RectTransform> m_RectTransform;
    /// Made at the first fade and played again at each later one, since a banner shows at nearly every kill.
    Tween m_fade;
    float m_fadeFrom = 0;
    std::function<void()> m_onShown;
    std::function<void()> m_onHidden;
    std::optional<Held> m_held;
};

/// The battle window's score pop-ups: each gain of score floats up under the hero, with the name of its kind. Gains
/// that come within `kScoreGap` of a pop-up are summed, and the next gain after it shows the sum under its own name.
/// One pop-up shows at a time, and each is put away as the next comes.
class BattleScorePopUps final : public Widget {
    ENGINE_TYPE(BattleScorePopUps, Widget);

public:
    /// Seconds during which score gains are summed before one pop-up shows them.
    static constexpr float kScoreGap = 0.2F;
    /// Beyond a score banner's length, for the frames in which it starts and ends.
    static constexpr float kScoreFrameSlack = 0.1F;

    /// The banners made as the window opens, and the longest text of each kind of gain.
    struct Banners {
        std::vector<Ref<BattleScoreAnimaController>> banners;
        std::vector<std::string> longest;
    };

    /// As the window opens: as many banners as can show at once, each with the room of the longest gains. Nothing
    /// where the banner's length is unknown.
    std::optional<Banners> InitScore();
    /// Every banner with each of the longest gains in turn, for the canvas to take the room of each, until `Rest`.
    static void MakeRoomForEveryBannerAtOnce(const Banners& made);
    static void Rest(const Banners& made);

    /// A gain of `score` of the kind `scoreType`, which a pop-up shows with those summed before it.
    void AddGain(ScoreType scoreType, int32_t score);
    void ShowScore(std::string_view text);

private:
    Ref<Transform> m_scoreShowNode;
    Ref<SceneObject> m_scoreItem;
    float cd = kScoreGap;
    float lastShowScoreTime = 0;
    int32_t totalScore = 0;
    Queue<Ref<RectTransform>> m_scoreQueue;
    /// The pop-up showing, until it is back in the queue.
    Ref<RectTransform> m_scoreShowing;
};

} // namespace TansyGame
