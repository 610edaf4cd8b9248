#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/entities/Entity.h"
#include "engine/ui/Widget.h"
#include "game/ui/framework/UIWindow.h"

namespace Engine {
class Image;
class RectTransform;
class Sequencer;
} // namespace Engine

namespace TansyGame {

class CommonList;
class PlayerUnit;
class UIText;

/// One fighter's plate in an arena battle: head, name and health.
class ArenaBattlePlayerComponent final : public Widget {
    ENGINE_TYPE(ArenaBattlePlayerComponent, Widget);

public:
    /// The head's id 0 is the default head.
    void Show(std::string_view playerName, int32_t head);
    /// An empty bar and 0% when the maximum is not above 0.
    void ShowHp(float hp, float maxHp);

private:
    Ref<Image> m_headIcon;
    Ref<Image> m_headBox;
    Ref<Image> m_progress;
    Ref<UIText> m_name;
    Ref<UIText> m_hpValue;
};

/// Laid over the battle window in an arena fight: the two fighters face each other in an intro, then their health,
/// markers over both heroes and a count-down of the last seconds. Opened by the battle flow with the action that lets
/// the flow go on, which runs once when the intro has played.
class ArenaBattleWindow final : public UIWindow {
    ENGINE_TYPE(ArenaBattleWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;
    void OnFixedStep() override;

private:
    void ShowFighters();
    void IntroPlayed();
    void OnEntityHpChanged(Entity entity, float hp, float maxHp);
    void OnBattleWillEnd(int32_t secondsLeft);
    void PlaceArrow(Ref<RectTransform> arrow, PlayerUnit* unit);

    Ref<SceneObject> m_start_node;
    Ref<SceneObject> m_show_node;
    Ref<SceneObject> m_bg_mask;
    Ref<SceneObject> m_end_warning_node;
    Ref<UIText> m_warning_info;
    Ref<ArenaBattlePlayerComponent> m_leftPlayer;
    Ref<ArenaBattlePlayerComponent> m_rightPlayer;
    Ref<UIText> m_left_palyer_name;
    Ref<UIText> m_right_palyer_name;
    Ref<Image> m_left_master;
    Ref<Image> m_right_master;
    Ref<Sequencer> m_animation;
    Ref<SceneObject> m_arrow_node;
    Ref<RectTransform> m_self_arrow_node;
    Ref<RectTransform> m_enemy_arrow_node;

    Delegate<> m_readyCallBack;
    bool m_close = false;
};

} // namespace TansyGame
