/*
 * Sets up a battle on entering and takes it down on leaving. Setup loads the joystick and the
 * camera rig, aims the rig at the joystick's target and hands it to the current battle scene,
 * which starts the battle. Both prefabs are held as members from setup to teardown. Low background
 * loading priority lasts from the end of setup until the teardown is done.
 */
#include "game/shell/states/WorldState.h"

#include "engine/render/cameras/Camera.h"
#include "engine/render/cameras/FollowCamera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/canvas/Canvas.h"
#include "game/battle/session/BattleScene.h"
#include "game/net/Networker.h"
#include "game/tools/joystick/JoystickTarget.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/presentation/PrefabLoader.h"
#include "objects/utilities/GOU_CustomTag.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr std::string_view VirtualCameraPath = "Base/VCamera";
constexpr std::string_view JoystickPath = "Base/Joystick";
constexpr std::string_view UICameraTag = "UICamera";

/// The first object tagged for the interface's camera that carries one.
void BindToUICamera(Canvas& canvas)
{
    std::vector<Ref<SceneObject>> tagged;
    GOUtility::GOU_CustomTag::FindSceneObjectsWithCustomTag(UICameraTag, &tagged, true);
    for (const Ref<SceneObject>& object : tagged) {
        // A tagged object without a camera is passed over; if none has one, the canvas keeps its
        // mode and camera.
        if (const Ref<Camera> camera = object->GetComponent<Camera>()) {
            canvas.SetWorldCamera(camera);
            canvas.SetMode(CanvasMode::Camera);
            return;
        }
    }
}

} // namespace

void WorldState::OnEnter(StateCue& /*cue*/)
{
    ULogFile::sharedInstance().Log("WorldState.OnEnter");
    Utils::PCall([this] { SetUpBattle(); });
    // The key is kept because disposing of it in OnLeave is what ends this state's request.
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
    // Both updates run before this method returns, so the network does not wait for the next
    // frame.
    Networker::sharedInstance().Update(0);
    Networker::sharedInstance().Update(0);
    ULogFile::sharedInstance().Log("MarkActiveFromBackground");
}

void WorldState::SetUpBattle()
{
    m_joystick = UILoader::LoadPrefabFromPool(JoystickPath, AssetLoadFlag::None, 0);
    // Detached from whatever parent the loader gave it, so it does not depend on that parent's
    // life or placement; the camera rig is treated alike.
    m_joystick->SetParent(nullptr);
    // Only the stick's canvas waits for the flow to show it: the controller and its centre stay awake, so that the
    // battle finds them.
    if (const Ref<Canvas> canvas = m_joystick->sceneObject()->GetComponentInChildren<Canvas>(Inactive::Include)) {
        // A canvas that already has a camera keeps it.
        if (!canvas->worldCamera()) {
            BindToUICamera(*canvas);
        }
        canvas->sceneObject()->SetActive(false);
    }
    // Inactive objects are included because the canvas has just been switched off, and the target
    // would be missed if it lay below it.
    const Ref<JoystickTarget> target =
        m_joystick->sceneObject()->GetComponentInChildren<JoystickTarget>(Inactive::Include);

    m_virtualCamera = PrefabLoader::LoadModelFromFile(VirtualCameraPath, AssetLoadOption::InstantiatePrefab,
                                                      AssetLoadFlag::StrongReferences, 0)
                          .transform();
    m_virtualCamera->SetParent(nullptr);
    // Without its rig the battle has no camera to lead, and does not start.
    const Ref<BattleScene> scene = BattleScene::Current();
    // Needs both the follow camera and a current scene; with either missing, the prefabs stay
    // loaded but EnterScene is not called.
    if (const Ref<FollowCamera> follow = m_virtualCamera->sceneObject()->GetComponent<FollowCamera>();
        follow && scene) {
        // The rig is aimed before EnterScene, so the battle receives a camera that already has its
        // target.
        follow->SetLookAt(target->transform());
        follow->SetFollow(target->transform());
        scene->EnterScene(follow);
    }
}

void WorldState::TearDownBattle()
{
    UILoader::Unload(m_joystick);
    PrefabLoader::Unload(m_virtualCamera);

    // The scene may be gone by now, and then only the two prefabs are unloaded.
    if (const Ref<BattleScene> scene = BattleScene::Current()) {
        scene->UnloadScene();
    }
}

} // namespace TansyGame
