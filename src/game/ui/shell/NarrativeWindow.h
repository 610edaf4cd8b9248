#pragma once

#include "engine/core/Delegate.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/refs/HandleRef.h"

#include <memory>

namespace DBConfig {
class Show;
}

namespace Engine {
class CanvasGroup;
}

namespace OrvenKit {
class AssetReference;
}

namespace TansyGame {

class UIColorEffect;

/// The side of the screen on which a line is spoken.
enum class StageType : int32_t { Unknown = 0, Left = 1, Right = 2 };
/// How a speaker comes forward: fresh, back again, or still the one speaking.
enum class ShowInType : int32_t { FirstIn = 0, BackToFront = 1, Keep = 2 };

/// One line of a scene and the figure of its speaker, made when the line is first shown.
class Dailog {
public:
    explicit Dailog(Row<DBConfig::Show> cfg);
    Dailog(const Dailog&) = delete;
    Dailog& operator=(const Dailog&) = delete;
    ~Dailog();

    const DBConfig::Show& cfg() const { return *m_cfg; }
    StageType stagetype() const { return m_type; }
    Ref<SceneObject> role() const { return m_role; }

    /// Loads the figure, faded out, once.
    void Init();
    void DoInAction(ShowInType showType);
    /// What the speaker does when his line is over. Gives the seconds until the next line.
    float DoOutAction();
    void SetRoleVisible(bool visible, float time);
    void SetBodyColorEffect(float value);
    void Hide();
    void Dispose();

private:
    Row<DBConfig::Show> m_cfg;
    StageType m_type;
    Ref<SceneObject> m_role;
    Ref<CanvasGroup> m_roleCanvas;
    Ref<Transform> m_body;
    std::vector<Ref<UIColorEffect>> m_bodyEffects;
    Ref<SceneObject> m_emoji;
    OrvenKit::HandleRef<OrvenKit::AssetReference> m_objRefer;
};

/// One side of the screen: where its speakers stand, its arrow and its name; the speech box is shared.
class DailogStage {
public:
    struct Parts {
        Ref<Transform> rolesNode;
        Ref<CanvasGroup> arrow;
        Ref<UIText> name;
        Ref<Transform> contentNode;
        Ref<UIText> content;
        Ref<Image> showItem;
        Ref<SceneObject> showItemBg;
    };

    DailogStage(Parts parts, StageType type);

    Dailog* dailog() const { return m_dailog; }

    void Show(Dailog& line, StageType lastType);
    void SetToStage(Dailog& line);
    /// True when the side has no speaker yet, or another figure.
    bool CheckShow(const Dailog& line) const;
    /// Takes the line down. Gives the seconds to wait.
    float Back();
    void Clear();

private:
    Parts m_parts;
    StageType m_type;
    Dailog* m_dailog = nullptr;
};

/// Plays a short conversation, a group of `Show` rows: speakers on the left and the right, each line with its
/// speaker's figure, name and words, and perhaps a face and an item. A tap goes on, the skip button ends it. Opened
/// with the group and, as a second argument, an action run once when it is over. The guide system is held meanwhile.
class NarrativeWindow final : public UIWindow {
    ENGINE_TYPE(NarrativeWindow, UIWindow);

public:
    void InitNarrative(int32_t group);
    void DoNext();
    void ShowNext(StageType lastType);
    void CloseWindow();
    void Clear();
    DailogStage& GetStage(StageType type);
    Dailog* currentDailog() const;
    int32_t currentIndex() const { return m_currentIndex; }
    int32_t count() const { return static_cast<int32_t>(m_dailogPool.size()); }
    void OnClickNaxt();

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;
    void OnAfterClose() override;
    void OnFixedStep() override;
    void OnDispose() override;

private:
    Ref<Button> m_nextDailogBtn;
    Ref<Button> m_skipBtn;
    Ref<Transform> m_left_roles_node;
    Ref<Transform> m_right_roles_node;
    Ref<Image> m_showItemIcon;
    Ref<SceneObject> m_showItemBg;
    Ref<Transform> m_contentNode;
    Ref<CanvasGroup> m_contentArrowLeft;
    Ref<CanvasGroup> m_contentArrowRight;
    Ref<UIText> m_contentLeftName;
    Ref<UIText> m_contentRightName;
    Ref<UIText> m_content;

    int32_t m_groupId = 0;
    std::vector<std::unique_ptr<Dailog>> m_dailogPool;
    std::unique_ptr<DailogStage> m_leftStage;
    std::unique_ptr<DailogStage> m_rightStage;
    int32_t m_currentIndex = -1;
    Delegate<> m_narrativeDoneAction;
    float m_nextCd = 0;
};

} // namespace TansyGame
