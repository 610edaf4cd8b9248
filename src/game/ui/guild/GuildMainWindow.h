#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/UIPointerClickWindow.h"
#include "game/ui/framework/UIWindow.h"
#include "kit/core/services/Timer.h"

namespace Engine {
class Sequencer;
}

namespace TansyGame {

class LoopList;

class CommonList;
class GuildBaseInfoItem;
class GuildGetPowerItem;
class ScrollViewNevigation;
class UIText;

/// The home of a player's guild: its card, its chat, and energy between members: the player asks the guild a few
/// times a day, a while apart, and gives to the first member who asks. Opened by the lobby's guild button while the
/// player is in a guild; leaving the guild swaps it for the way to join or found one.
class GuildMainWindow final : public UIWindow {
    ENGINE_TYPE(GuildMainWindow, UIWindow);

public:
    /// Seconds of the cool-down left after a request made at `lastAsked`; 0 or less once over, and 0 without one.
    static float CoolDownLeft(int32_t lastAsked, int32_t coolDown, int32_t now);

protected:
    void OnBeforeOpen() override;
    void OnBeforeClose() override;
    void OnDispose() override;

private:
    void OnShowMenu(bool isShow);
    void OnApllyPower();
    void AskForEnergy();
    void RefresSendPower();
    void OnShowGuildDtail();
    void OnGuildMemberList();
    void SetMessage();
    void OnGetPower();
    void OnGuildQuit();
    void CancelTimer();

    Ref<GuildBaseInfoItem> m_GuildInfo;
    Ref<CommonList> m_GuildChatList;
    Ref<ScrollViewNevigation> m_ScrollViewNevigation;
    Ref<SceneObject> m_ChatItemSelf;
    Ref<SceneObject> m_ChatItemOther;
    Ref<SceneObject> m_GuildMessage;
    /// Shown while the chat has no line.
    Ref<SceneObject> m_ChatEmpty;
    Ref<GuildGetPowerItem> m_GetPowerItem1;
    Ref<GuildGetPowerItem> m_GetPowerItem2;
    Ref<UIText> m_ApllyPowerCount;
    Ref<UIText> m_ApllyPowerTime;
    Ref<Button> m_BtnShowMenu;
    Ref<Button> m_BtnHideMenu;
    Ref<Sequencer> m_MenuAnimaIn;
    Ref<Sequencer> m_MenuAnimaOut;
    Ref<Button> m_BtnChat;
    Ref<Button> m_BtnGetPower;
    Ref<Button> m_BtnTask;
    Ref<Button> m_BtnGuildShop;
    HandleRef<OrvenKit::Timer> m_Timer;
};

/// The energy that members have given the player, to collect at once.
class GuildGetPowerWindow final : public UIWindow {
    ENGINE_TYPE(GuildGetPowerWindow, UIWindow);

public:
    /// How a giver is named: a nameless one, "@" and a code, by that code.
    static std::string GiverText(std::string_view giver);

protected:
    void OnAwake() override;
    void OnBeforeOpen() override;

private:
    Ref<Button> m_BtnClose;
    Ref<Button> m_BtnGet;
    Ref<LoopList> m_PowerList;
    /// How much energy the gifts come to.
    Ref<UIText> m_Total;
};

/// The phrases and faces that a member may say in the guild chat, a tab each; one tap says it.
class GuildMessageWindow final : public UIPointerClickWindow {
    ENGINE_TYPE(GuildMessageWindow, UIPointerClickWindow);

protected:
    void OnBeforeOpen() override;

private:
    Ref<Toggle> m_TogMessage;
    Ref<Toggle> m_TogFace;
    Ref<CommonList> m_MessageList;
    Ref<CommonList> m_FaceList;
};

} // namespace TansyGame
