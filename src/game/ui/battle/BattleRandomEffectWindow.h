#pragma once

#include "engine/core/Event.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

namespace DBConfig {
class WarGameEffect;
}

namespace Engine {
class Sequencer;
}

namespace TansyGame {

class CommonList;

/// After a war-game wave that offers them, the effects drawn for the player to take one, with a redraw for a rewarded
/// video as often as the map allows. The battle waits while it is open, and it closes when the server accepts the
/// choice; until then it takes no other choice. Opened by the battle window with the wave's id and the
/// drawn rows.
class BattleRandomEffectWindow final : public UIWindow {
    ENGINE_TYPE(BattleRandomEffectWindow, UIWindow);

public:
    using Effects = OrvenKit::List<Row<DBConfig::WarGameEffect>>;

protected:
    void OnBeforeOpen() override;
    void OnBeforeClose() override;

private:
    void RefeshEffectItem(const Effects& effects);
    void Choose(int32_t effectId);
    void Redraw();

    Ref<CommonList> m_EffectList;
    Ref<Button> m_BtnRefresh;
    Ref<Sequencer> m_Anima;
    /// The wave has been reported with the player's choice.
    bool m_chosen = false;
};

} // namespace TansyGame
