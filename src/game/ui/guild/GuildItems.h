#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Shared.h"
#include "engine/ui/Widget.h"
#include "game/Game.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
} // namespace Engine

namespace TansyGame {

namespace Msg {
struct GuildBaseInfo;
struct GuildChat;
struct GuildDetailsInfo;
struct GuildMember;
struct GuildPowerApply;
} // namespace Msg

class BtnCost;
class CommonList;
class UIText;

/// A chat message row's `Type` of a phrase; every other is a face.
constexpr int32_t kGuildPhrase = 1;

/// A guild's card: emblem, name, number and members against the level's cap. In the list of guilds to join it offers a
/// look and a join; for a guild already shown in full, its details.
class GuildBaseInfoItem final : public Widget {
    ENGINE_TYPE(GuildBaseInfoItem, Widget);

public:
    /// The members that a guild of that level holds; a level past the table's last uses the last.
    static int32_t MemberCap(int32_t level);

    /// A null guild, which a home page that has not come yet gives, leaves the card as it is.
    void SetData(const Shared<Msg::GuildBaseInfo>& info, bool isJoin);

private:
    Ref<Image> m_Icon;
    Ref<UIText> m_GuildName;
    Ref<UIText> m_GuildId;
    Ref<UIText> m_MemberNum;
    Ref<UIText> m_Level;
    Ref<Button> m_BtnLook;
    Ref<Button> m_BtnDetail;
    Ref<Button> m_BtnJoin;
};

/// A line of the guild chat: a member's phrase or face, or a line of the guild's own news, whose text is its name.
class GuildChatItem final : public Widget {
    ENGINE_TYPE(GuildChatItem, Widget);

public:
    void SetChatData(const Msg::GuildChat& chat);

private:
    void SetGuildChat(const Msg::GuildChat& chat);

    Ref<Image> m_HeadIcon;
    Ref<Image> m_HeadFrame;
    Ref<Image> m_Flag;
    Ref<Image> m_Emoji;
    Ref<UIText> m_ChatMessage;
    Ref<UIText> m_PlayerName;
    Ref<UIText> m_SendTime;
};

/// A member's request for energy, on a card that slides in from the right and out to the left.
class GuildGetPowerItem final : public Widget {
    ENGINE_TYPE(GuildGetPowerItem, Widget);

public:
    /// Where a card waits, off the screen to the right.
    static constexpr float kOffScreen = 2000;

    void SetData(const Msg::GuildPowerApply& data);
    void Show();
    void Hide();

    bool isShow = false;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Place(float x);
    void Slide(float to);

    Ref<Image> m_HeadIcon;
    Ref<Image> m_HeadFrame;
    Ref<UIText> m_PlayerName;
    Ref<BtnCost> m_Power;
    Ref<Button> m_BtnSend;
    Ref<RectTransform> m_Rect;
    Tween m_Tween;
    Vector2 m_InitPos{};
};

/// A guild's labels, by name.
class GuildLabelItem final : public Widget {
    ENGINE_TYPE(GuildLabelItem, Widget);

public:
    /// The label ids of a mask, ascending: bit i is label i + 1, for as many labels as the table has.
    static std::vector<int32_t> LabelsOf(int32_t labels);

    void SetLabel(int32_t labels);

private:
    Ref<CommonList> m_LabelList;
};

/// A guild's level, join level, type and state.
class GuildInfoItem final : public Widget {
    ENGINE_TYPE(GuildInfoItem, Widget);

public:
    /// Leaves the texts as they are unless the details are whole.
    void SetInfo(const Shared<Msg::GuildDetailsInfo>& detailInfo, int32_t stateLanguageId);

private:
    Ref<UIText> m_GuildLv;
    Ref<UIText> m_GuildLimit;
    Ref<UIText> m_GuildType;
    Ref<UIText> m_GuildState;
};

/// A member's row in the guild's details; a tap on the portrait offers what the viewer may do to that member.
class GuildMemberInfoItem final : public Widget {
    ENGINE_TYPE(GuildMemberInfoItem, Widget);

public:
    /// Whether a viewer of that rank and code may act on a member of that code.
    static bool MayOperate(int32_t viewerRank, int32_t viewerCode, int32_t memberCode);

    void SetMemberInfo(const Shared<Msg::GuildMember>& info);

private:
    void OpenOperations();

    Ref<Image> m_Bg;
    Ref<Button> m_BtnHead;
    Ref<Image> m_Head;
    Ref<Image> m_HeadFrame;
    Ref<Image> m_Flag;
    Ref<UIText> m_NickName;
    Ref<UIText> m_Job;
    Ref<UIText> m_OnlineState;
    Ref<UIText> m_Contribute;
    Ref<UIText> m_HelpCount;
    Ref<UIText> m_Stage;
    Shared<Msg::GuildMember> m_Info;
};

} // namespace TansyGame
