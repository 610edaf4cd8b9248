#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/ui/events/Handlers.h"
#include "game/tables/runtime/Row.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/base/collections/List.h"

namespace DBConfig {
class Guild;
}

namespace Engine {
class Image;
}

namespace TansyGame {

class LoopList;

namespace Msg {
struct GuildMember;
}

class CommonList;
class GuildBaseInfoItem;
class GuildInfoItem;
class GuildLabelItem;
class UIText;

/// The player's own guild in full: card, labels, level and settings, experience towards the next level and the
/// members. The chairman reaches the editor from here, and any member may leave.
class GuildDetailWindow final : public UIWindow {
    ENGINE_TYPE(GuildDetailWindow, UIWindow);

public:
    struct Progress {
        float fill = 0;
        /// "Max" at the top level.
        std::string text;
    };

    /// The experience within its level over the `Guild` rows in order, each ending at its `exp`.
    static Progress ExpProgress(const List<Row<DBConfig::Guild>>& levels, int32_t exp);

protected:
    void OnBeforeOpen() override;

private:
    void OnMemberList();
    void OnGuildSet();
    void SetGuildExp(int32_t exp);

    Ref<Button> m_BtnBack;
    Ref<Button> m_BtnEditor;
    Ref<Button> m_BtnLeave;
    Ref<GuildBaseInfoItem> m_GuildBaseInfo;
    Ref<GuildLabelItem> m_GuildLabel;
    Ref<GuildInfoItem> m_GuildInfo;
    Ref<LoopList> m_MemberList;
    Ref<Image> m_ExpSlider;
    Ref<UIText> m_ExpValue;
};

/// Another guild in full, with the way to join it. Opened by a look from a guild's card.
class GuildOtherDetailWindow final : public UIWindow {
    ENGINE_TYPE(GuildOtherDetailWindow, UIWindow);

protected:
    void OnBeforeOpen() override;

private:
    Ref<Button> m_BtnJoin;
    Ref<GuildBaseInfoItem> m_GuildBaseInfo;
    Ref<GuildLabelItem> m_GuildLabel;
    Ref<GuildInfoItem> m_GuildInfo;
};

/// What the viewer may do to a member, beside the member's portrait: the chairman hands over the chair or expels, a
/// member leaves from their own row. A tap beside it closes it and reaches what lies beneath.
class GuildMemberOperateWindow final : public UIWindow, public ClickHandler {
    ENGINE_TYPE(GuildMemberOperateWindow, UIWindow);

public:
    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnBeforeOpen() override;

private:
    void SetLeaderOperate(const Shared<Msg::GuildMember>& member);
    void SetMemberOperate();
    static void SetButton(const Ref<Button>& button, int32_t textId, Delegate<> onClick);

    Ref<SceneObject> m_OperateObj;
    Ref<Button> m_BtnKickOut;
    Ref<Button> m_BtnQuit;
};

} // namespace TansyGame
