#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

#include <set>

namespace Engine {
class Image;
class InputField;
} // namespace Engine

namespace TansyGame {

class LoopList;

namespace Msg {
struct GuildBaseInfo;
struct GuildDetailsInfo;
} // namespace Msg

class BtnCost;
class CommonList;
class GuildLabelItem;
class UIText;

/// What a guild's settings take in both the creation and the editor: an emblem, labels, a join level among the
/// choices, and whether anyone may join.
class GuildSettingsWindow : public UIWindow {
    ENGINE_TYPE(GuildSettingsWindow, UIWindow);

public:
    /// A choice before the first is the last, and one past the last is the first.
    static int32_t WrapJoinLimit(int32_t index, int32_t choices);

    int32_t selectedIconId() const { return m_SelectedIconId; }
    int32_t labels() const { return m_Labels; }
    int32_t joinLevel() const;
    bool isPublic() const { return m_IsPublic; }

protected:
    /// Hears the pickers' answers while the window is open; `labelItem` shows the labels chosen.
    void ListenToPickers(Ref<GuildLabelItem> labelItem);
    void BindSettingButtons(Ref<Button> changeIcon, Ref<Button> selectLabels);
    void OnSelectIcon(int32_t id);
    void OnSelectGuildLabels(int32_t mask);
    void SetJoinLimit(int32_t index);
    void SetGuildType();

    Ref<Image> m_GuildIcon;
    Ref<UIText> m_TxtType;
    Ref<Button> m_BtnTypeLeft;
    Ref<Button> m_BtnTypeRight;
    Ref<UIText> m_TxtLimit;
    Ref<Button> m_BtnLimitLeft;
    Ref<Button> m_BtnLimitRight;

    int32_t m_SelectedIconId = 0;
    int32_t m_Labels = 0;
    int32_t m_LimitLvIndex = 0;
    bool m_IsPublic = true;

private:
    Ref<GuildLabelItem> m_shownLabels;
};

/// The way into a guild for a player without one: a list of recommended guilds or of those that a search finds, each
/// to look at or join, and a panel on which to found one. Opened by the lobby's guild button, or on leaving a guild;
/// a join or a founding replaces it with the guild's home.
class GuildCreateWindow final : public GuildSettingsWindow {
    ENGINE_TYPE(GuildCreateWindow, GuildSettingsWindow);

protected:
    void OnBeforeOpen() override;

private:
    void RefreshSearchPanel();
    void RefreshCreatePanel();
    void ShowGuilds(const List<Shared<Msg::GuildBaseInfo>>& list);
    void Create();
    void OnJoin();
    void OnGuildDetailInfo(const Msg::GuildDetailsInfo& details);

    Ref<SceneObject> m_JoinPanel;
    Ref<SceneObject> m_CreatePanel;
    Ref<LoopList> m_GuildList;
    Ref<SceneObject> m_GuildNullTips;
    Ref<InputField> m_InputGuildName;
    Ref<Button> m_BtnSearch;
    Ref<Button> m_BtnClear;
    Ref<Button> m_BtnJoinCreate;
    Ref<BtnCost> m_JoinCreateCost;
    Ref<Button> m_BtnBack;
    Ref<Button> m_BtnChangeIcon;
    Ref<InputField> m_InputCreateGuildName;
    Ref<GuildLabelItem> m_labelItem;
    Ref<Button> m_BtnSelectGuildLabel;
    Ref<Button> m_BtnCreate;
    Ref<BtnCost> m_CreateCost;
    Ref<Button> m_BtnClose;
};

/// The chairman's editor of the guild's emblem, labels, join level and type, which starts from the guild's own.
class GuildEditorWindow final : public GuildSettingsWindow {
    ENGINE_TYPE(GuildEditorWindow, GuildSettingsWindow);

protected:
    void OnBeforeOpen() override;

private:
    void Save();

    Ref<Button> m_BtnClose;
    Ref<UIText> m_GuildName;
    Ref<Button> m_BtnChangeIcon;
    Ref<GuildLabelItem> m_LabelItem;
    Ref<Button> m_BtnSelectGuildLabel;
    Ref<Button> m_BtnSave;
};

/// The emblems to choose from; the one chosen is marked. Answers once, and closes.
class GuildIconWindow final : public UIWindow {
    ENGINE_TYPE(GuildIconWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    Ref<CommonList> m_IconList;
    Ref<Button> m_BtnClose;
};

/// The labels to choose from, five at most. Answers with the mask of those chosen, and closes.
class GuildLabelWindow final : public UIWindow {
    ENGINE_TYPE(GuildLabelWindow, UIWindow);

public:
    static constexpr int32_t kMostLabels = 5;

    /// Bit id - 1 of each label chosen.
    int32_t SelectedMask() const;

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    void OnToggle(Ref<Toggle> toggle, int32_t id, bool isOn);
    void ShowCount();

    Ref<CommonList> m_ListLabel;
    Ref<UIText> m_TxtSelectCount;
    Ref<Button> m_BtnOk;
    int32_t m_Labels = 0;
    std::set<int32_t> m_SelectedLabel;
};

} // namespace TansyGame
