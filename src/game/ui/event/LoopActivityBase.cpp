/*
 * Fills a page of the rotating event from its tab's row and the activity info that NetLoopActivity
 * shares. OpenActivityUI is the way in: it stores the row, writes title and time through Init,
 * lets the virtual RefreshActivityUI gather and draw the page's own data, and last hangs the extra
 * template under m_UIShowNode. OnTeardown gives that template back.
 */
#include "game/ui/event/LoopActivityBase.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/net/GameTime.h"
#include "game/signals/LoopActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/LoopActivityShow.h"
#include "game/ui/UI.h"
#include "kit/core/presentation/PrefabLoader.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextTimeLeft = 1000280;

} // namespace

ENGINE_REGISTER(LoopActivityBase)
{
    // The first group is used below without a test, so a page must have both; the optional ones
    // are tested for null before they are used.
    ENGINE_FIELDS(m_TxtActivityName, m_TxtActivityTime);
    ENGINE_OPTIONAL_FIELDS(m_BoxBg, m_UIShowNode, m_BtnHide);
}

int32_t LoopActivityBase::CurrentLoop()
{
    const Engine::Shared<Msg::G2U_LoopActivityInfo>& info = NetLoopActivity::sharedInstance().activityLoopInfo();
    return info ? int32_t{info->m_loop} : 1;
}

void LoopActivityBase::OnCreate()
{
    if (m_BtnHide) {
        UIExtension::OnClickSet(m_BtnHide, {this, [this] {
                                                Sig().LoopActivity.BackMainUI.Raise();
                                                sceneObject()->SetActive(false);
                                            }});
    }
}

void LoopActivityBase::OnTeardown()
{
    if (m_ShowObj) {
        OrvenKit::PrefabLoader::Unload(m_ShowObj);
    }
    m_ShowObj = nullptr;
}

// The row is stored first because Init and the overrides reached through RefreshActivityUI read
// m_LoopActivityShow. An empty row is allowed: it skips the title, the background and the extra
// template.
void LoopActivityBase::OpenActivityUI(Row<DBConfig::LoopActivityShow> row)
{
    m_LoopActivityShow = row;
    Init();
    RefreshActivityUI();
    if (m_UIShowNode && row && !row->TemplateParm.empty()) {
        LoadShowRes(row->TemplateParm);
    }
}

void LoopActivityBase::Init()
{
    const Engine::Shared<Msg::G2U_LoopActivityInfo>& info = NetLoopActivity::sharedInstance().activityLoopInfo();
    const int32_t endTime = info ? info->m_endTime : 0;
    // Told once a time the page opens: it does not count down.
    m_TxtActivityTime->SetText(DBConfig::Language::GetStringFormat(
        kTextTimeLeft, CommonUtils::GetShortTimeStr(endTime - GameTime::GetServerTime(false))));
    // Without a row only the time is written; title and background keep what they showed.
    if (!m_LoopActivityShow) {
        return;
    }
    m_TxtActivityName->SetTextById(m_LoopActivityShow->IconName);
    if (m_BoxBg) {
        CommonUtils::SetSpriteByConfigPath(m_BoxBg, m_LoopActivityShow->TitleBg);
    }
}

void LoopActivityBase::RefreshActivityUI()
{
    GetActivityData();
}

void LoopActivityBase::LoadShowRes(std::string_view name)
{
    if (m_ShowObj) {
        return;
    }
    const Ref<SceneObject> shown = OrvenKit::PrefabLoader::LoadModelFromFile(
                                       std::string(kResFolder) + std::string(name), AssetLoadOption::InstantiatePrefab,
                                       AssetLoadFlag::StrongReferences, 0)
                                       .go;
    // A failed load leaves m_ShowObj empty, so the next OpenActivityUI tries again.
    if (!shown) {
        return;
    }
    shown->transform()->SetParent(m_UIShowNode, Engine::KeepWorld::No);
    shown->SetActive(true);
    m_ShowObj = shown;
}

} // namespace TansyGame
