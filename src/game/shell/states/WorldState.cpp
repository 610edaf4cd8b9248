#include "game/shell/states/WorldState.h"

#include "engine/render/cameras/Camera.h"
#include "engine/render/cameras/FollowCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "engine/ui/canvas/Canvas.h"
#include "game/battle/session/BattleScene.h"
#include "game/net/Networker.h"
#include "game/tools/joystick/JoystickTarget.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/presentation/PrefabLoader.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr std::string_view VirtualCameraPath = "Base/VCamera";
constexpr std::string_view JoystickPath = "Base/Joystick";
constexpr std::string_view UICameraTag = "UICamera";

} // namespace

void WorldState::OnEnter(StateCue& /*cue*/)
{
    ULogFile::sharedInstance().Log("WorldState.OnEnter");
    Utils::PCall([this] { SetUpBattle(); });
    m_backgroundLoadingPriorityKey = EngineUtils::BackgroundLoadingPriority::Push(LoadingPriority::Low).first;
}

void WorldState::OnLeave(StateCue& /*cue*/)
{
    ULogFile::sharedInstance().Log("WorldState.OnLeave");
    Utils::PCall([this] { TearDownBattle(); });
    m_backgroundLoadingPriorityKey.Dispose();
}

void WorldState::OnAppResume(float /*seconds*/)
{
    ULogFile::sharedInstance().Log("OnAppResume");
    Networker::sharedInstance().Update(0);
    Networker::sharedInstance().Update(0);
    ULogFile::sharedInstance().Log("MarkActiveFromBackground");
}

void WorldState::SetUpBattle()
{
    m_joystick = UILoader::LoadPrefabFromPool(JoystickPath, AssetLoadFlag::None, 0);
    if (m_joystick) {
        m_joystick->SetParent(nullptr);
        const std::vector<Ref<SceneObject>> uiCameras = Scenes::FindWithTag(UICameraTag);
        const Ref<Camera> uiCamera = uiCameras.empty() ? nullptr : uiCameras.front()->GetComponent<Camera>();
        // Only the stick's canvas waits for the flow to show it: the controller and its centre stay awake, so that
        // the battle finds them.
        if (const Ref<Canvas> canvas = m_joystick->sceneObject()->GetComponentInChildren<Canvas>(Inactive::Include)) {
            if (uiCamera) {
                canvas->SetWorldCamera(uiCamera);
            }
            canvas->sceneObject()->SetActive(false);
        }
    }

    m_virtualCamera = PrefabLoader::LoadModelFromFile(VirtualCameraPath, AssetLoadOption::InstantiatePrefab,
                                                      AssetLoadFlag::StrongReferences, 0)
                          .transform();
    if (m_virtualCamera) {
        m_virtualCamera->SetParent(nullptr);
    }

    const Ref<JoystickTarget> target =
        m_joystick ? m_joystick->sceneObject()->GetComponentInChildren<JoystickTarget>(Inactive::Include) : nullptr;
    const Ref<FollowCamera> follow =
        m_virtualCamera ? m_virtualCamera->sceneObject()->GetComponent<FollowCamera>() : nullptr;
    if (follow && target) {
        follow->SetLookAt(target->transform());
        follow->SetFollow(target->transform());
    }

    BattleScene::sharedInstance()->EnterScene(follow);
}

void WorldState::TearDownBattle()
{
    UILoader::Unload(m_joystick);
    PrefabLoader::Unload(m_virtualCamera);

    if (const Ref<BattleScene> scene = BattleScene::Current()) {
        scene->UnloadScene();
    }
}

} // namespace TansyGame
