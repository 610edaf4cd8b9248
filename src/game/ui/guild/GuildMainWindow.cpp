/*
 * Runs the guild's home window, the window for collecting given energy and the one for choosing a
 * chat line. Data lives in NetGuild: clicks send requests, and Guild signals call handlers that
 * read NetGuild again and redraw, so the handlers take no data of their own. The home window first
 * draws the energy count from what is already held, then asks for the home page, whose arrival
 * fills the card and the energy requests. Its own state is the countdown timer and which of two
 * request cards is in view.
 */
#include "game/ui/guild/GuildMainWindow.h"

#include "engine/animation/Sequencer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetGuild.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/messages/GuildMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/GuildSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/GuildMessage.h"
#include "game/tables/system/Global.h"
#include "game/ui/UI.h"
#include "game/ui/guild/GuildCreateWindows.h"
#include "game/ui/guild/GuildItems.h"
#include "game/ui/guild/GuildTaskWindow.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/ScrollViewNevigation.h"
#include "game/ui/widgets/UILists.h"
#include "kit/base/runtime/text/Format.h"

namespace TansyGame {

namespace {

constexpr int32_t kTipCoolingDown = 1000532;
constexpr int32_t kTipNoRequestsLeft = 1000437;
constexpr int32_t kTipShopSoon = 1000556;
constexpr int32_t kTextGaveEnergy = 1000445;
constexpr int32_t kTextNameless = 1000230;
constexpr int32_t kTextEnergyInAll = 3706046;

int32_t AskLimit()
{
    return DBConfig::Global::GetIntValue("Guild_askforEnergy");
}

// Added to and compared with server times in CoolDownLeft, so it has to be in their unit.
int32_t CoolDown()
{
    return DBConfig::Global::GetIntValue("Guild_askforEnergyTime");
}

/// The player's own record in the guild; the window opens only while there is one.
const Msg::PlayerGuildInfo* OwnInfo()
{
    const Shared<Msg::G2U_GuildInfo>& guild = NetGuild::sharedInstance().GetGuildInfo();
    // A bare pointer into NetGuild's info, without a share in it: read it at once and do not keep
    // it across a request or a signal.
    return guild && guild->m_ownInfo ? guild->m_ownInfo.get() : nullptr;
}

// Null until the page has come, which GuildBaseInfoItem::SetData accepts.
Shared<Msg::GuildBaseInfo> HomeGuild()
{
    const Shared<Msg::GuildHomePageInfo>& page = NetGuild::sharedInstance().GetGuildHomePageInfo();
    return page ? page->m_guildBaseInfo : nullptr;
}

} // namespace

// -- The guild's home ------------------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildMainWindow)
{
    ENGINE_FIELDS(m_GuildInfo, m_GuildChatList, m_ScrollViewNevigation, m_ChatItemSelf, m_ChatItemOther, m_GuildMessage,
                  m_GetPowerItem1, m_GetPowerItem2, m_ApllyPowerCount, m_ApllyPowerTime, m_BtnShowMenu, m_BtnHideMenu,
                  m_MenuAnimaIn, m_MenuAnimaOut, m_BtnChat, m_BtnGetPower, m_BtnTask, m_BtnGuildShop);
    type.Field("m_ChatEmpty", &Self::m_ChatEmpty).Optional();
}

// With a last request at 1000 and a cool-down of 600, 400 is left at 1200 and -100 at 1700. The
// result is not held at 0, so callers test for more than 0 or clamp it for display. A last time
// below 1 means no request yet and gives 0.
float GuildMainWindow::CoolDownLeft(int32_t lastAsked, int32_t coolDown, int32_t now)
{
    return lastAsked >= 1 ? static_cast<float>(coolDown + lastAsked - now) : 0.0F;
}

void GuildMainWindow::OnBeforeOpen()
{
    OnApllyPower();
    // Sets the opening state, with the show button visible and the hide button not.
    OnShowMenu(false);
    NetGuild::sharedInstance().RequestGuildHomePage();
    UIExtension::OnClickSet(m_BtnShowMenu, [this] { OnShowMenu(true); });
    UIExtension::OnClickSet(m_BtnHideMenu, [this] { OnShowMenu(false); });
    UIExtension::OnClickSet(m_BtnChat,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::GuildMessageWindow()); });
    UIExtension::OnClickSet(m_BtnGuildShop, [] { CommonUtils::ShowTips(kTipShopSoon); });
    UIExtension::OnClickSet(m_BtnGetPower, {this, &GuildMainWindow::AskForEnergy});
    UIExtension::OnClickSet(m_BtnTask,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::GuildTaskWindow()); });
    RedPointBadges::Bind(m_BtnGetPower->transform(), CondType::GuildRequestPower, SValue::Ctor(int32_t{0}));
    auto& guild = Sig().Guild;
    // A change of the guild's settings redraws the same things as a new home page, request cards
    // included.
    WhileOpen(guild.GuildHomePageInfo.Subscribe(this, &GuildMainWindow::OnShowGuildDtail));
    WhileOpen(guild.GuildSet.Subscribe(this, &GuildMainWindow::OnShowGuildDtail));
    WhileOpen(guild.GuildChat.Subscribe(this, &GuildMainWindow::SetMessage));
    WhileOpen(guild.GuildGetPower.Subscribe(this, &GuildMainWindow::OnGetPower));
    WhileOpen(guild.GuildQuit.Subscribe(this, &GuildMainWindow::OnGuildQuit));
    WhileOpen(guild.GuildSendPowerResult.Subscribe(this, &GuildMainWindow::RefresSendPower));
    WhileOpen(guild.GuildApplyPowerResult.Subscribe(this, &GuildMainWindow::OnApllyPower));
    WhileOpen(guild.GuildMemberList.Subscribe(this, &GuildMainWindow::OnGuildMemberList));
}

void GuildMainWindow::OnBeforeClose()
{
    CancelTimer();
}

void GuildMainWindow::OnDispose()
{
    CancelTimer();
}

// Called on close, on disposal and before a new countdown. Clearing the handle keeps a later call
// from cancelling the same timer again.
void GuildMainWindow::CancelTimer()
{
    OrvenKit::Timer::Cancel(m_Timer);
    m_Timer = {};
}

void GuildMainWindow::OnShowMenu(bool isShow)
{
    m_BtnShowMenu->sceneObject()->SetActive(!isShow);
    m_BtnHideMenu->sceneObject()->SetActive(isShow);
    (isShow ? m_MenuAnimaIn : m_MenuAnimaOut)->Replay();
}

// Runs on opening and after each answer to a request for energy, and shows the requests left and
// the wait until the next.
void GuildMainWindow::OnApllyPower()
{
    const Msg::PlayerGuildInfo* own = OwnInfo();
    if (own == nullptr) {
        return;
    }
    const int32_t max = AskLimit();
    // With a limit of 5 and 2 requests made, this reads "3/5".
    m_ApllyPowerCount->SetText(StringUtils::Format("{0}/{1}", max - int32_t{own->m_powerApplyCount}, max));
    const float remaining = CoolDownLeft(own->m_powerApplyTime, CoolDown(), GameTime::GetServerTime(false));
    m_ApllyPowerTime->SetText(CommonUtils::GetShortTimeStr(std::max(remaining, 0.0F)));
    // The parent of the time text is switched, so the whole badge goes and not just the digits.
    const Ref<SceneObject> badge = m_ApllyPowerTime->transform()->parent()->sceneObject();
    if (remaining > 0) {
        // The timer of an earlier call would go on writing its own count into the same text.
        CancelTimer();
        // The count is shared through a pointer, so a tick can lower it from a lambda whose
        // captures are constant, and copies of the lambda keep one count.
        auto left = std::make_shared<float>(remaining);
        const Ref<UIText> text = m_ApllyPowerTime;
        m_Timer = OrvenKit::Timer::Register(GameTime::kSecondTick,
                                            {this,
                                             [left, text, badge](OrvenKit::Timer& timer) {
                                                 *left -= timer.duration();
                                                 // The last tick may pass below 0, which is shown as
                                                 // 0.
                                                 text->SetText(CommonUtils::GetShortTimeStr(std::max(*left, 0.0F)));
                                                 if (*left <= 0) {
                                                     badge->SetActive(false);
                                                 }
                                             }},
                                            {}, true);
    }
    // Set whether or not a countdown began, so a badge left from an earlier wait also disappears.
    badge->SetActive(remaining > 0);
}

// Checks the wait before the count, so a player stopped by both sees the cooling-down tip. The
// player's record is not changed here; OnApllyPower redraws once the result signal comes.
void GuildMainWindow::AskForEnergy()
{
    const Msg::PlayerGuildInfo* own = OwnInfo();
    if (own == nullptr) {
        return;
    }
    // A wait of exactly 0 lets the request through.
    if (own->m_powerApplyTime > 0 &&
        CoolDownLeft(own->m_powerApplyTime, CoolDown(), GameTime::GetServerTime(false)) > 0) {
        CommonUtils::ShowTips(kTipCoolingDown);
        return;
    }
    if (AskLimit() - own->m_powerApplyCount < 1) {
        CommonUtils::ShowTips(kTipNoRequestsLeft);
        return;
    }
    NetGuild::sharedInstance().RequestGuildPowerApply();
}

// Shows the first waiting request and trades the two cards so that one slides in while the other
// leaves. At first neither is in view, so card 1 enters; at the next call card 2 enters and card 1
// slides out; then card 1 again. Each call with a request plays the slide, even if the request is
// the same.
void GuildMainWindow::RefresSendPower()
{
    const Shared<Msg::GuildHomePageInfo>& page = NetGuild::sharedInstance().GetGuildHomePageInfo();
    if (!page || page->m_power.Count() == 0) {
        // The card in view slides out and the other is only parked.
        m_GetPowerItem1->Hide();
        m_GetPowerItem2->Hide();
        return;
    }
    const Msg::GuildPowerApply& first = *page->m_power[0];
    // Read before Show and Hide, which change it.
    const bool firstInView = m_GetPowerItem1->isShow;
    const Ref<GuildGetPowerItem> entering = firstInView ? m_GetPowerItem2 : m_GetPowerItem1;
    const Ref<GuildGetPowerItem> leaving = firstInView ? m_GetPowerItem1 : m_GetPowerItem2;
    entering->SetData(first);
    entering->Show();
    leaving->Hide();
}

void GuildMainWindow::OnShowGuildDtail()
{
    m_GuildInfo->SetData(HomeGuild(), false);
    RefresSendPower();
}

// Refreshes the card alone; going through OnShowGuildDtail would trade the request cards each time
// the member list arrives.
void GuildMainWindow::OnGuildMemberList()
{
    m_GuildInfo->SetData(HomeGuild(), false);
}

// Rebuilds the chat list and scrolls to its last line. Both callbacks hold the page itself, so the
// lines they index belong to the page that was counted, even if NetGuild takes a new one
// meanwhile.
void GuildMainWindow::SetMessage()
{
    const Shared<Msg::GuildHomePageInfo> page = NetGuild::sharedInstance().GetGuildHomePageInfo();
    // Without a page the count is 0, so there is no index for which the callbacks would read it.
    const int32_t count = page ? page->m_chat.Count() : 0;
    const int32_t myCode = NetPlayer::sharedInstance().playerData().code;
    // The choice of template is set before the data, so that it is in place when cells are needed.
    // A guild line goes first, whatever its code; then the player's own lines are told from the
    // others.
    m_GuildChatList->SetRendererItem([this, page, myCode](int32_t index) -> Ref<Transform> {
        const Msg::GuildChat& line = *page->m_chat[index];
        const Ref<SceneObject> chosen =
            line.m_chatCfgId == 0 ? m_GuildMessage : (line.m_code == myCode ? m_ChatItemSelf : m_ChatItemOther);
        return chosen->transform();
    });
    m_GuildChatList->SetListData<GuildChatItem>(
        count, [page](int32_t index, GuildChatItem& cell) { cell.SetChatData(*page->m_chat[index]); });
    if (m_ChatEmpty) {
        m_ChatEmpty->SetActive(count == 0);
    }
    // On an empty chat the last index would be -1.
    if (count > 0) {
        m_ScrollViewNevigation->ScrollToCell(count - 1, UILists::kScrollToCellSeconds);
    }
}

void GuildMainWindow::OnGetPower()
{
    CommonUtils::GetWindowManager()->Open(WindowIDsStatic::GuildGetPowerWindow());
}

void GuildMainWindow::OnGuildQuit()
{
    WindowIDsStaticCache::TryGetOrOpenWindow<GuildCreateWindow>();
    Close();
}

// -- Collecting the energy given -------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildGetPowerWindow)
{
    ENGINE_FIELDS(m_BtnClose, m_BtnGet, m_PowerList);
    type.Field("m_Total", &Self::m_Total).Optional();
}

// A giver such as "@123" loses its first character, and "123" goes into the text for the nameless;
// any other name goes through GetPlayerName. Either result is then put into the sentence about the
// gift.
std::string GuildGetPowerWindow::GiverText(std::string_view giver)
{
    const std::string name = giver.find('@') != std::string_view::npos
                                 ? DBConfig::Language::GetStringFormat(
                                       kTextNameless, std::string(giver.substr(std::min<size_t>(1, giver.size()))))
                                 : CommonUtils::GetPlayerName(giver, 0);
    return DBConfig::Language::GetStringFormat(kTextGaveEnergy, name);
}

void GuildGetPowerWindow::OnAwake()
{
    // The button only sends the request. The window closes when the result signal comes, through
    // the subscription in OnBeforeOpen.
    UIExtension::OnClickSet(m_BtnGet, [] { NetGuild::sharedInstance().RequestGuildPowerReward(); });
}

void GuildGetPowerWindow::OnBeforeOpen()
{
    // Subscribed before the early return, so the result closes the window even when there was
    // nothing to list.
    WhileOpen(Sig().Guild.GuildGetPowerResult.Subscribe(this, &UIWindow::Close));
    const Shared<Msg::GuildHomePageInfo>& page = NetGuild::sharedInstance().GetGuildHomePageInfo();
    if (!page || page->m_rewardPower.Count() == 0) {
        return;
    }
    // The row callback captures the givers, so it needs neither the page nor this call's locals.
    const List<std::string> givers = page->m_rewardPower;
    // Three givers and a setting of 5 make 15.
    if (m_Total) {
        // Each gift is the same energy, which the server adds up as the player collects.
        m_Total->SetText(DBConfig::Language::GetStringFormat(
            kTextEnergyInAll, givers.Count() * DBConfig::Global::GetIntValue("Guild_EnergNum")));
    }
    m_PowerList->SetListData(givers.Count(), [givers](int32_t index, Ref<Transform> cell) {
        if (const Ref<UIText> text = cell->child(0)->GetComponent<UIText>()) {
            text->SetText(GiverText(givers[index]));
        }
    });
}

// -- What a member may say -------------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildMessageWindow)
{
    ENGINE_FIELDS(m_TogMessage, m_TogFace, m_MessageList, m_FaceList);
}

// Splits the message table into phrases and faces in one pass, keeping the table's order in each,
// and gives every cell a click that sends its row's id. That id is what GuildChatItem looks up
// again to draw the line.
void GuildMessageWindow::OnBeforeOpen()
{
    std::vector<Row<DBConfig::GuildMessage>> phrases;
    std::vector<Row<DBConfig::GuildMessage>> faces;
    for (const Row<DBConfig::GuildMessage>& row : DBConfig::GuildMessage::All()) {
        (row->Type == kGuildPhrase ? phrases : faces).push_back(row);
    }
    // A choice closes the window at once, without waiting for an answer to the chat request.
    const auto say = [this](int32_t id) {
        Close();
        NetGuild::sharedInstance().RequestGuildChat(id);
    };
    m_MessageList->SetListData(
        static_cast<int32_t>(phrases.size()), [phrases, say](int32_t index, Ref<Transform> cell) {
            if (const Ref<UIText> text = cell->child(1)->GetComponent<UIText>()) {
                text->SetTextById(phrases[index]->MessgaeDec);
            }
            // The click holds the row's id and not the cell's index, so it does not depend on the
            // phrases afterwards.
            UIExtension::OnClickSet(cell->GetComponent<Button>(), [say, id = phrases[index]->id] { say(id); });
        });
    m_FaceList->SetListData(static_cast<int32_t>(faces.size()), [faces, say](int32_t index, Ref<Transform> cell) {
        CommonUtils::SetSpriteByConfigPath(cell->child(0)->GetComponent<Image>(), faces[index]->Expression);
        UIExtension::OnClickSet(cell->GetComponent<Button>(), [say, id = faces[index]->id] { say(id); });
    });
    // Each tab shows its own list.
    UIExtension::OnValueChangeSet(m_TogMessage, [this](bool isOn) { m_MessageList->sceneObject()->SetActive(isOn); });
    UIExtension::OnValueChangeSet(m_TogFace, [this](bool isOn) { m_FaceList->sceneObject()->SetActive(isOn); });
    m_TogMessage->SetOn(true);
    // Sets the lists directly, so that the opening state is right even if SetOn raises no change
    // on a tab that is already on.
    m_MessageList->sceneObject()->SetActive(true);
    m_FaceList->sceneObject()->SetActive(false);
}

} // namespace TansyGame
