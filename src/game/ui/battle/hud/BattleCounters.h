#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"

#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Slider;
}

namespace TansyGame {

class UIText;

/// The counters along the top of the battle window: the bar of the time gone with the bosses' marks on it, the time
/// left, the kills and the gold; in a war game the bar of the wave's kills and the foes left; and the score, under the
/// name of what it counts. A boss rush counts the damage dealt there and a war game its wave, and an arena shows none
/// of them.
class BattleCounters final : public Widget {
    ENGINE_TYPE(BattleCounters, Widget);

public:
    /// The width of the time bar when its holder is no rectangle.
    static constexpr float kDefaultBarWidth = 640;
    /// From this score on, the counter shortens it.
    static constexpr int32_t kScoreShortFrom = 100000;

    /// As the window opens: an ordinary battle's counters, empty, with the room of the longest counts.
    void Reset();
    /// The bosses' marks along the bar, at the times at which they come.
    void InitGamePoint();
    /// Once a frame, and as the window opens: what changed since the last.
    void UpdateGameProgress();
    /// The score, in the battles that count one; false in the others.
    bool ShowGameScore();
    /// An arena shows neither the time, nor the kills, nor the score.
    void HideForArena();

    /// A boss rush: the score counts the damage dealt, from none.
    void CountDamage();
    void ShowDamage(int64_t damage);
    /// A war game: the wave's kills in place of the time, and the wave in place of the score, from `wave`.
    void CountWaves(int32_t wave);
    /// A wave begins, the `order`th.
    void ShowWave(int32_t order);

    /// The counts at their longest, for the canvas to take their room, until `RestoreCounts`.
    void ShowLongestCounts();
    void RestoreCounts();

private:
    /// Gives the counters the room of the longest counts that they may show.
    void MakeRoomForCounts();
    void ShowKillsLeft(int32_t left);

    Ref<SceneObject> m_game_type_1;
    Ref<SceneObject> m_game_type_2;
    Ref<Slider> m_gameProgress;
    Ref<SceneObject> m_gameTimeNode;
    Ref<UIText> m_gameTime;
    Ref<UIText> m_killCount;
    Ref<UIText> m_goldCount;
    Ref<Transform> m_gamePointRoot;
    Ref<SceneObject> m_gamewarKIllCountNode;
    Ref<UIText> m_gamewarKIllCount;
    Ref<SceneObject> m_total_score_node;
    Ref<UIText> m_gameScoreTxt;
    Ref<UIText> m_scoreTitle; ///< Names what the counter counts: the score, a boss rush's damage, or nothing by a wave.

    float m_lastTime = 0;
    int32_t m_lastKillCount = 0;
    int32_t m_lastGoldCount = 0;
    /// What the counters showed before `ShowLongestCounts`.
    std::vector<std::pair<Ref<UIText>, std::string>> m_heldCounts;
};

} // namespace TansyGame
