#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/UIWindow.h"
#include "game/ui/widgets/growth/TalentWidgets.h"

#include <vector>

namespace TansyGame {

/// The level talents as one ladder, the highest rung first: the property talent that each level brings on the left,
/// and the skill talent of that level on the right. A pressed talent shows its card, which unlocks the next one.
/// Opened from its button in the lobby.
class LevelTalentWindow final : public UIWindow {
    ENGINE_TYPE(LevelTalentWindow, UIWindow);

public:
    /// A rung for each row of the first line, in key order, with the second line's first row of a level not seen
    /// before.
    static std::vector<LevelTalentData> BuildRungs();

    const std::vector<LevelTalentData>& rungs() const { return m_LevelTalentDatas; }
    int32_t leftUnlockIndex() const { return m_leftUnlockIndex; }
    int32_t rightUnlockIndex() const { return m_rightUnlockIndex; }
    /// Scrolls to the first rung that is still to come.
    void ScrollToCell();

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void FindUnlocked();
    void FillCell(int32_t index, Ref<Transform> cell);
    void Refresh();
    void ScrollToRung(int32_t index);

    Ref<LoopList> m_LoopList;
    Ref<Button> m_BtnClose;
    Ref<Button> m_BtnCloseTips;
    std::vector<LevelTalentData> m_LevelTalentDatas;
    int32_t m_leftUnlockIndex = -1;
    int32_t m_rightUnlockIndex = -1;
    int32_t listToIndex = 0;
};

} // namespace TansyGame
