#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/UIWindow.h"

namespace TansyGame {

/// The arena's fund: the season's group of tracks side by side, each with its pictures in its place, the rungs of
/// the group one row each, and a marker on the first rung still open. The rows claim their own rewards. Opened from
/// the arena's hub.
class ArenaFundWindow final : public UIWindow {
    ENGINE_TYPE(ArenaFundWindow, UIWindow);

public:
    void RefreshFund();
    /// The tabs of the groups; the layout may call it, the window itself does not.
    void SetFundGroup();

protected:
    void OnBeforeOpen() override;

private:
    void ShowGroup(int32_t group);
    void ShowTiers(int32_t group);
    Ref<Image> PlaceImage(std::string_view name) const;

    Ref<CommonList> m_FundList;
    Ref<CommonList> m_GroupToggles;
    Ref<Image> m_TopBanner;
    Ref<UIText> m_FundDesc;
    int32_t m_FundGroup = 1;
    int32_t m_selectedIndex = 0;
};

} // namespace TansyGame
