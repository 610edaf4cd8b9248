#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/events/Handlers.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"

#include <string>
#include <vector>

// Components that authored windows and objects carry for one small effect each.

namespace DBConfig {
class Gm;
}

namespace Engine {
class Button;
class Camera;
class Image;
class InputField;
class RenderTexture;
class Toggle;
} // namespace Engine

namespace TansyGame {

class MasterData;
class UIText;

/// Shrinks an interactable button while it is pressed, and brings it back when released.
class ButtonClickAnima final : public Behaviour, public PressHandler {
    ENGINE_TYPE(ButtonClickAnima, Behaviour);

public:
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

    float m_ButtonScale = 0.7F;

protected:
    void OnCreate() override;
    void OnTeardown() override;

private:
    bool Moves() const;

    Ref<Button> m_Btn;
    Vector3 m_LocalScale{1, 1, 1};
    Tween m_Tween;
};

/// Scales an object down on screens narrower than 6:13, never above `m_MaximumScale`.
class CustomUIScaler final : public Behaviour {
    ENGINE_TYPE(CustomUIScaler, Behaviour);

public:
    static float Factor(Vector2 screen, float maximumScale);

    float m_MaximumScale = 1;

protected:
    void OnCreate() override;
    void OnEnabled() override;

private:
    Vector3 m_SelfScale{1, 1, 1};
};

/// Renders a camera into a picture that an image shows.
class RenderTextureHelper final : public Behaviour {
    ENGINE_TYPE(RenderTextureHelper, Behaviour);

public:
    Ref<Image> m_RawImage;
    Ref<Camera> m_EffectCamera;
    Vector2 m_RenderTextSize{512, 512};

protected:
    void OnFirstFrame() override;
    void OnTeardown() override;

private:
    Ref<RenderTexture> m_texture;
};

/// The target of the animation events that end an opening box's show.
class AnimationEventHelper final : public Behaviour {
    ENGINE_TYPE(AnimationEventHelper, Behaviour);

public:
    static void GachaOpenBox();
    static void BattleOpenSkillBox();
};

/// Hides the advert mark from a player whose month card skips adverts.
class AdvIconController final : public Behaviour {
    ENGINE_TYPE(AdvIconController, Behaviour);

public:
    Ref<SceneObject> m_AdvIcon;

protected:
    void OnEnabled() override;
};

/// Drifts a menu button from edge to edge of its parent: the bottom, then the right, the top and the left.
class FloatageMenu final : public Behaviour {
    ENGINE_TYPE(FloatageMenu, Behaviour);

public:
    void StartAnima();
    int32_t GetIndex();

    float m_Duration = 2;

protected:
    void OnDisabled() override;

private:
    int32_t m_LastIndex = 0;
    Tween m_Tween;
};

/// Opens the help statement of its id.
class HelpBtnComponent final : public Behaviour {
    ENGINE_TYPE(HelpBtnComponent, Behaviour);

public:
    int32_t m_cfgId = 0;

protected:
    void OnCreate() override;
};

/// Calls the authored event whose value matches a text.
class GOA_StringCompareChoiceCall final : public Behaviour {
    ENGINE_TYPE(GOA_StringCompareChoiceCall, Behaviour);

public:
    struct StringCompareCall {
        ENGINE_STRUCT(StringCompareCall);

        std::string m_value;
        /// Authored as the message that the object's components hear.
        std::string m_targetMethod;
    };

    void Call(std::string_view value);
    void SelfCallTest(std::string_view value) { Call(value); }

    bool m_ignoreCase = true;
    std::vector<StringCompareCall> m_targetCallList;
};

/// One leader of a list of leaders.
class MasterInfo final : public Behaviour {
    ENGINE_TYPE(MasterInfo, Behaviour);

public:
    using Action = std::function<void(const Shared<MasterData>&)>;

    void SetInfo(Shared<MasterData> data, Action action);
    Ref<Toggle> toggle() const { return m_toggle; }

    Ref<Image> m_role_icon;
    Ref<SceneObject> m_lockGo;
    Ref<Toggle> m_toggle;
    Ref<SceneObject> m_follow;

private:
    Action m_action;
    Shared<MasterData> m_data;
};

/// One command of the game master's window.
class OrderNode final : public Behaviour {
    ENGINE_TYPE(OrderNode, Behaviour);

public:
    static constexpr int32_t kTestBattle = 107;

    Row<DBConfig::Gm> data() const { return m_Data; }
    void SetData(Row<DBConfig::Gm> row);
    void Run();

    Ref<UIText> text;
    Ref<InputField> field;
    Ref<Button> sure;
    Ref<UIText> content;

protected:
    void OnEnabled() override;

private:
    Row<DBConfig::Gm> m_Data;
};

} // namespace TansyGame
