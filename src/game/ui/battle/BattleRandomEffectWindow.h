#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/ui/Widget.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

namespace DBConfig {
class WarGameEffect;
}

namespace Engine {
class Button;
class Image;
class Sequencer;
} // namespace Engine

namespace TansyGame {

class CommonList;
class UIText;

/// One card of the war game's choice of effects, with the level that taking it gives. Its button hands the effect's
/// id to `choose`.
class WarGameEffectItem final : public Widget {
    ENGINE_TYPE(WarGameEffectItem, Widget);

public:
    void SetEffectData(Row<DBConfig::WarGameEffect> cfg, Engine::Delegate<int32_t> choose);

private:
    Ref<Image> m_Icon;
    Ref<Image> m_Quality;
    Ref<Image> m_EffectState;
    Ref<UIText> m_EffectName;
    Ref<UIText> m_EffectDesc;
    Ref<UIText> m_TxtLv;
    Ref<UIText> m_TxtLv1;
    Ref<UIText> m_TxtLv2;
    Ref<Button> m_BtnSelect;
};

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
