// What the game scene's own frames keep up to date in the lobby, with nothing else driving them.

#include "engine/scene/SceneObject.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/shell/GameSceneManager.h"
#include "kit/base/values/SValue.h"
#include "support/game/AssetTest.h"
#include "support/game/Lobby.h"
#include "support/game/Tables.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace TansyGame {
namespace {

/// The game scene in the lobby of the sample game.
class GameSceneFrame : public Testing::AssetTest {
protected:
    GameSceneFrame()
    {
        Testing::LoadSampleTables();
        Testing::EnterTheLobby(*this);
    }
    void TearDown() override
    {
        GameSceneManager::sharedInstance().OnApplicationQuit();
        AssetTest::TearDown();
    }
};

TEST_F(GameSceneFrame, ABadgeShowsAndGoesByTheScenesFramesAlone)
{
    // The notices' badge of the lobby, on a button of its own, lit while there are unread notices.
    int32_t unread = 1;
    RedPointSystem& badges = RedPointSystem::sharedInstance();
    badges.AddCondChecker(CondType::Notice, [&unread](const OrvenKit::SValue&) { return unread; });
    const Ref<Engine::SceneObject> button = Engine::SceneObject::Create("BtnNotice");
    button->SetActive(false);
    const Ref<Engine::SceneObject> holder = Engine::SceneObject::Create("RedPoint", button->transform());
    const Ref<RedPointComponent> badge = holder->AddComponent<RedPointComponent>();
    badge->SetID(static_cast<int32_t>(CondType::Notice));
    const Ref<Engine::SceneObject> dot = Engine::SceneObject::Create("Dot", holder->transform());
    dot->SetActive(false);
    badge->m_RedPointObjs.at(0) = dot;
    button->SetActive(true);

    RunFrames(2);
    EXPECT_TRUE(dot->activeSelf()) << "the registered badge is checked in the next frames";

    unread = 0;
    badges.TriggerCondCheck(CondType::Notice);
    RunFrames(2);
    EXPECT_FALSE(dot->activeSelf()) << "the notices read";
    EXPECT_EQ(badges.queueLength(), 0);
    Engine::Destroy(button);
}

} // namespace
} // namespace TansyGame
