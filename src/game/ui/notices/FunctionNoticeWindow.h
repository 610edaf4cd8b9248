#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Widget.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"

#include <vector>

namespace DBConfig {
class MainMenu;
}

namespace TansyGame {

/// One feature on a page of the preview: its name, what is still missing, and its opening reward, to be claimed
/// once the feature's condition is met. Its menu id is set in the page's layout; an id without a row shows a closed
/// entry.
class FunctionNoticeNodeComponent final : public Widget {
    ENGINE_TYPE(FunctionNoticeNodeComponent, Widget);

public:
    void Refresh();
    void Show(Row<DBConfig::MainMenu> row);
    /// The preview's own rule, on live values: stage, level or days played.
    static bool CheckUnlock(Row<DBConfig::MainMenu> row);

    int32_t menuId() const { return m_mainMenuId; }

protected:
    void OnEnabled() override { Refresh(); }

private:
    int32_t m_mainMenuId = 0;
    Row<DBConfig::MainMenu> m_cfg;
    Ref<UIText> m_name;
    Ref<UIText> m_lock_info;
    Ref<UIText> m_item_num;
    Ref<Button> m_get_Btn;
    Ref<SceneObject> m_unclock_node;
    Ref<SceneObject> m_lock_node;
    Ref<SceneObject> m_got_node;
    Ref<SceneObject> m_close_node;
    Ref<SceneObject> m_reward_node;
};

/// A preview entry that stands alone, filled from the menu row that it is given, with the condition in words.
class FunctionNoticeComponent final : public Widget {
    ENGINE_TYPE(FunctionNoticeComponent, Widget);

public:
    void ShowUI(Row<DBConfig::MainMenu> row);
    static bool CheckUnlock(Row<DBConfig::MainMenu> row) { return FunctionNoticeNodeComponent::CheckUnlock(row); }
    static std::string GetLockInfo(Row<DBConfig::MainMenu> row);

private:
    Row<DBConfig::MainMenu> m_cfg;
    Ref<UIText> m_name;
    Ref<UIText> m_desc;
    Ref<UIText> m_lock_info;
    Ref<UIText> m_item_num;
    Ref<Image> m_icon;
    Ref<Image> m_item_icon;
    Ref<Image> m_item_bg;
    Ref<Button> m_get_Btn;
    Ref<SceneObject> m_unclock_node;
    Ref<SceneObject> m_lock_node;
    Ref<SceneObject> m_got_node;
};

/// A tab of the preview and its page. The tab that is on is the current one, which the window refreshes.
class FunctionNoticeMenuComponent final : public Widget {
    ENGINE_TYPE(FunctionNoticeMenuComponent, Widget);

public:
    void RefreshPage();
    static Ref<FunctionNoticeMenuComponent> curSelect();

protected:
    void OnCreate() override;
    void OnEnabled() override;

private:
    void OnValueChange(bool isOn);

    Ref<Toggle> m_toggle;
    Ref<SceneObject> m_page;
    std::vector<Ref<FunctionNoticeNodeComponent>> m_nodes;
};

/// The preview of the features still to come, in tabs, each with a one-time reward. Opened from its button on the
/// lobby's left bar.
class FunctionNoticeWindow final : public UIWindow {
    ENGINE_TYPE(FunctionNoticeWindow, UIWindow);

public:
    void ShowUI();
    void OnGetRewardSuccess(int32_t menuId);

protected:
    void OnAfterOpen() override;
};

} // namespace TansyGame
