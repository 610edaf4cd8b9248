/*
 * Binds one lobby button to its MainMenu row and keeps its look and its tap in step with that row.
 * Binding a menu id loads the row, registers the red point and hands the unlock manager an entry
 * that forwards to the button. From then on the manager's calls drive it: SetLockState shows or
 * hides it, and TimeTick updates the time left, notices a changed lock and polls competitions. A
 * tap goes by the lock state last shown, m_IsUnlock, while IsUnlock asks the manager afresh.
 * SpCond picks the special cases for the icon, the name, the tick and the window.
 */
#include "game/ui/lobby/MenuComponent.h"

#include "engine/animation/Tween.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/activities/NetFireExpansion.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/social/NetGuild.h"
#include "game/guides/IUnlock.h"
#include "game/guides/RedPointSystem.h"
#include "game/guides/UnlockManager.h"
#include "game/messages/CompetitionMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/CompetitionSignals.h"
#include "game/signals/MainMenuSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Competition.h"
#include "game/tables/CompetitionType.h"
#include "game/tables/FireExpansion.h"
#include "game/tables/Language.h"
#include "game/tables/LoopActivityShow.h"
#include "game/tables/MainMenu.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/PresentationComponents.h"
#include "game/ui/widgets/UIValues.h"
#include "kit/base/logging/LogFile.h"
#include "objects/actions/GOA_PlaySFX.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextNotUnlockedYet = 1010110;

/// What the unlock manager keeps for a button, which is an engine component: it answers for the button while it lives.
class MenuEntry final : public IUnlock {
public:
    // The reference is tested before each forwarded call, so the manager may keep an entry whose
    // button has gone: calls then do nothing and IsUnlock answers false.
    explicit MenuEntry(Ref<MenuComponent> menu) : m_menu(menu) {}

    void SetLockState(bool isUnlock) override
    {
        if (m_menu) {
            m_menu->SetLockState(isUnlock);
        }
    }
    void ShowUnlock() override
    {
        if (m_menu) {
            m_menu->ShowUnlock();
        }
    }
    bool IsUnlock() override { return m_menu && m_menu->IsUnlock(); }
    void OnButtonClick() override
    {
        if (m_menu) {
            m_menu->OnButtonClick();
        }
    }
    void Hide() override
    {
        if (m_menu) {
            m_menu->Hide();
        }
    }
    void TimeTick() override
    {
        if (m_menu) {
            m_menu->TimeTick();
        }
    }
    void SetWindowPara(OrvenKit::SValue para) override
    {
        if (m_menu) {
            m_menu->SetWindowPara(std::move(para));
        }
    }

private:
    Ref<MenuComponent> m_menu;
};

} // namespace

ENGINE_REGISTER(MenuComponent)
{
    ENGINE_FIELDS(m_MenuId, m_ShowName, m_Icon, m_BigIcon, m_MenuName, m_Lock, m_BtnMenu, m_TxtRank);
    ENGINE_OPTIONAL_FIELDS(m_CountDown);
}

void MenuComponent::OnCreate()
{
    // Does nothing for a button created without an id; such a button is bound later through
    // SetMenuId.
    InitMenuItem();
    if (m_BtnMenu) {
        m_BtnMenu->onClick.Add(this, &MenuComponent::OnClick);
    }
}

void MenuComponent::OnEnabled()
{
    if (!m_MainMenuConfig && m_TxtRank) {
        WhileEnabled(Sig().Competition.CompetitionRank.Subscribe(this, &MenuComponent::OnCompetitionRank));
    }
}

void MenuComponent::OnTeardown()
{
    // The manager is tested first because it may be torn down before the button.
    if (m_MenuId > 0 && UnlockManager::valid()) {
        UnlockManager::sharedInstance().RemoveUnlockSystem(m_MenuId);
    }
}

// Also called with the id the button already has, by MenuController, to register it again and
// redraw it.
void MenuComponent::SetMenuId(int32_t id)
{
    m_MenuId = id;
    InitMenuItem();
}

void MenuComponent::InitMenuItem()
{
    if (m_MenuId == 0) {
        return;
    }
    m_MainMenuConfig = DBConfig::MainMenu::Get(m_MenuId);
    if (!m_MainMenuConfig) {
        ULogFile::sharedInstance().LogError("main menu config not found: {0}", m_MenuId);
        return;
    }
    if (m_MainMenuConfig->RedpointId >= 1) {
        RedPointSystem::sharedInstance().RegisterRedPointById(transform(), m_MainMenuConfig->RedpointId);
    }
    // Made once and kept through later bindings, so binding again hands the manager the same
    // entry.
    if (!m_Entry) {
        m_Entry = MakeShared<MenuEntry>(Ref<MenuComponent>(this));
    }
    // The row must be loaded by now, since IsUnlock and SetLockState both read m_MainMenuConfig.
    UnlockManager::sharedInstance().AddUnlockSystem(m_MenuId, m_Entry);
    RefreshMainMenu();
}

void MenuComponent::RefreshMainMenu()
{
    const Row<DBConfig::MainMenu> row = m_MainMenuConfig;
    if (!row) {
        ULogFile::sharedInstance().LogError("main menu config not found: {0}", m_MenuId);
        return;
    }
    if (m_Icon) {
        const auto setIcons = [this](std::string_view icon, std::string_view bigIcon) {
            CommonUtils::SetSpriteByConfigPath(m_Icon, icon);
            if (m_BigIcon) {
                CommonUtils::SetSpriteByConfigPath(m_BigIcon, bigIcon);
            }
        };
        switch (row->SpCond) {
        case kSpLoopActivity: {
            const auto shows = NetLoopActivity::sharedInstance().GetLoopActivityInfo(row->SpValue);
            // With no activity running there is nothing to draw from, so the icon and name stay as
            // they were.
            if (shows.Count() == 0) {
                return;
            }
            setIcons(shows[0]->Icon, row->Bigicon);
            if (m_MenuName) {
                m_MenuName->SetTextById(shows[0]->IconName);
            }
            // Leaves the method instead of the switch, because the name below would replace the
            // activity's own name with the row's.
            return;
        }
        case kSpCompetition: {
            NetCompetition& competitions = NetCompetition::sharedInstance();
            const int32_t cid = competitions.GetCompetitionCid(row->SpValue);
            if (const Row<DBConfig::Competition> competition = DBConfig::Competition::Get(cid)) {
                CommonUtils::SetSpriteByConfigPath(m_Icon, competition->Icon);
            } else {
                setIcons(row->Icon, row->Bigicon);
            }
            // A rank already known is shown at once. Otherwise it is asked for, but only for a
            // competition the player has joined and no more often than the interval allows; a
            // missing request time counts as 0, so the first request goes out.
            if (const auto* rank = competitions.rankInfos().Find(cid)) {
                OnCompetitionRank(**rank);
            } else {
                const Msg::CompetitionInfo* info = competitions.GetCompetitionInfo(cid);
                const int32_t* last = competitions.lastGetRankInfoTimes().Find(cid);
                if (info != nullptr && info->m_join &&
                    GameTime::GetServerTime(false) - (last != nullptr ? *last : 0) >
                        NetCompetition::kRankRequestInterval) {
                    competitions.RequestCompetitionRankInfo(cid);
                }
                if (m_TxtRank) {
                    m_TxtRank->SetText("");
                }
            }
            break;
        }
        case kSpFireExpansion: {
            const int32_t group = NetFireExpansion::sharedInstance().GetFireExpansionGroup();
            // The first table row of the current group gives the icon; when no row matches, the
            // icons are left as they are.
            for (const Row<DBConfig::FireExpansion>& expansion : DBConfig::FireExpansion::All()) {
                if (expansion->Group == group) {
                    setIcons(expansion->Icon, row->Bigicon);
                    break;
                }
            }
            break;
        }
        default:
            setIcons(row->Icon, row->Bigicon);
            break;
        }
    }
    if (m_MenuName) {
        if (!m_ShowName) {
            m_MenuName->SetText("");
        } else {
            m_TimeCountDown = UnlockManager::sharedInstance().GetLeftTime(row);
            // Without a label of its own the count-down takes the name's place, so the name is
            // written only when no time is left. With its own label the name is written in either
            // case.
            if (m_TimeCountDown <= 0 || m_CountDown) {
                m_MenuName->SetTextById(row->Name);
            }
            // The count-down at once, rather than an empty label until the next tick.
            ShowCountDown();
        }
    }
}

bool MenuComponent::IsUnlock() const
{
    return m_MainMenuConfig && UnlockManager::sharedInstance().MenuIsUnlock(m_MainMenuConfig->id);
}

void MenuComponent::SetLockState(bool isUnlock)
{
    m_IsUnlock = isUnlock;
    if (m_Lock) {
        m_Lock->SetActive(!isUnlock);
    }
    if (m_MainMenuConfig) {
        // A collapsed bar hides its buttons except those whose row has a non-zero IfScale. A
        // button that keeps its place shows when unlocked, or when locked if UnlockTips is 1: a
        // locked row with UnlockTips 0 is hidden, and with 1 it stays visible under its lock.
        const bool keepsPlace = !UnlockManager::sharedInstance().IsMenuHideByType(m_MainMenuConfig->ShowButton) ||
                                m_MainMenuConfig->IfScale != 0;
        sceneObject()->SetActive(keepsPlace && (isUnlock || m_MainMenuConfig->UnlockTips == 1));
    }
    // Each MenuController listens to this and lays its bar out again, since a button may have
    // appeared or gone.
    Sig().MainMenu.UnlockMenu.Raise();
}

void MenuComponent::ShowUnlock()
{
    WindowIDsStaticCache::TryGetOrOpenWindow(WindowIDsStatic::UnlockWindow(),
                                             {SValue::Ctor(m_MainMenuConfig), SValue::Ctor(Ref<MenuComponent>(this))});
}

void MenuComponent::OnButtonClick()
{
    if (!m_BtnMenu) {
        return;
    }
    // Asks the manager, whereas OnClick goes by m_IsUnlock. A feature opened since the last
    // SetLockState therefore passes here but still gets the row's tip from OnClick. Raising the
    // event also runs the button's other listeners, as a real tap would.
    if (IsUnlock()) {
        m_BtnMenu->onClick.Raise();
    } else {
        CommonUtils::ShowTips(kTextNotUnlockedYet);
    }
}

void MenuComponent::Hide()
{
    // Switches off the button's own object, which need not be the one SetLockState switches.
    if (m_BtnMenu) {
        m_BtnMenu->sceneObject()->SetActive(false);
    }
    Sig().MainMenu.UnlockMenu.Raise();
}

void MenuComponent::TimeTick()
{
    const Row<DBConfig::MainMenu> row = m_MainMenuConfig;
    // A row with SpCond 0 has nothing that depends on time, so its lock changes only when
    // SetLockState is called from outside.
    if (!row || row->SpCond == 0) {
        return;
    }
    m_TimeCountDown = UnlockManager::sharedInstance().GetLeftTime(row);
    if (m_CountDown) {
        ShowCountDown();
    }
    // Once time is up the name returns, replacing the last count-down text where the two share a
    // label.
    if (m_TimeCountDown < 1) {
        if (row->SpCond == kSpCompetition) {
            CompetitionTick();
        }
        if (m_MenuName) {
            if (row->SpCond == kSpLoopActivity) {
                const auto shows = NetLoopActivity::sharedInstance().GetLoopActivityInfo(row->SpValue);
                if (shows.Count() == 0) {
                    return;
                }
                m_MenuName->SetTextById(shows[0]->IconName);
            } else {
                m_MenuName->SetTextById(row->Name);
            }
        }
    } else if (!m_CountDown) {
        ShowCountDown();
    }
    // A timed feature can open or close without any other event, so the state is compared on the
    // tick. Unlocking also redraws the button, as its icon and name may depend on data that was
    // absent while it was locked.
    if (const bool isUnlock = IsUnlock(); isUnlock != m_IsUnlock) {
        SetLockState(isUnlock);
        if (isUnlock) {
            RefreshMainMenu();
        }
    }
}

void MenuComponent::ShowCountDown()
{
    const std::string left = m_TimeCountDown > 0 ? CommonUtils::GetShortTimeStr(m_TimeCountDown) : std::string();
    // With its own label, running out hides the label. Without one an empty text is not written,
    // so the name just set by the caller is kept.
    if (m_CountDown) {
        m_CountDown->SetText(left);
        m_CountDown->sceneObject()->SetActive(!left.empty());
    } else if (m_MenuName && !left.empty()) {
        m_MenuName->SetText(left);
    }
}

void MenuComponent::SetRankText(int32_t rank)
{
    m_TxtRank->SetText(StringUtils::FormatFast("{0}", rank));
}

void MenuComponent::OnCompetitionRank(const Msg::G2U_CompetitionRankInfo& rankInfo)
{
    const Row<DBConfig::MainMenu> row = m_MainMenuConfig;
    if (!row || !m_TxtRank) {
        return;
    }
    NetCompetition& competitions = NetCompetition::sharedInstance();
    // Ranks of other competitions arrive here too; only the one this row's group is running now
    // concerns the button.
    if (rankInfo.m_cfgId != competitions.GetCompetitionCid(row->SpValue)) {
        return;
    }
    const int32_t rank = competitions.GetRankByCompetitionId(rankInfo.m_cfgId);
    if (rank < 1) {
        m_TxtRank->SetText("");
        return;
    }
    const std::optional<int32_t> shown = UIValues::ReadInteger(m_TxtRank->text());
    // An empty label holds no number to count from, so the first rank is written straight away.
    // Later ones run from the shown number to the new one: from 120 to 80 in half a second.
    if (!shown) {
        SetRankText(rank);
        return;
    }
    const Ref<UIText> text = m_TxtRank;
    Tween::Between(text, *shown, rank, 0.5F, [this](int32_t value) { SetRankText(value); });
}

// Looks, once the group's time has run out, for the moment when the server should be asked for new
// competition data. That moment is counted from the competition's begin time and depends on
// whether the player joined and has taken the reward.
void MenuComponent::CompetitionTick()
{
    const Row<DBConfig::MainMenu> row = m_MainMenuConfig;
    NetCompetition& competitions = NetCompetition::sharedInstance();
    if (!row || competitions.GetCompetitionTime(row->SpValue) > 0) {
        return;
    }
    const Msg::CompetitionInfo* info = competitions.GetCompetitionInfoByGroup(row->SpValue);
    const Row<DBConfig::Competition> competition =
        info != nullptr ? DBConfig::Competition::Get(info->m_cfgId) : nullptr;
    const Row<DBConfig::CompetitionType> phases =
        competition ? DBConfig::CompetitionType::Get(competition->Competitiontype) : nullptr;
    // A row in phases implies that competition was found as well, so both can be read from here
    // on.
    if (info == nullptr || info->m_cfgId == 0 || !phases) {
        return;
    }
    const int32_t now = GameTime::GetServerTime(false);
    int32_t t = 0;
    if (info->m_join) {
        if (info->m_reward) {
            t = info->m_beginTime + competition->NextTime;
        } else {
            // Between the end of play and the close of the competition a reward may be waiting, so
            // the red point's condition is checked on each tick. The bounds on Group keep the
            // index within the three conditions: group 1 takes the first, group 3 the last.
            if (now >= info->m_beginTime + phases->ContinueTime && now < info->m_beginTime + phases->EndTime) {
                static constexpr CondType kConds[] = {CondType::Competition1, CondType::Competition2,
                                                      CondType::Competition3};
                if (competition->Group >= 1 && competition->Group <= 3) {
                    RedPointSystem::sharedInstance().TriggerCondCheck(kConds[competition->Group - 1]);
                }
            }
            // With a begin time of 1000, an EndTime of 300 and a NextTime of 60, a player who has
            // not taken the reward asks from 1360 on; one who has taken it asks from 1060.
            t = info->m_beginTime + phases->EndTime + competition->NextTime;
        }
    } else {
        t = info->m_beginTime + competition->NextTime + phases->JoinTime;
    }
    if (now >= t) {
        competitions.RequestCompetition();
    }
}

void MenuComponent::OnClick()
{
    const Row<DBConfig::MainMenu> row = m_MainMenuConfig;
    if (!row) {
        return;
    }
    UIExtension::ClickSound(*m_BtnMenu)->Play();
    if (!m_IsUnlock) {
        CommonUtils::ShowTips(row->UnlockDes);
        return;
    }
    // Stands before the special cases, so guild and competition rows need a window name too,
    // although their windows are chosen below.
    if (row->WindowName.empty()) {
        ULogFile::sharedInstance().LogError("系统功能 {0}没有配置窗口名称", m_MenuId);
        return;
    }
    const Ref<WindowsManager> manager = CommonUtils::GetWindowManager();
    // The same button leads to the guild's window for a member and to the creation window for a
    // player without a guild.
    if (row->SpCond == kSpGuild) {
        manager->Open(NetGuild::sharedInstance().GetGuildInfo() ? WindowIDsStatic::GuildMainWindow()
                                                                : WindowIDsStatic::GuildCreateWindow());
        return;
    }
    if (row->SpCond == kSpCompetition) {
        const int32_t cid = NetCompetition::sharedInstance().GetCompetitionCid(row->SpValue);
        if (cid == 0) {
            ULogFile::sharedInstance().LogError("比拼活动没找到");
            return;
        }
        if (const Row<DBConfig::Competition> competition = DBConfig::Competition::Get(cid)) {
            const Msg::CompetitionInfo* info = NetCompetition::sharedInstance().GetCompetitionInfo(cid);
            // A player who has joined gets the window named by the competition's own row; anyone
            // else gets the sign-up window, and a rank left on the button is cleared first.
            if (info != nullptr && info->m_join) {
                if (const Ref<WindowID> id = WindowIDsStaticCache::GetID(competition->WindowName)) {
                    manager->Open(id, cid);
                }
                return;
            }
            if (m_TxtRank) {
                m_TxtRank->SetText("");
            }
            manager->Open(WindowIDsStatic::CompetitionSignUpWindow(), cid);
        }
        return;
    }
    if (const Ref<WindowID> id = WindowIDsStaticCache::GetID(row->WindowName)) {
        // The window receives the row and whatever SetWindowPara stored last.
        manager->Open(id, row, m_WindowArgs);
    }
}

} // namespace TansyGame
