#pragma once

#include "engine/ui/Widget.h"
#include "game/Game.h"
#include "game/tables/runtime/Row.h"

#include <string_view>

namespace DBConfig {
class LoopActivityShow;
}

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace TansyGame {

class UIText;

/// The kinds of window that show the rotating event, as its tabs' rows name them.
enum class LoopActivityWindowType : int32_t { NormalLoopActivity = 1, LoopActivityWeapon = 2, LoopActivityMaster = 3 };

/// The kinds of page of a round, as its tabs' rows name them.
enum class LoopActivityType : int32_t {
    None = 0,
    LoopTask = 1,
    LoopShop = 2,
    LoopChange = 3,
    LoopBox = 4,
    LoopGacha = 5
};

/// A page of the rotating event: the title and time left of the tab it shows, and whatever its kind lists. The
/// event's window holds each page under a node named after the tabs' template, and opens it with the tab's row.
class LoopActivityBase : public Widget {
    ENGINE_TYPE(LoopActivityBase, Widget);

public:
    /// The folder of the extra templates that a tab places on its page.
    static constexpr std::string_view kResFolder = "UI/Window/Prefabs/Activity/";

    void OpenActivityUI(Row<DBConfig::LoopActivityShow> row);
    /// The round now running, or 1 before the server has told it.
    static int32_t CurrentLoop();

    Row<DBConfig::LoopActivityShow> loopActivityShow() const { return m_LoopActivityShow; }

protected:
    void OnCreate() override;
    void OnTeardown() override;

    /// Gathers what the page lists.
    virtual void GetActivityData() {}
    /// Shows the page again; an override calls this first.
    virtual void RefreshActivityUI();

    Row<DBConfig::LoopActivityShow> m_LoopActivityShow;

private:
    void Init();
    /// A page keeps the first extra template it was given for as long as it lives.
    void LoadShowRes(std::string_view name);

    Ref<Image> m_BoxBg;
    Ref<UIText> m_TxtActivityName;
    Ref<UIText> m_TxtActivityTime;
    Ref<Transform> m_UIShowNode;
    Ref<Button> m_BtnHide;
    Ref<SceneObject> m_ShowObj;
};

} // namespace TansyGame
