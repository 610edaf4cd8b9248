/*
 * Sets up the main camera when the game starts, and on an application pause records whether the
 * network was connected and pauses a running battle. OnPause serves both directions: going to the
 * background fills m_wasConnected, and coming back hands over to OnResume, which compares that
 * value with the connection as it is now.
 */
#include "game/shell/Brightmoor.h"

#include "engine/assets/Resources.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/Scenes.h"
#include "game/battle/session/BattleScene.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/net/Networker.h"
#include "game/net/reconnect/NetReconnector.h"
#include "game/shell/GameSceneManager.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/framework/CommonUtilsWindows.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/ui/framework/WindowsManager.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "objects/utilities/GOU_CustomTag.h"

namespace TansyGame {

namespace {

/// What finds the main camera among the objects with custom tags.
constexpr std::string_view kMainCameraTag = "MainCamera";

} // namespace

ENGINE_REGISTER(Brightmoor)
{
    type.Property("curStateId", +[] { return std::string(EnumName(GameSceneManager::curStateId())); });
}

void Brightmoor::OnEnter()
{
    const Ref<SceneObject> source = Resources::Load<SceneObject>("Default/System/Main Camera");
    // Without a prefab that has a Camera, m_mainCamera stays null and OnExit then has nothing to
    // destroy.
    if (!source || !source->GetComponent<Camera>()) {
        return;
    }
    const Ref<SceneObject> camera = Clone(source);
    camera->GetOrAddComponent<GOUtility::GOU_CustomTag>()->SetCustomTag(kMainCameraTag);
    camera->SetName("Main Camera");
    Scenes::KeepAcrossLoads(camera);
    m_mainCamera = camera->transform();

    // Goes from the last child to the first because detaching one shortens the list: with three
    // children the indices are 2, 1, 0, whereas counting up would skip one.
    for (int32_t i = m_mainCamera->childCount() - 1; i >= 0; --i) {
        const Ref<Transform> child = m_mainCamera->child(i);
        EngineUtils::SetParentAndReset(child, nullptr);
        Scenes::KeepAcrossLoads(child->sceneObject());
    }
}

void Brightmoor::OnExit()
{
    if (const Ref<Transform> camera = std::exchange(m_mainCamera, nullptr)) {
        Destroy(camera->sceneObject());
    }
}

void Brightmoor::OnPause(bool pause)
{
    if (!pause) {
        OnResume();
        return;
    }
    // Recorded before the advert check below, whose early return would otherwise leave the value
    // of an earlier pause for OnResume.
    m_wasConnected = Networker::valid() ? std::optional(Networker::sharedInstance().isConnected()) : std::nullopt;
    if (GameSceneManager::curStateId() == GameStateId::World) {
        // A video's notices are on their way to the main thread: the advert is what paused the game.
        if (OrvenKit::SDK::SDK_APIBridge::GetPendingRewardVideoEventCount() != 0) {
            return;
        }
        const Ref<BattleScene> battle = BattleScene::InBattle();
        const Ref<WindowsManager> windows = CommonUtils::GetWindowManager();
        if (battle && !battle->isPaused() && windows && windows->IsWindowOpen(WindowIDsStatic::BattleWindow())) {
            windows->Open(WindowIDsStatic::BattlePauseWindow());
            battle->Pause();
        }
    }
}

void Brightmoor::OnResume()
{
    OrvenKit::SDK::SDK_APIBridge::AttributionSDK_Connect();
    if (!Networker::valid()) {
        return;
    }
    Networker& networker = Networker::sharedInstance();
    networker.Update(0);
    if (!m_wasConnected) {
        return;
    }
    // Only a connection that was up at the pause and is down now gets the full check. Still
    // connected, already down before, or no reconnector all lead to the ping.
    if (*m_wasConnected && !networker.isConnected() && NetReconnector::valid()) {
        NetReconnector::sharedInstance()->CheckNetStatus(true);
    } else {
        NetReconnector::Ping();
    }
}

} // namespace TansyGame
