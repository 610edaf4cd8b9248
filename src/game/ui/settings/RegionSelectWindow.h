#pragma once

#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"

#include <vector>

namespace DBConfig {
class WorldZone;
}

namespace TansyGame {

class LoopList;

/// The regions that a player may carry the flag of. Closing the window, by either button, sends the region picked
/// when it differs from the flag shown; the profile shows the new flag once the server has taken it. Opened from the
/// profile.
class RegionSelectWindow final : public UIWindow {
    ENGINE_TYPE(RegionSelectWindow, UIWindow);

public:
    /// 0 until a region is picked.
    int32_t selectedId() const { return m_selectedId; }

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    void Apply();

    Ref<Button> m_close;
    Ref<Button> m_confirm;
    Ref<LoopList> m_list;
    int32_t m_selectedId = 0;
    std::vector<Row<DBConfig::WorldZone>> m_cfgList;
};

} // namespace TansyGame
