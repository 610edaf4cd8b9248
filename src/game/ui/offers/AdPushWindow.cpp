/*
 * Shows the banner and the jump button of one push entry. OnBeforeOpen looks the entry up, drops
 * the banner of an earlier opening, loads the new one under m_ShowNode and gives the button its
 * target. The loaded banner belongs to the window until Release unloads it, on the next opening or
 * on disposal.
 */
#include "game/ui/offers/AdPushWindow.h"

#include "engine/core/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/guides/ADPushManager.h"
#include "game/tables/ADpushList.h"
#include "game/tables/activities/ActivityFund.h"
#include "game/tables/social/ArenaFund.h"
#include "game/ui/UI.h"
#include "kit/core/presentation/PrefabLoader.h"

namespace TansyGame {

namespace {} // namespace

ENGINE_REGISTER(AdPushWindow)
{
    ENGINE_FIELDS(m_BtnGo, m_ShowNode);
}

std::string AdPushWindow::GetFundRes(int32_t checkType, int32_t checkValue)
{
    // A fund without a row falls back to the default banner, while other check types give an empty
    // name, which makes OnBeforeOpen load no banner but still set up the button.
    switch (static_cast<ADPushCheckType>(checkType)) {
    case ADPushCheckType::ArenaFund: {
        const Row<DBConfig::ArenaFund> fund = DBConfig::ArenaFund::Get(checkValue);
        return fund ? std::string(fund->AdTemplate) : std::string(c_DefaultFundResName);
    }
    case ADPushCheckType::Fund: {
        const Row<DBConfig::ActivityFund> fund = DBConfig::ActivityFund::Get(checkValue);
        return fund ? std::string(fund->AdTemplate) : std::string(c_DefaultFundResName);
    }
    default:
        return {};
    }
}

void AdPushWindow::OnBeforeOpen()
{
    // The pushes name their entry by its id.
    const Row<DBConfig::ADpushList> entry = DBConfig::ADpushList::Get(GetArg<int32_t>(1));
    // This has to come before the test of the entry, so that an old banner does not stay when the
    // new id has no row.
    Release();
    if (!entry) {
        return;
    }
    if (const std::string banner = GetFundRes(entry->CheckType, entry->CheckValue); !banner.empty()) {
        m_BgResObj = OrvenKit::PrefabLoader::LoadModelFromFile(std::string(kPushBannerFolder) + banner,
                                                               AssetLoadOption::InstantiatePrefab,
                                                               AssetLoadFlag::StrongReferences, 0)
                         .go;
        if (m_BgResObj) {
            const Ref<Transform> placed = m_BgResObj->transform();
            // The parent is set first because the position, rotation and scale below are relative
            // to it.
            placed->SetParent(m_ShowNode->transform(), Engine::KeepWorld::No);
            placed->SetLocalPosition({});
            placed->SetLocalRotation(Engine::Quaternion::Identity());
            placed->SetLocalScale({1, 1, 1});
            m_BgResObj->SetActive(true);
        }
    }
    std::vector<int32_t> jump;
    for (const int32_t value : entry->JumpMeun) {
        jump.push_back(value);
    }
    UIExtension::OnClickSet(m_BtnGo, [this, jump] {
        ADPushManager::sharedInstance().CompletePush();
        Close();
        // The first value is the jump's target and the second its argument, where a negative one
        // means no argument: {20, 3} jumps to 20 with 3, {20, -1} to 20 with an empty value. With
        // fewer than two values the button only completes the push and closes.
        if (jump.size() >= 2) {
            CommonUtils::JumpToSystem(jump[0], true, false, jump[1] >= 0 ? SValue::Ctor(jump[1]) : SValue());
        }
    });
}

void AdPushWindow::OnDispose()
{
    Release();
}

void AdPushWindow::Release()
{
    if (m_BgResObj) {
        OrvenKit::PrefabLoader::Unload(m_BgResObj);
    }
    m_BgResObj = nullptr;
}

} // namespace TansyGame
