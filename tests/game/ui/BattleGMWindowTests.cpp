/*
 * Runs the tester's window over a battle scene and a fake skill battle, taps its controls and
 * checks what they change outside it: the scene's pause, the monster cap in DBConfig::Global and
 * the hurt flag in PhysicsEventManager. The cap and the flag are static, so they outlast a window
 * and a test alike, and TearDown has to put them back. The constructor readies the scene and the
 * skill pool before a test opens the window.
 */
#include "engine/ui/controls/InputField.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/BattleArgs.h"
#include "game/tables/system/Global.h"
#include "game/ui/BattleSkillFakes.h"
#include "game/ui/UI.h"
#include "game/ui/battle/BattleGMWindow.h"
#include "game/units/skills/SkillHelper.h"
#include "support/game/WindowTest.h"

namespace TansyGame {
namespace {

/// The tester's window over a battle of map 10001 that has been set up but not entered.
class BattleGMWindowTest : public Testing::WindowTest {
protected:
    BattleGMWindowTest()
    {
        auto args = Engine::MakeShared<BattleArgs>();
        args->type = BattleArgs::Type::Main;
        args->mapId = 10001;
        scene = BattleScene::Create();
        scene->SetBattleArgs(args);
        // Its hero starts with no skills, which is why the skill page shows level 0 and no
        // selection.
        battle = Engine::MakeShared<Testing::FakeBattle>();
        // The pool is handed its battle before Init, and TearDown undoes that with UnInit while
        // the run still stands.
        SkillHelper::sharedInstance().SetBattle(battle);
        SkillHelper::sharedInstance().Init();
    }
    void TearDown() override
    {
        PhysicsEventManager::ignorPlayerHurt = false;
        // The value that a test expects to find in the field when it first opens the window; a cap
        // of 350 left behind would fail it in a later run of the same process.
        DBConfig::Global::SetGmMonsterLimit(200);
        SkillHelper::sharedInstance().UnInit();
        WindowTest::TearDown();
    }

    static Engine::InputField& Field(std::string_view name)
    {
        // Dereferences what it finds, so the window must be open and the name must be that of a
        // node with an input field.
        return *Node(std::string("BattleGmWindow/") + std::string(name))->GetComponent<Engine::InputField>();
    }
    static void Hint(std::string_view field, std::string_view hint)
    {
        Node(std::string("BattleGmWindow/") + std::string(field) + "/View/Placeholder")
            ->GetComponent<UIText>()
            ->SetText(hint);
    }

    Ref<BattleScene> scene;
    Engine::Shared<Testing::FakeBattle> battle;
};

TEST_F(BattleGMWindowTest, ItPausesTheBattleAndShowsOnePageAtATime)
{
    Open(WindowIDsStatic::BattleGmWindow());
    EXPECT_TRUE(scene->isPaused());
    EXPECT_TRUE(Exists("BattleGmWindow/NormalPage"));
    EXPECT_FALSE(Exists("BattleGmWindow/MonsterPage"));
    Screenshot("battle_gm");
    Tap("BattleGmWindow/Tabs/TabSkill");
    EXPECT_TRUE(Exists("BattleGmWindow/SkillPage"));
    EXPECT_FALSE(Exists("BattleGmWindow/NormalPage"));

    // The groups of the map's pool are listed; the hero holds none of them here.
    EXPECT_TRUE(Exists("BattleGmWindow/SkillList/#1/add"));
    EXPECT_FALSE(Exists("BattleGmWindow/SkillList/#1/select"));
    EXPECT_EQ(TextOf("BattleGmWindow/SkillList/#1/Icon/lv"), "0");

    // Closing has to undo the pause that opening made, or the battle would stand still behind a
    // window that is gone.
    Tap("BattleGmWindow/BtnClose");
    EXPECT_FALSE(Exists("BattleGmWindow"));
    EXPECT_FALSE(scene->isPaused());
}

TEST_F(BattleGMWindowTest, ANumberIsTheFieldsOrElseItsPlaceholders)
{
    struct Case {
        std::string_view text, hint;
        int32_t number;
    };
    Open(WindowIDsStatic::BattleGmWindow());
    Tap("BattleGmWindow/Tabs/TabMonster");
    // Typed text wins over the hint (7 over 3), an empty field takes the hint's number (25), and a
    // hint that is a word gives 0.
    for (const Case& c : {Case{"7", "3", 7}, Case{"", "25", 25}, Case{"", "Count", 0}, Case{"12", "", 12}}) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "', hint '" << c.hint << "'");
        // The placeholder shows, and can be changed, only while the field is empty.
        Field("MonsterCount").SetText("");
        Settle();
        Hint("MonsterCount", c.hint);
        Field("MonsterCount").SetText(c.text);
        EXPECT_EQ(BattleGMWindow::GetNumber(Field("MonsterCount")), c.number);
    }
}

TEST_F(BattleGMWindowTest, TheMonsterCapIsHeldBetweenNoneAndTheGamesOwnCap)
{
    Open(WindowIDsStatic::BattleGmWindow());
    EXPECT_EQ(Field("MonsterLimit").text(), "200");
    // 5000 is cut to 1200, -3 is raised to 0 and 350 is kept. The 350 comes last because the
    // reopened window is expected to show it.
    for (const auto& [typed, kept] : {std::pair{"5000", 1200}, std::pair{"-3", 0}, std::pair{"350", 350}}) {
        SCOPED_TRACE(typed);
        Field("MonsterLimit").SetText(typed);
        Tap("BattleGmWindow/BtnSetLimit");
        // Read from the table's setting and not from the field, so it shows that the button stored
        // the number.
        EXPECT_EQ(DBConfig::Global::gmMonsterLimit(), kept);
    }

    // The switch writes the shared flag, and the next opening shows both as they are.
    Tap("BattleGmWindow/God");
    EXPECT_TRUE(PhysicsEventManager::ignorPlayerHurt);
    manager->Close(WindowIDsStatic::BattleGmWindow());
    // Lets the closing finish, so that the next Open fills the window from the stored values
    // again.
    Settle();
    Open(WindowIDsStatic::BattleGmWindow());
    EXPECT_EQ(Field("MonsterLimit").text(), "350");
    EXPECT_TRUE(Node("BattleGmWindow/God")->GetComponent<Toggle>()->isOn());
}

} // namespace
} // namespace TansyGame
