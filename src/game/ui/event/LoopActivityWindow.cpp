/*
 * Turns table rows of a round into tabs or menu buttons and switches between page nodes that
 * already exist. OnAwake indexes the pages by node name, and a row's Template is the key that
 * finds its page. OpenActivity does the filling: OnBeforeOpen runs it when the round is known, and
 * the OpenActivity signal runs it again, so it must bear repeating. NetLoopActivity supplies the
 * rows and the end time, which OnFrame polls. The tab window shows one page beside its tabs, while
 * the menu window hides its button list behind a page and restores it through the BackMainUI
 * signal.
 */
#include "game/ui/event/LoopActivityWindow.h"

#include "engine/animation/Sequencer.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/guides/RedPointSystem.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/LoopActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/LoopActivityShow.h"
#include "game/tables/Redpoint.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/event/LoopActivityBase.h"
#include "game/ui/widgets/ScrollViewNevigation.h"
#include "game/ui/widgets/UILists.h"
#include "kit/core/presentation/PrefabLoader.h"
#include "kit/core/services/Timer.h"

namespace TansyGame {

namespace {

/// The window closes itself at the round's end, once it has been open this long.
constexpr float kEndCheckAfter = 1;

/// The pages under `node`, by the names of their nodes.
void CollectPages(const Ref<Transform>& node, std::map<std::string, Ref<LoopActivityBase>, std::less<>>& pages)
{
    // Only direct children are looked at, and those without a LoopActivityBase are passed over.
    // emplace keeps the first entry for a name, so a second node of the same name would not be
    // found by a row's Template.
    for (const Ref<Transform>& child : node->children()) {
        if (const Ref<LoopActivityBase> page = child->GetComponent<LoopActivityBase>()) {
            pages.emplace(child->sceneObject()->name(), page);
        }
    }
}

/// Whether the round's news is here; when it is not, it is asked for, and its answer opens the window's tabs.
bool IsRoundKnown()
{
    const Engine::Shared<Msg::G2U_LoopActivityInfo>& info = NetLoopActivity::sharedInstance().activityLoopInfo();
    // An info whose end time is 0 counts as unknown, just like no info at all, and both cases send
    // the request.
    if (info && info->m_endTime != 0) {
        return true;
    }
    NetLoopActivity::sharedInstance().ReqLoopActivityInfo();
    return false;
}

/// Whether a window open `openFor` seconds should close because the round has ended.
bool HasRoundEnded(float openFor, bool isOpen)
{
    // The wait is measured in the window's own open time: at 0.5 seconds the answer is false
    // whatever the server's clock says, and from 1 second on the end time decides.
    if (openFor < kEndCheckAfter || !isOpen) {
        return false;
    }
    const Engine::Shared<Msg::G2U_LoopActivityInfo>& info = NetLoopActivity::sharedInstance().activityLoopInfo();
    // The end itself counts as over: with m_endTime at 5000, a server time of 4999 keeps the
    // window and 5000 closes it. Without info the window stays.
    return info && GameTime::GetServerTime(false) >= info->m_endTime;
}

} // namespace

ENGINE_REGISTER(LoopActivityWindow)
{
    ENGINE_FIELDS(m_ActivityNode, m_ActivityListRoot, m_ScrollViewNevigation, m_BtnClose);
}

void LoopActivityWindow::OnAwake()
{
    CollectPages(m_ActivityNode, m_ActivityDic);
}

void LoopActivityWindow::OnBeforeOpen()
{
    // Counting starts afresh with each opening; a value left from the last one would use up the
    // first second's grace in HasRoundEnded.
    m_TimeInterval = 0;
    if (IsRoundKnown()) {
        OpenActivity();
    }
    WhileOpen(Sig().LoopActivity.OpenActivity.Subscribe(this, &LoopActivityWindow::OpenActivity));
}

void LoopActivityWindow::OnFrame()
{
    m_TimeInterval += Engine::Time::delta();
    if (HasRoundEnded(m_TimeInterval, IsOpen())) {
        Close();
    }
}

void LoopActivityWindow::ShowActivityByName(const std::string& name)
{
    for (const auto& [key, page] : m_ActivityDic) {
        // Only pages whose state differs are touched. With A shown and B asked for, A goes off, B
        // goes on and a hidden C is left alone. A name that matches no key hides them all.
        if (page && page->sceneObject()->activeSelf() != (key == name)) {
            page->sceneObject()->SetActive(key == name);
        }
    }
}

void LoopActivityWindow::OpenActivity()
{
    const OrvenKit::List<Row<DBConfig::LoopActivityShow>> rows = NetLoopActivity::sharedInstance().GetLoopActivityInfo(
        static_cast<int32_t>(LoopActivityWindowType::NormalLoopActivity));
    // The callback holds its own copy of rows, so it does not depend on this function's local when
    // a cell is filled.
    m_ActivityListRoot->SetListData(rows.Count(), [this, rows](int32_t i, Ref<Transform> cell) {
        const Row<DBConfig::LoopActivityShow> row = rows[i];
        for (const char* label : {"LabelOn", "LabelOff"}) {
            if (const Ref<Transform> text = cell->Find(label)) {
                text->GetComponent<UIText>()->SetTextById(row->Name);
            }
        }
        const Ref<Toggle> toggle = cell->GetComponent<Toggle>();
        // A row whose Template names no page still gets its label, but no handler is set on its
        // toggle.
        const auto page = m_ActivityDic.find(row->Template);
        if (toggle && page != m_ActivityDic.end()) {
            const Ref<LoopActivityBase> shown = page->second;
            const std::string name(row->Template);
            UIExtension::OnValueChangeSet(toggle, {this, [this, shown, name, row](bool isOn) {
                                                       // A tab going off needs no work, since
                                                       // ShowActivityByName hides the other pages when the
                                                       // next tab goes on.
                                                       if (!isOn) {
                                                           return;
                                                       }
                                                       ShowActivityByName(name);
                                                       shown->OpenActivityUI(row);
                                                   }});
        }
    });
    // rows[i] is paired with child i, so the list has to be filled before this loop, and its cells
    // must be the node's children in row order.
    const Ref<Transform> cells = m_ActivityListRoot->transform();
    RedPointSystem& redPoints = RedPointSystem::sharedInstance();
    for (int32_t i = 0; i < rows.Count(); ++i) {
        // A tab without its badge's row is a fault of the tables, which leaves the tabs after it without badges and
        // the window without a page shown.
        if (!DBConfig::Redpoint::Get(rows[i]->RedPoint)) {
            return;
        }
        const Ref<Transform> cell = cells->child(i);
        redPoints.RegisterRedPointById(cell, rows[i]->RedPoint);
        // The badge's own row names its condition.
        redPoints.BindRedPointPara(cell, CondType{}, SValue::Ctor(rows[i]));
    }
    // An empty round has no child 0 to switch on below.
    if (rows.Count() == 0) {
        return;
    }
    if (const Ref<Toggle> first = cells->child(0)->GetComponent<Toggle>()) {
        // Turning the tab off silently makes SetOn(true) a real change even if the tab was on from
        // an earlier fill, so the handler set above runs and opens its page. A refill therefore
        // leads back to the first tab.
        first->SetOnSilently(false);
        first->SetOn(true);
        m_ScrollViewNevigation->ScrollToCell(0, UILists::kScrollToCellSeconds);
    }
}

} // namespace TansyGame

namespace TansyGame {

namespace {

constexpr std::string_view kGachaPage = "ActivityGacha";

} // namespace

// -- The weapon's and the leader's windows ---------------------------------------------------------------------------

ENGINE_REGISTER(LoopActivityMenuWindow)
{
    ENGINE_FIELDS(m_BtnClose, m_ActivityNode, m_ActivityBgNode, m_ActivityBtnList, m_TxtActivityName,
                  m_TxtActivityLeftTime);
}

// The subclasses add no fields of their own, so their registrations stay empty.
ENGINE_REGISTER(LoopActivityWindow1) {}

ENGINE_REGISTER(LoopActivityWindow2) {}

void LoopActivityMenuWindow::OnAwake()
{
    CollectPages(m_ActivityNode, m_ActivityDic);
    UIExtension::OnClickSet(m_BtnClose, {this, &LoopActivityMenuWindow::BackOrClose});
}

void LoopActivityMenuWindow::OnBeforeOpen()
{
    m_TimeInterval = 0;
    // The pages' buttons that lead back to the menu.
    WhileOpen(Sig().LoopActivity.BackMainUI.Subscribe(this, &LoopActivityMenuWindow::OnBackMainUI));
    if (IsRoundKnown()) {
        OpenActivity();
    }
    WhileOpen(Sig().LoopActivity.OpenActivity.Subscribe(this, &LoopActivityMenuWindow::OpenActivity));
}

void LoopActivityMenuWindow::OnBeforeClose()
{
    StopClock();
}

void LoopActivityMenuWindow::OnDispose()
{
    // The background outlives a close: it goes only here or when OpenActivity replaces it, which
    // is why OnBeforeClose stops just the timer.
    StopClock();
    ReleaseBackground();
}

void LoopActivityMenuWindow::StopClock()
{
    OrvenKit::Timer::Cancel(m_TimerRef);
    // The handle is emptied so that a later call, such as disposal after a close, does not cancel
    // the same timer twice.
    m_TimerRef = {};
}

void LoopActivityMenuWindow::ReleaseBackground()
{
    if (m_BgResObj) {
        OrvenKit::PrefabLoader::Unload(m_BgResObj);
    }
    m_BgResObj = nullptr;
}

void LoopActivityMenuWindow::OnFrame()
{
    m_TimeInterval += Engine::Time::delta();
    if (HasRoundEnded(m_TimeInterval, IsOpen())) {
        Close();
    }
}

void LoopActivityMenuWindow::ShowLeftTime()
{
    m_TxtActivityLeftTime->SetText(DBConfig::Language::GetStringFormat(
        UITexts::kEndsIn, CommonUtils::GetShortTimeStr(NetLoopActivity::sharedInstance().GetLoopActivityTime())));
}

void LoopActivityMenuWindow::OpenActivity()
{
    const OrvenKit::List<Row<DBConfig::LoopActivityShow>> rows =
        NetLoopActivity::sharedInstance().GetLoopActivityInfo(static_cast<int32_t>(m_LoopActivityWindowType));
    std::string background;
    for (const Row<DBConfig::LoopActivityShow>& row : rows) {
        // The last row with a ModeTemplate wins: "A", "", "B" gives "B". If all are empty the
        // window is left without a background, since the old one is released below in either case.
        if (!row->ModeTemplate.empty()) {
            background = row->ModeTemplate;
        }
    }
    m_ActivityBtnList->SetListData(rows.Count(), [this, rows](int32_t i, Ref<Transform> cell) {
        const Row<DBConfig::LoopActivityShow> row = rows[i];
        if (const Ref<Transform> label = cell->Find("Label")) {
            label->GetComponent<UIText>()->SetTextById(row->Name);
        }
        if (const Ref<Button> button = cell->GetComponent<Button>()) {
            UIExtension::OnClickSet(button, {this, [this, row] { OpenPage(row); }});
        }
        // Each button takes the badge of its own tab, which the one pattern of the list could not tell.
        const bool hasBadge = DBConfig::Redpoint::Get(row->RedPoint) != nullptr;
        // The id falls back to 0 when the table has no such badge, so one missing badge does not
        // keep the later buttons from theirs.
        RedPointSystem::sharedInstance().BindRedPointPara(cell, CondType{}, SValue::Ctor(row),
                                                          hasBadge ? row->RedPoint : 0);
    });

    // This must come before the load, because m_BgResObj is the handle by which the old instance
    // is unloaded and the next assignment overwrites it.
    ReleaseBackground();
    if (!background.empty()) {
        m_BgResObj = OrvenKit::PrefabLoader::LoadModelFromFile(std::string(LoopActivityBase::kResFolder) + background,
                                                               AssetLoadOption::InstantiatePrefab,
                                                               AssetLoadFlag::StrongReferences, 0)
                         .go;
        // After a failed load the menu still works without its background, and PlayerAnima returns
        // early.
        if (m_BgResObj) {
            m_BgResObj->transform()->SetParent(m_ActivityBgNode, Engine::KeepWorld::No);
            m_BgResObj->SetActive(true);
        }
    }

    // The first text is set directly, so that it does not wait for the timer's first tick.
    ShowLeftTime();
    // On a refill the earlier timer would otherwise run on beside the new one, with its handle
    // lost to StopClock.
    OrvenKit::Timer::Cancel(m_TimerRef);
    m_TimerRef =
        OrvenKit::Timer::Register(1, {this, [this](OrvenKit::Timer&) { ShowLeftTime(); }}, {}, true, true, this);
    // The heading uses the first row's IconName, whereas the buttons use Name. Without rows it
    // keeps its former text.
    if (rows.Count() > 0) {
        m_TxtActivityName->SetTextById(rows[0]->IconName);
    }
}

void LoopActivityMenuWindow::OpenPage(Row<DBConfig::LoopActivityShow> row)
{
    const auto page = m_ActivityDic.find(row->Template);
    // Leaving here keeps the menu usable, as the button list is hidden only once a page has been
    // opened.
    if (page == m_ActivityDic.end() || !page->second) {
        return;
    }
    page->second->sceneObject()->SetActive(true);
    page->second->OpenActivityUI(row);
    m_ActivityBtnList->sceneObject()->SetActive(false);
    if (row->Template == kGachaPage) {
        PlayerAnima();
    }
}

void LoopActivityMenuWindow::BackOrClose()
{
    // With a page open, the first press hides it and returns to the menu; a second press finds no
    // active page and closes the window.
    for (const auto& [name, page] : m_ActivityDic) {
        if (page && page->sceneObject()->activeSelf()) {
            page->sceneObject()->SetActive(false);
            // The signal makes OnBackMainUI bring the list back, the same path that the pages' own
            // buttons take.
            Sig().LoopActivity.BackMainUI.Raise();
            return;
        }
    }
    Close();
}

void LoopActivityMenuWindow::OnBackMainUI()
{
    m_ActivityBtnList->sceneObject()->SetActive(true);
    // A page that raised the signal itself is still active at this point, so it is hidden here.
    for (const auto& [name, page] : m_ActivityDic) {
        if (page && page->sceneObject()->activeSelf()) {
            page->sceneObject()->SetActive(false);
        }
    }
}

void LoopActivityMenuWindow::PlayerAnima()
{
    if (!m_BgResObj) {
        return;
    }
    // Inactive children are searched too, so a Sequencer on a switched-off node is found.
    if (const Ref<Engine::Sequencer> sequence =
            m_BgResObj->GetComponentInChildren<Engine::Sequencer>(Engine::Inactive::Include)) {
        sequence->Play();
    }
}

} // namespace TansyGame
