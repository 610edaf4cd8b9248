#include "game/battle/session/BattleScene.h"

#include "engine/core/types/Register.h"
#include "engine/render/cameras/FollowCamera.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/tiles/TilemapCameraViewer.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/units/CharacterUnit.h"
#include "game/units/UnitManager.h"
#include "kit/core/assets/records/AssetReference.h"
#include "kit/core/presentation/VFXffect.h"

namespace TansyGame {

ENGINE_REGISTER(BattleScene) {}

BattleScene::BattleScene()
{
    reviveItemNumList.reserve(4);
}

BattleScene::~BattleScene() = default;

void BattleScene::OnUninitialize()
{
    BehaviourSingleton::OnUninitialize();
}

void BattleScene::OnAppQuit() {}

void BattleScene::OnFrame() {}

void BattleScene::OnLateFrame() {}

void BattleScene::OnFixedStep() {}

} // namespace TansyGame
