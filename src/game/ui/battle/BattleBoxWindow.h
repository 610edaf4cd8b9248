#pragma once

#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "game/tables/combat/SkillRogueGroup.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

#include <array>
#include <string_view>
#include <vector>

namespace Engine {
class Sequencer;
}

namespace OrvenKit {
struct SystemStateBlock;
}

namespace TansyGame {

/// A skill box's roll: one reel per prize skill, spinning through the pool's icons and stopping on its prize, one
/// reel after the other. The roll starts when the box's opening animation says the box is open; the prizes are granted
/// only by the list that follows it.
class BattleBoxWindow final : public UIWindow {
    ENGINE_TYPE(BattleBoxWindow, UIWindow);

public:
    using PoolRows = List<Row<DBConfig::SkillRogueGroup>>;

    static constexpr std::array<int32_t, 3> randomNumPool{1, 3, 5};
    static constexpr std::array<std::string_view, 3> m_boxEffects{"UI/skillbox_explode_1", "UI/skillbox_explode_2",
                                                                  "UI/skillbox_explode_3"};
    static constexpr std::string_view selectSkillMusic = "skill_time";
    static constexpr std::string_view c_EffectNameStartBar = "UI/skillbar_start";
    static constexpr std::string_view c_EffectNameChoose = "UI/skillbar_chose";
    /// What the box's opening says when the box is open.
    static constexpr std::string_view kBoxOpened = "BattleOpenSkillBox";

    /// Where reel `reel` stops, of a pool of `poolCount` rows: the prize shows two cells further on.
    static int32_t StopCell(int32_t winningIndex, int32_t poolCount, int32_t reel, float scrollTime, float cellTime);

    void ShowSkill();
    void StartRoll(const PoolRows& skillPool, const List<int32_t>& winningIndex);

    int32_t reelsStopped() const { return m_RawCompleteCount; }

protected:
    void OnPrepare() override;
    void OnBeforeOpen() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void SetHandlers();
    void ShowEveryIconAhead();
    Routine StartRollAnima(Ref<Transform> reel, int32_t index, float time, int32_t scrollIndex);
    void SetUpReel(int32_t reel, Ref<Transform> entry);
    void FillCell(int32_t reel, int32_t target, int32_t index, Ref<Transform> cell) const;
    void Skip();
    void SkipAll();
    void ShowPrizes();
    /// Copies the skills that the box gives out of its arguments.
    void KeepPrizes();
    /// The stage from which a box may be skipped whole.
    int32_t SkipAllFrom();
    void OnBoxMessage(std::string_view message);
    /// Hears the box's messages and the end of its effect from then on; heard while the window is closed, they are let
    /// be.
    void Listen();
    /// A list that the box was opened with, read where it lies; empty where there is none.
    template <class T>
    const List<T>& ArgList(int32_t index) const;

    Ref<CommonList> m_SkillPoolList;
    Ref<Transform> m_BoxPoint;
    Ref<Button> m_BtnSkip;
    Ref<Button> m_BtnSkipAll;
    Ref<SceneObject> m_ScrollEffect;
    Ref<Transform> m_BoxEffectNode;
    /// The box's opening, whose message says that the box is open.
    Ref<Sequencer> m_BoxOpen;

    float m_ScrollTime = 5;
    float m_ScrollSigleTime = 0.048F;
    int32_t m_ScrollIndex = -1;
    bool m_IsSkipLock = false;
    bool m_IsSkipAll = false;
    bool m_IsStartScrollSkill = false;
    int32_t m_RawCompleteCount = 0;
    int32_t m_SkillNum = 0;
    List<int32_t> m_RandomSkills;
    /// The same, shared with the prizes' window.
    Shared<List<int32_t>> m_prizes;
    PoolRows m_Pool;
    List<int32_t> m_WinningIndex;
    Shared<OrvenKit::SystemStateBlock> soundData;
    int32_t boxEffectId = 0;
    bool m_leaving = false;
    int32_t m_skipAllFrom = -1;
    bool m_handlersSet = false;
    bool m_listening = false;
};

} // namespace TansyGame
