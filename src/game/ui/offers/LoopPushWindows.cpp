/*
 * Shows the banner of the rotating event's current round, with one base class for both windows.
 * The derived constructors set the template type and the fallback banner; the base uses them to
 * find the round's row, name the banner and load it. Like AdPushWindow, it owns the loaded banner
 * until Release.
 */
#include "game/ui/offers/LoopPushWindows.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/guides/ADPushManager.h"
#include "game/messages/LoopActivityMessages.h"
#include "game/tables/ADpushList.h"
#include "game/tables/LoopActivityShow.h"
#include "game/ui/UI.h"
#include "game/ui/event/LoopActivityBase.h"
#include "game/ui/offers/AdPushWindow.h"
#include "kit/core/presentation/PrefabLoader.h"

#include <vector>

namespace TansyGame {

namespace {} // namespace

ENGINE_REGISTER(LoopPushWindow)
{
    ENGINE_FIELDS(m_BtnGo, m_ShowNode);
}

// The derived windows register no fields of their own; they use those of LoopPushWindow and differ
// only in the values that their constructors set.
ENGINE_REGISTER(RolePushWindow) {}

ENGINE_REGISTER(WeaponPushWindow) {}

Row<DBConfig::LoopActivityShow> LoopPushWindow::GetLoopActivityShow() const
{
    const Engine::Shared<Msg::G2U_LoopActivityInfo>& info = NetLoopActivity::sharedInstance().activityLoopInfo();
    if (!info) {
        return nullptr;
    }
    // The first row that matches on all three values wins. In round 4, RolePushWindow, whose
    // template type is 3, takes the row with TemplateType 3, LoopId 4 and the LoopGacha type.
    for (const Row<DBConfig::LoopActivityShow>& row : DBConfig::LoopActivityShow::All()) {
        if (row->TemplateType == m_TemplateType && row->LoopId == info->m_loop &&
            row->Type == static_cast<int32_t>(LoopActivityType::LoopGacha)) {
            return row;
        }
    }
    return nullptr;
}

std::string LoopPushWindow::BannerName() const
{
    const Row<DBConfig::LoopActivityShow> row = GetLoopActivityShow();
    return std::string(row ? row->AdTemplate : m_DefaultBanner);
}

void LoopPushWindow::OnBeforeOpen()
{
    const Row<DBConfig::ADpushList> entry = DBConfig::ADpushList::Get(GetArg<int32_t>(1));
    Release();
    // A missing round does not end the method early: BannerName then gives the default, the button
    // is set up as usual, and the window closes as the last step.
    const bool running = NetLoopActivity::sharedInstance().activityLoopInfo() != nullptr;
    m_BgResObj = OrvenKit::PrefabLoader::LoadModelFromFile(std::string(kPushBannerFolder) + BannerName(),
                                                           AssetLoadOption::InstantiatePrefab,
                                                           AssetLoadFlag::StrongReferences, 0)
                     .go;
    if (m_BgResObj) {
        m_BgResObj->transform()->SetParent(m_ShowNode, Engine::KeepWorld::No);
        m_BgResObj->SetActive(true);
    }
    std::vector<int32_t> jump;
    // A missing entry leaves the jump list empty, so the button still completes the push and
    // closes the window, but leads nowhere.
    if (entry) {
        for (const int32_t value : entry->JumpMeun) {
            jump.push_back(value);
        }
    }
    UIExtension::OnClickSet(m_BtnGo,
                            {this, [this, jump] {
                                 ADPushManager::sharedInstance().CompletePush();
                                 Close();
                                 if (jump.size() >= 2) {
                                     CommonUtils::JumpToSystem(jump[0], true, false,
                                                               jump[1] >= 0 ? SValue::Ctor(jump[1]) : SValue());
                                 }
                             }});
    // Without the round there is nothing to advertise; the banner goes with the window.
    if (!running) {
        Close();
    }
}

void LoopPushWindow::OnDispose()
{
    Release();
}

// Clearing the reference after the unload lets this run from both OnBeforeOpen and OnDispose: a
// second call finds nothing to unload.
void LoopPushWindow::Release()
{
    if (m_BgResObj) {
        OrvenKit::PrefabLoader::Unload(m_BgResObj);
    }
    m_BgResObj = nullptr;
}

} // namespace TansyGame
