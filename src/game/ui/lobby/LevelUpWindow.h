#pragma once

#include "game/ui/framework/UIWindow.h"

#include <utility>
#include <vector>

namespace TansyGame {

/// The player's new level and what the levels gained give. Only its back button hands the rewards over, so a window
/// closed another way comes back at the next check.
class LevelUpWindow final : public UIWindow {
    ENGINE_TYPE(LevelUpWindow, UIWindow);

public:
    /// [item, count]: energy, then diamonds, summed over the levels after the acknowledged one.
    static std::vector<std::pair<int32_t, int32_t>> GetRewards();

protected:
    void OnEnabled() override;
    void OnBeforeOpen() override;
    void OnAfterOpen() override;
    void OnAfterClose() override;

private:
    void RefreshAwards();
    void HandOver();

    Ref<UIText> m_Level;
    Ref<UIText> m_LevelDesc;
    Ref<CommonList> m_AwardsList;
    Ref<Button> m_BtnBack;
};

} // namespace TansyGame
