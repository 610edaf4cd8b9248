/*
 * Fills the windows that show a guild and its members, and turns their buttons into requests. The
 * player's own guild is drawn from what NetGuild holds, when a signal reports the member list or
 * the settings; another guild is drawn once, from the details passed as an argument. The two guild
 * windows close on the GuildQuit and GuildJoin signals, not on the click that sends the request.
 * The member menu chooses its actions from the viewer's rank and the member picked, and closes
 * itself once a request is sent.
 */
#include "game/ui/guild/GuildDetailWindows.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/social/NetGuild.h"
#include "game/messages/GuildMessages.h"
#include "game/signals/GuildSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Guild.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/guild/GuildItems.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/PopSafeBorderController.h"
#include "game/ui/widgets/UIPenetrationEventHandler.h"
#include "kit/base/runtime/text/Format.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextRecruiting = 1000419;
constexpr int32_t kTextLeaveTitle = 1010267;
constexpr int32_t kTextLeaveQuestion = 1010268;
constexpr int32_t kTextHandOverQuestion = 1000441;
constexpr int32_t kTextHandOver = 1000533;
constexpr int32_t kTextExpel = 1000534;
constexpr int32_t kTextExpelQuestion = 3706127;
constexpr int32_t kTextLeave = 1000429;

void Ask(int32_t title, const std::string& question, Delegate<> yes)
{
    CommonUtils::OpenConfirmWindow(DBConfig::Language::GetString(title), question,
                                   DBConfig::Language::GetString(UITexts::kDialogOk),
                                   DBConfig::Language::GetString(UITexts::kDialogCancel), std::move(yes));
}

void Ask(int32_t title, int32_t question, Delegate<> yes)
{
    Ask(title, DBConfig::Language::GetString(question), std::move(yes));
}

} // namespace

// -- The player's own guild ------------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildDetailWindow)
{
    ENGINE_FIELDS(m_BtnBack, m_BtnEditor, m_BtnLeave, m_GuildBaseInfo, m_GuildLabel, m_GuildInfo, m_MemberList,
                  m_ExpSlider, m_ExpValue);
}

// The rows must be in rising order of Exp, because the search stops at the first one above exp.
// With rows at 0, 100 and 300, exp 150 gives a fill of 50/200 = 0.25 and the text "50/200".
// Exactly 100 already counts from the second row and gives "0/200", while 300 finds no next row
// and gives "Max".
GuildDetailWindow::Progress GuildDetailWindow::ExpProgress(const List<Row<DBConfig::Guild>>& levels, int32_t exp)
{
    if (levels.Count() == 0) {
        return {};
    }
    Row<DBConfig::Guild> current;
    Row<DBConfig::Guild> next;
    for (const Row<DBConfig::Guild>& row : levels) {
        if (row->Exp > exp) {
            next = row;
            break;
        }
        current = row;
    }
    // Past the last level, whether or not its row still names an end.
    if (!next || next->Exp < 1) {
        return {.fill = 1, .text = "Max"};
    }
    // Below the first row the count starts from 0. The divisor stays above zero, since the search
    // leaves current at or below exp and next above it.
    const int32_t base = current ? current->Exp : 0;
    return {.fill = static_cast<float>(exp - base) / static_cast<float>(next->Exp - base),
            .text = StringUtils::Format("{0}/{1}", exp - base, next->Exp - base)};
}

void GuildDetailWindow::OnBeforeOpen()
{
    UIExtension::OnClickSet(m_BtnEditor,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::GuildEditorWindow()); });
    UIExtension::OnClickSet(m_BtnLeave, [] {
        Ask(kTextLeaveTitle, kTextLeaveQuestion, [] { NetGuild::sharedInstance().RequestGuildQuit(); });
    });
    // Until the members come, the editor waits for the viewer's rank.
    m_BtnEditor->sceneObject()->SetActive(false);
    NetGuild::sharedInstance().RequestGuildMember();
    auto& guild = Sig().Guild;
    WhileOpen(guild.GuildMemberList.Subscribe(this, &GuildDetailWindow::OnMemberList));
    WhileOpen(guild.GuildQuit.Subscribe(this, &UIWindow::Close));
    WhileOpen(guild.GuildSet.Subscribe(this, &GuildDetailWindow::OnGuildSet));
}

void GuildDetailWindow::OnMemberList()
{
    const NetGuild& guild = NetGuild::sharedInstance();
    const Shared<NetGuild::Members> members = guild.GetGuildMemberList();
    // A missing list is shown as an empty one, and a count of 0 leaves the callback no index to
    // read. The callback holds the shared list, so the members live as long as cells can ask for
    // them.
    const int32_t count = members ? members->Count() : 0;
    m_MemberList->SetListData<GuildMemberInfoItem>(
        count, [members](int32_t index, GuildMemberInfoItem& cell) { cell.SetMemberInfo((*members)[index]); });
    const Shared<Msg::GuildMember> my = guild.GetMyGuildMemberInfo();
    m_BtnEditor->sceneObject()->SetActive(my && my->m_memberType == kGuildChairman);
    // A member who joined, left or was expelled changes the count in the header too.
    if (const Shared<Msg::GuildHomePageInfo>& page = guild.GetGuildHomePageInfo()) {
        m_GuildBaseInfo->SetData(page->m_guildBaseInfo, false);
    }
}

// Needs the home page, but can do without the settings, in which case the labels stay as they were
// drawn.
void GuildDetailWindow::OnGuildSet()
{
    const NetGuild& guild = NetGuild::sharedInstance();
    const Shared<Msg::GuildHomePageInfo>& page = guild.GetGuildHomePageInfo();
    const Shared<Msg::GuildSetInfo>& settings = guild.GetGuildSetInfo();
    if (!page) {
        return;
    }
    SetGuildExp(page->m_exp);
    m_GuildBaseInfo->SetData(page->m_guildBaseInfo, false);
    if (settings) {
        m_GuildLabel->SetLabel(settings->m_label);
    }
    // Joins the two stored parts into the details type, so that SetInfo takes the same kind of
    // input here as in the window for another guild.
    auto details = Engine::MakeShared<Msg::GuildDetailsInfo>();
    details->m_base = page->m_guildBaseInfo;
    details->m_setInfo = settings;
    m_GuildInfo->SetInfo(details, kTextRecruiting);
}

void GuildDetailWindow::SetGuildExp(int32_t exp)
{
    const Progress progress = ExpProgress(DBConfig::Guild::All(), exp);
    m_ExpSlider->SetFillAmount(progress.fill);
    m_ExpValue->SetText(progress.text);
}

// -- Another guild ---------------------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildOtherDetailWindow)
{
    ENGINE_FIELDS(m_BtnJoin, m_GuildBaseInfo, m_GuildLabel, m_GuildInfo);
}

void GuildOtherDetailWindow::OnBeforeOpen()
{
    const auto details = GetArg<Shared<Msg::GuildDetailsInfo>>(0);
    // Subscribed before the check below, so that a join closes the window even when the details
    // are incomplete.
    WhileOpen(Sig().Guild.GuildJoin.Subscribe(this, &UIWindow::Close));
    if (!details || !details->m_base || !details->m_setInfo) {
        return;
    }
    m_GuildBaseInfo->SetData(details->m_base, false);
    m_GuildLabel->SetLabel(details->m_setInfo->m_label);
    m_GuildInfo->SetInfo(details, kTextRecruiting);
    UIExtension::OnClickSet(m_BtnJoin,
                            [code = details->m_base->m_code] { NetGuild::sharedInstance().RequestGuildJoin(code); });
}

// -- What may be done to a member ------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildMemberOperateWindow)
{
    ENGINE_FIELDS(m_OperateObj, m_BtnKickOut, m_BtnQuit);
}

void GuildMemberOperateWindow::OnBeforeOpen()
{
    const auto anchor = GetArg<Ref<Transform>>(0);
    const auto member = GetArg<Shared<Msg::GuildMember>>(1);
    const Shared<Msg::GuildMember> my = NetGuild::sharedInstance().GetMyGuildMemberInfo();
    if (!anchor || !member || !my) {
        Close();
        return;
    }
    m_OperateObj->transform()->SetPosition(anchor->position());
    // This case and the next exclude each other: here a chairman has picked somebody else, there
    // an ordinary member has picked their own row.
    if (member->m_code != my->m_code && my->m_memberType == kGuildChairman) {
        SetLeaderOperate(member);
    }
    if (my->m_memberType == kGuildMember && member->m_code == my->m_code) {
        SetMemberOperate();
    }
    // This has to come after SetPosition, which would otherwise overwrite the corrected place.
    if (const Ref<RectTransform> choices = m_OperateObj->transform().As<RectTransform>()) {
        PopSafeBorderController::KeepOnScreen(*choices);
    }
}

void GuildMemberOperateWindow::SetButton(const Ref<Button>& button, int32_t textId, Delegate<> onClick)
{
    // SetMemberOperate may have hidden the button on an earlier opening, so it is switched on
    // again here.
    button->sceneObject()->SetActive(true);
    if (const Ref<UIText> text = button->transform()->child(0)->GetComponent<UIText>()) {
        text->SetTextById(textId);
    }
    UIExtension::OnClickSet(button, std::move(onClick));
}

// The buttons do not act as their names say: m_BtnKickOut hands over the chair and m_BtnQuit
// expels. The handlers keep the user id and the finished question, not the member. Close sits in
// the callback of the confirmation, so the first click only asks.
void GuildMemberOperateWindow::SetLeaderOperate(const Shared<Msg::GuildMember>& member)
{
    const int64_t userId = member->m_userId;
    const std::string name = CommonUtils::GetPlayerName(member->m_name, member->m_code);
    const std::string handOver = DBConfig::Language::GetStringFormat(kTextHandOverQuestion, name);
    SetButton(m_BtnKickOut, kTextHandOver, [this, userId, handOver] {
        Ask(UITexts::kNotice, handOver, [this, userId] {
            NetGuild::sharedInstance().RequestGuildChangeChairMan(userId);
            Close();
        });
    });
    const std::string question = DBConfig::Language::GetStringFormat(kTextExpelQuestion, name);
    SetButton(m_BtnQuit, kTextExpel, [this, userId, question] {
        Ask(UITexts::kNotice, question, [this, userId] {
            NetGuild::sharedInstance().RequestGuildKickOut(userId);
            Close();
        });
    });
}

// Here m_BtnQuit does leave the guild, and the request goes out on the click itself, without a
// question.
void GuildMemberOperateWindow::SetMemberOperate()
{
    m_BtnKickOut->sceneObject()->SetActive(false);
    SetButton(m_BtnQuit, kTextLeave, [this] {
        NetGuild::sharedInstance().RequestGuildQuit();
        Close();
    });
}

// Closes the menu first and then hands the same event on, together with this window's own object.
void GuildMemberOperateWindow::OnPointerClick(const PointerEvent& event)
{
    Close();
    PassClick(event, sceneObject());
}

} // namespace TansyGame
