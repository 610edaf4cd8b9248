#include "game/ui/event/LoopActivityWindow.h"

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
#include "game/ui/UI.h"
#include "game/ui/event/LoopActivityBase.h"
#include "game/ui/widgets/ScrollViewNevigation.h"

namespace TansyGame {

namespace {

/// The window closes itself at the round's end, once it has been open this long.
constexpr float kEndCheckAfter = 1;

} // namespace

ENGINE_REGISTER(LoopActivityWindow)
{
    ENGINE_FIELDS(m_ActivityNode, m_ActivityListRoot, m_ScrollViewNevigation, m_BtnClose);
}

void LoopActivityWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnClose, {this, &UIWindow::Close});
    for (const Ref<Transform>& child : m_ActivityNode->children()) {
        if (const Ref<LoopActivityBase> page = child->GetComponent<LoopActivityBase>()) {
            m_ActivityDic.emplace(child->sceneObject()->name(), page);
        }
    }
}

void LoopActivityWindow::OnBeforeOpen()
{
    m_TimeInterval = 0;
    const Engine::Shared<Msg::G2U_LoopActivityInfo>& info = NetLoopActivity::sharedInstance().activityLoopInfo();
    if (info && info->m_endTime != 0) {
        OpenActivity();
    } else {
        NetLoopActivity::sharedInstance().ReqLoopActivityInfo();
    }
    m_openActivity = Sig().LoopActivity.OpenActivity.Subscribe(this, &LoopActivityWindow::OpenActivity);
}

void LoopActivityWindow::OnBeforeClose()
{
    m_openActivity.Reset();
}

void LoopActivityWindow::OnDispose()
{
    m_openActivity.Reset();
}

void LoopActivityWindow::OnFrame()
{
    m_TimeInterval += Engine::Time::delta();
    if (m_TimeInterval < kEndCheckAfter || !IsOpen()) {
        return;
    }
    const Engine::Shared<Msg::G2U_LoopActivityInfo>& info = NetLoopActivity::sharedInstance().activityLoopInfo();
    if (info && GameTime::GetServerTime(false) >= info->m_endTime) {
        Close();
    }
}

void LoopActivityWindow::ShowActivityByName(const std::string& name)
{
    for (const auto& [key, page] : m_ActivityDic) {
        if (page && page->sceneObject()->activeSelf() != (key == name)) {
            page->sceneObject()->SetActive(key == name);
        }
    }
}

void LoopActivityWindow::OpenActivity()
{
    const OrvenKit::List<Row<DBConfig::LoopActivityShow>> rows = NetLoopActivity::sharedInstance().GetLoopActivityInfo(
        static_cast<int32_t>(LoopActivityWindowType::NormalLoopActivity));
    m_ActivityListRoot->SetListData(rows.Count(), [this, rows](int32_t i, Ref<Transform> cell) {
        const Row<DBConfig::LoopActivityShow> row = rows[i];
        for (const char* label : {"LabelOn", "LabelOff"}) {
            if (const Ref<Transform> text = cell->Find(label)) {
                text->GetComponent<UIText>()->SetTextById(row->Name);
            }
        }
        const Ref<Toggle> toggle = cell->GetComponent<Toggle>();
        const auto page = m_ActivityDic.find(row->Template);
        if (toggle && page != m_ActivityDic.end()) {
            const Ref<LoopActivityBase> shown = page->second;
            const std::string name(row->Template);
            UIExtension::OnValueChangeSet(toggle, {this, [this, shown, name, row](bool isOn) {
                                                       if (!isOn) {
                                                           return;
                                                       }
                                                       ShowActivityByName(name);
                                                       shown->OpenActivityUI(row);
                                                   }});
        }
    });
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
    if (rows.Count() == 0) {
        return;
    }
    if (const Ref<Toggle> first = cells->child(0)->GetComponent<Toggle>()) {
        first->SetOnSilently(false);
        first->SetOn(true);
        m_ScrollViewNevigation->ScrollToCell(0, 0.1F);
    }
}

} // namespace TansyGame
