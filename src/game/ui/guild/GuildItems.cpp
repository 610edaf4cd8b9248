/*
 * Fills the reusable pieces of the guild screens from server messages and table rows. Each widget
 * is handed a message or a plain value, resolves its ids through the tables and writes texts,
 * sprites and clicks; a click then asks NetGuild or opens a window and changes no data here. The
 * energy card also keeps state of its own, its slide and whether it is in view, so its calls
 * depend on order. A member's row keeps the member it was given and reads it again when its
 * portrait is tapped.
 */
#include "game/ui/guild/GuildItems.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetGuild.h"
#include "game/messages/GuildMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/Guild.h"
#include "game/tables/GuildIcon.h"
#include "game/tables/GuildLabel.h"
#include "game/tables/GuildMessage.h"
#include "game/tables/MainMaps.h"
#include "game/tables/system/Global.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/guild/GuildDetailWindows.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/UIValues.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/text/Format.h"

#include <charconv>

namespace TansyGame {

namespace {

constexpr float kSlideSeconds = 0.7F;
constexpr int32_t kTextGuildNumber = 1000427;
constexpr int32_t kTextAsksForEnergy = 1000443;
constexpr int32_t kTextGuildLevel = 1000413;
constexpr int32_t kTextJoinLevel = 1000415;
constexpr int32_t kTextType = 1000416;
constexpr int32_t kTextState = 1000414;
constexpr int32_t kTextOnline = 1000436;
constexpr int32_t kTextChairman = 1000434;
constexpr int32_t kTextMember = 1000435;
constexpr std::string_view kOwnRow = "rank_2";
constexpr std::string_view kOtherRow = "rank_6";

} // namespace

// -- The guild's card ------------------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildBaseInfoItem)
{
    ENGINE_FIELDS(m_Icon, m_GuildName, m_GuildId, m_MemberNum);
    // SetData tests each of these before it sets a text or a click on it, so a card may go without
    // them.
    ENGINE_OPTIONAL_FIELDS(m_Level, m_BtnLook, m_BtnDetail, m_BtnJoin);
}

// Brings the level into the table's range and reads that row's Num. The first and last keys serve
// as the bounds, so the keys have to run in ascending order. With keys 1 to 10, level 0 reads row
// 1 and level 12 reads row 10.
int32_t GuildBaseInfoItem::MemberCap(int32_t level)
{
    const auto keys = DBConfig::Guild::GetKeys();
    // An empty table has no keys[0] to read, so it has to be ruled out before the clamp.
    if (keys.Count() == 0) {
        return 0;
    }
    // Levels below the first, which a new guild's empty record has, take the first.
    const int32_t shown = std::clamp(level, keys[0], keys[keys.Count() - 1]);
    const Row<DBConfig::Guild> row = DBConfig::Guild::Get(shown);
    // A gap in the keys can still leave a level within the range without a row; its cap is then 0.
    return row ? row->Num : 0;
}

void GuildBaseInfoItem::SetData(const Shared<Msg::GuildBaseInfo>& info, bool isJoin)
{
    if (!info) {
        return;
    }
    // Icon 0 is shown as row 1. An id that has no row leaves the sprite as it was.
    if (const Row<DBConfig::GuildIcon> icon = DBConfig::GuildIcon::Get(info->m_icon == 0 ? 1 : info->m_icon)) {
        CommonUtils::SetSpriteByConfigPath(m_Icon, icon->Icon);
    }
    // With 12 members and a level whose Num is 30, this reads "12/30".
    m_MemberNum->SetText(StringUtils::Format("{0}/{1}", int32_t{info->m_num}, MemberCap(info->m_level)));
    m_GuildId->SetText(DBConfig::Language::GetStringFormat(kTextGuildNumber, info->m_code));
    m_GuildName->SetText(CommonUtils::SentText(info->m_name));
    if (m_Level) {
        m_Level->SetText(StringUtils::Format("Lv.{0}", int32_t{info->m_level}));
    }
    // The clicks run after this call has ended, so they hold the plain number and not the message.
    const int32_t code = info->m_code;
    UIExtension::Show(m_BtnLook, isJoin);
    UIExtension::Show(m_BtnDetail, !isJoin);
    UIExtension::Show(m_BtnJoin, isJoin);
    // Look and details send the same request; only isJoin decides which of the two buttons is
    // offered.
    const auto look = [code] { NetGuild::sharedInstance().RequestGuildLook(code); };
    if (m_BtnLook) {
        UIExtension::OnClickSet(m_BtnLook, look);
    }
    if (m_BtnDetail) {
        UIExtension::OnClickSet(m_BtnDetail, look);
    }
    if (m_BtnJoin) {
        UIExtension::OnClickSet(m_BtnJoin, [code] { NetGuild::sharedInstance().RequestGuildJoin(code); });
    }
}

// -- A line of the chat ----------------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildChatItem)
{
    ENGINE_FIELDS(m_ChatMessage);
    ENGINE_OPTIONAL_FIELDS(m_HeadIcon, m_HeadFrame, m_Flag, m_Emoji, m_PlayerName, m_SendTime);
}

// A message id of 0 marks the guild's own line, and then only the message text is set.
// GuildMainWindow::SetMessage picks the cell by the same test, so the two have to stay in step.
void GuildChatItem::SetChatData(const Msg::GuildChat& chat)
{
    if (chat.m_chatCfgId != 0) {
        SetGuildChat(chat);
    } else {
        // A line of the guild's own, such as a member's joining, whose whole text is the name's field, as sent.
        m_ChatMessage->SetText(CommonUtils::SentText(chat.m_name));
    }
}

void GuildChatItem::SetGuildChat(const Msg::GuildChat& chat)
{
    const bool mine = chat.m_code == UIValues::PlayerCode();
    // On the player's own lines the flag comes from NetHead and not from the message, so an old
    // line shows the flag that NetHead holds now.
    CommonUtils::SetFlagIcon(m_Flag, mine ? NetHead::sharedInstance().flagId() : chat.m_flag);
    if (m_PlayerName) {
        m_PlayerName->SetText(CommonUtils::GetPlayerName(chat.m_name, chat.m_code));
    }
    CommonUtils::SetHeadIcon(m_HeadIcon, chat.m_head);
    CommonUtils::SetHeadFrame(m_HeadFrame, chat.m_headBox);
    if (m_SendTime) {
        // The age of the line when it is drawn; it does not count on by itself.
        m_SendTime->SetText(CommonUtils::GetShortTimeStr(GameTime::GetServerTime(false) - chat.m_time));
    }
    const Row<DBConfig::GuildMessage> row = DBConfig::GuildMessage::Get(chat.m_chatCfgId);
    // The sender is filled in by now, so an unknown message id loses only the phrase or face.
    if (!row) {
        return;
    }
    // The face's parent is switched and not the image alone, so whatever surrounds the face goes
    // with it.
    const Ref<SceneObject> bubble = m_Emoji ? m_Emoji->transform()->parent()->sceneObject() : nullptr;
    if (row->Type == kGuildPhrase) {
        if (bubble) {
            bubble->SetActive(false);
        }
        m_ChatMessage->SetTextById(row->MessgaeDec);
        return;
    }
    // A phrase and a face exclude each other: each branch undoes what the other may have left in
    // the cell.
    m_ChatMessage->SetText("");
    if (bubble) {
        bubble->SetActive(true);
    }
    CommonUtils::SetSpriteByConfigPath(m_Emoji, row->Expression);
}

// -- A request for energy --------------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildGetPowerItem)
{
    ENGINE_FIELDS(m_HeadIcon, m_HeadFrame, m_PlayerName, m_Power, m_BtnSend, m_Rect);
}

// Shows who asks and how much energy a gift costs. A name with an '@' carries a player code behind
// it: "x@123" gives 123, and the name shown is made from that code.
void GuildGetPowerItem::SetData(const Msg::GuildPowerApply& data)
{
    std::string name = CommonUtils::GetPlayerName(data.m_name, 0);
    if (const size_t at = name.find('@'); at != std::string::npos) {
        int32_t code = 0;
        const std::string_view digits = std::string_view(name).substr(at + 1);
        // The digits are a view into the name, so they have to be parsed before the name is
        // assigned anew. Without a leading number the code stays 0, which is logged, and the card
        // is filled all the same.
        std::from_chars(digits.data(), digits.data() + digits.size(), code);
        if (code < 1) {
            ULogFile::sharedInstance().LogError("公会玩家名字异常:{0}", data.m_name);
        }
        name = CommonUtils::GetPlayerName("", code);
    }
    m_PlayerName->SetText(DBConfig::Language::GetStringFormat(kTextAsksForEnergy, name));
    CommonUtils::SetHeadFrame(m_HeadFrame, data.m_headBox);
    CommonUtils::SetHeadIcon(m_HeadIcon, data.m_head);
    // The same setting is the worth of one gift in GuildGetPowerWindow's total.
    m_Power->SetCostInfo(CommonUtils::kItemEnergy, DBConfig::Global::GetIntValue("Guild_EnergNum"), 0);
    UIExtension::OnClickSet(m_BtnSend, [] { NetGuild::sharedInstance().RequestGuildPowerGift(); });
}

// Takes the height from the layout and parks the card off the screen. Show and Hide read
// m_InitPos, so this has to run before them: with a start of 0, Show would slide from 0 to 0.
void GuildGetPowerItem::OnEnabled()
{
    m_InitPos = {kOffScreen, m_Rect->anchoredPosition().y};
    m_Rect->SetAnchoredPosition(m_InitPos);
}

// Stops a slide halfway and marks the card as out of view, which agrees with OnEnabled parking it
// again.
void GuildGetPowerItem::OnDisabled()
{
    isShow = false;
    m_Tween.Kill();
    m_Tween = {};
}

void GuildGetPowerItem::Place(float x)
{
    m_Rect->SetAnchoredPosition({x, m_InitPos.y});
}

// Starts from wherever the card is now and takes the same time for any distance. Each step changes
// x alone and reads y afresh.
void GuildGetPowerItem::Slide(float to)
{
    const Ref<RectTransform> rect = m_Rect;
    m_Tween = Tween::Between(this, m_Rect->anchoredPosition().x, to, kSlideSeconds,
                             [rect](float x) { rect->SetAnchoredPosition({x, rect->anchoredPosition().y}); });
}

// The old slide is ended first, or two tweens would move the same card. The card starts again from
// the right even if it is already in view.
void GuildGetPowerItem::Show()
{
    m_Tween.Kill();
    Place(m_InitPos.x);
    Slide(0);
    isShow = true;
}

// A card in view slides from 0 to -2000, while one out of view is put back at 2000 without moving
// across the screen. As isShow falls before the slide begins, a second Hide during it cuts it
// short and parks the card on the right.
void GuildGetPowerItem::Hide()
{
    m_Tween.Kill();
    if (!isShow) {
        Place(m_InitPos.x);
        return;
    }
    isShow = false;
    Slide(-kOffScreen);
}

// -- Labels ----------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildLabelItem)
{
    ENGINE_FIELDS(m_LabelList);
}

// A mask of 5, binary 101, gives labels 1 and 3 when the table has at least three.
std::vector<int32_t> GuildLabelItem::LabelsOf(int32_t labels)
{
    std::vector<int32_t> ids;
    // The mask has 32 bits, and a shift by 32 or more would be undefined, however many labels the
    // table holds.
    const int32_t count = std::min(DBConfig::GuildLabel::GetKeys().Count(), 32);
    for (int32_t bit = 0; bit < count; ++bit) {
        if (((static_cast<uint32_t>(labels) >> bit) & 1U) != 0) {
            ids.push_back(bit + 1);
        }
    }
    return ids;
}

void GuildLabelItem::SetLabel(int32_t labels)
{
    const std::vector<int32_t> ids = LabelsOf(labels);
    // The ids are captured by value, as the local vector ends with this call.
    m_LabelList->SetListData(static_cast<int32_t>(ids.size()), [ids](int32_t index, Ref<Transform> cell) {
        const Row<DBConfig::GuildLabel> row = DBConfig::GuildLabel::Get(ids[index]);
        const Ref<Transform> label = cell->Find("Label");
        if (row && label) {
            label->GetComponent<UIText>()->SetTextById(row->LabeDec);
        }
    });
}

// -- Level, join level, type and state -------------------------------------------------------------------------------

ENGINE_REGISTER(GuildInfoItem)
{
    ENGINE_FIELDS(m_GuildLv, m_GuildLimit, m_GuildType, m_GuildState);
}

// Each value is put into its own caption text. The caller chooses the state's text by id, as the
// state is not read from the details.
void GuildInfoItem::SetInfo(const Shared<Msg::GuildDetailsInfo>& detailInfo, int32_t stateLanguageId)
{
    if (!detailInfo || !detailInfo->m_base || !detailInfo->m_setInfo) {
        return;
    }
    const Msg::GuildBaseInfo& base = *detailInfo->m_base;
    const Msg::GuildSetInfo& settings = *detailInfo->m_setInfo;
    using DBConfig::Language;
    m_GuildLv->SetText(Language::GetStringFormat(kTextGuildLevel, int32_t{base.m_level}));
    m_GuildLimit->SetText(Language::GetStringFormat(kTextJoinLevel, int32_t{settings.m_joinLevel}));
    // Any type but 0 reads as public.
    m_GuildType->SetText(Language::GetStringFormat(
        kTextType, Language::GetString(settings.m_type != 0 ? UITexts::kPublic : UITexts::kPrivate)));
    m_GuildState->SetText(Language::GetStringFormat(kTextState, Language::GetString(stateLanguageId)));
}

// -- A member --------------------------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildMemberInfoItem)
{
    ENGINE_FIELDS(m_Bg, m_BtnHead, m_Head, m_HeadFrame, m_Flag, m_NickName, m_Job, m_OnlineState, m_Contribute,
                  m_HelpCount, m_Stage);
}

// The chairman with code 100 may act on member 200 but not on 100, and member 200 only on 200.
// These are the cases of GuildMemberOperateWindow: expelling or handing over the chair, and
// leaving.
bool GuildMemberInfoItem::MayOperate(int32_t viewerRank, int32_t viewerCode, int32_t memberCode)
{
    switch (viewerRank) {
    case kGuildChairman:
        return memberCode != viewerCode;
    case kGuildMember:
        return memberCode == viewerCode;
    default:
        return true;
    }
}

// The info is read without a test, so it must not be null.
void GuildMemberInfoItem::SetMemberInfo(const Shared<Msg::GuildMember>& info)
{
    m_Info = info;
    CommonUtils::SetHeadIcon(m_Head, info->m_head);
    CommonUtils::SetHeadFrame(m_HeadFrame, info->m_headBox);
    CommonUtils::SetFlagIcon(m_Flag, info->m_flagId);
    m_NickName->SetText(CommonUtils::GetPlayerName(info->m_name, info->m_code));
    m_HelpCount->SetText(std::to_string(info->m_help));
    m_Contribute->SetText(std::to_string(info->m_contribution));
    const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(info->m_mainStageId);
    // A stage id without a row leaves the text empty.
    m_Stage->SetText(stage ? DBConfig::Language::GetString(UITexts::kStage) + std::to_string(stage->MapsTitle) : "");
    // A last offline time of 0 means that the member is online; otherwise the text tells the time
    // since then.
    m_OnlineState->SetText(info->m_lastOffLine != 0
                               ? CommonUtils::GetOfflineTime(GameTime::GetServerTime(false) - info->m_lastOffLine)
                               : DBConfig::Language::GetString(kTextOnline));
    m_Job->SetTextById(info->m_memberType != 0 ? kTextChairman : kTextMember);
    UISprites::SetSprite(m_Bg, UISprites::kCompetitionAtlas,
                         info->m_code == UIValues::PlayerCode() ? kOwnRow : kOtherRow);
    // The click reads m_Info when tapped, so a row filled again acts on its latest member.
    UIExtension::OnClickSet(m_BtnHead, {this, &GuildMemberInfoItem::OpenOperations});
}

void GuildMemberInfoItem::OpenOperations()
{
    // The viewer's own record is fetched at the tap, so a change of rank since the row was filled
    // counts. Without that record nothing opens.
    const Shared<Msg::GuildMember> my = NetGuild::sharedInstance().GetMyGuildMemberInfo();
    if (!m_Info || !my || !MayOperate(my->m_memberType, my->m_code, m_Info->m_code)) {
        return;
    }
    WindowIDsStaticCache::TryGetOrOpenWindow<GuildMemberOperateWindow>(m_BtnHead->transform(), m_Info);
}

} // namespace TansyGame
