// The same battle played again: from the same seed and the same input, a crowded stage goes the same way to the last
// bit, whatever the number of workers and whichever branches the build takes, the vector ones or the scalar ones beside
// them, and another seed takes it elsewhere.

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/types/Codec.h"
#include "engine/entities/Jobs.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "fix2d/systems/PhysicsWorldSystem.h"
#include "fix2d/world/Motion.h"
#include "game/assets/AssetSystemSetup.h"
#include "game/assets/SceneLoader.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleCache.h"
#include "game/tables/Maps.h"
#include "game/tools/RandomHelper.h"
#include "game/units/PlayerUnit.h"
#include "journey/client/Nodes.h"
#include "support/engine/Stage.h"
#include "support/engine/TestRun.h"
#include "support/game/AssetTest.h"
#include "support/game/CrowdedStage.h"
#include "support/game/Tables.h"
#include "support/game/WindowTest.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <regex>
#include <sstream>
#include <vector>

namespace TansyGame {
namespace {

using namespace ECS;
using Engine::Ref;
using Rook::Fix2D::PhysicsVelocity;
using Rook::Fix2D::Position2D;

/// Enough monsters that the physics step shares its work among the workers; they come on a ring about the hero.
constexpr int32_t kCrowd = 2600;
/// The stage's horde, whose drops its monsters leave.
constexpr int32_t kHordeTimeLine = 1000506;
constexpr float kMonsterHp = 60;
constexpr float kMonsterAtk = 10;
/// Thirty seconds of play at 60 frames a second, compared every second.
constexpr int32_t kFrames = 1800;
constexpr int32_t kFramesBetweenSamples = 60;
/// The stick is held in one of eight directions for most of every two seconds, turning by three eighths each time.
constexpr int32_t kStrokeFrames = 120;
constexpr int32_t kHeldFrames = 100;
constexpr float kStickReach = 120;

/// The sample game's heroes, the first with hit points enough for any crowd.
std::string UnfallingHero()
{
    std::ifstream file(BRIGHTMOOR_SOURCE_DIR "/content/tables/Role.csv");
    std::stringstream text;
    text << file.rdbuf();
    return std::regex_replace(text.str(), std::regex("\n101,(\\d+),102 \\d+;"), "\n101,$1,102 100000000;");
}

/// Mixes what it is given into 64 bits that any difference changes.
class Checksum {
public:
    void Add(uint64_t value)
    {
        m_value ^= value + 0x9E3779B97F4A7C15ull + (m_value << 6) + (m_value >> 2);
        m_value *= 0xFF51AFD7ED558CCDull;
    }
    void Add(int32_t value) { Add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
    void Add(bool value) { Add(static_cast<uint64_t>(value)); }
    void Add(float value) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(value))); }
    void Add(Vector2 value)
    {
        Add(value.x);
        Add(value.y);
    }

    uint64_t value() const { return m_value; }

private:
    uint64_t m_value = 0xCBF29CE484222325ull;
};

/// What a run gives to be compared: the state's checksum once a second, and what shows that it was a real battle.
struct Outcome {
    std::vector<uint64_t> samples;
    int32_t kills = 0;
    int32_t skillsChosen = 0;
    float heroTravel = 0;
    int32_t physicsWorkers = 0;
};

/// The real battle of the last stage, entered as the world state enters it, with a hero who does not fall, a crowd kept
/// at its size, the stick moved by a fixed script and the first card taken at each skill choice.
class Battle {
public:
    Battle(uint64_t seed, int32_t workers)
    {
        Engine::Jobs::SetWorkerCount(workers);
        m_run.options.seed = seed;
        Testing::RestartWithAssets(m_run);
        Testing::LoadSampleTables({{"Role", UnfallingHero()}});
        AssetSystemSetup::LoadAllShaders();
        m_windows = Testing::StartWindows();
        // A player who has logged in, with the first leader's properties.
        NetPlayer::Create();
        NetPlayer::sharedInstance().playerData().InitAllProperty();
        m_scene = BattleScene::Create();
        SceneLoader::LoadLevel(DBConfig::Maps::Get(Testing::kLastStage.map)->Mapres);
        m_stage.emplace(Testing::kWindowWidth, Testing::kWindowHeight);
        Testing::EnterAsTheWorldStateDoes(*m_scene, Testing::kLastStage);
        m_run.RunUntil([this] {
            PassTheStagesWindows();
            return m_scene->status() == BattleScene::Status::PlayerLoaded && m_scene->player() &&
                   !m_scene->isPaused() && m_scene->gameTime() > 0;
        });
    }
    ~Battle()
    {
        if (m_scene) {
            m_scene->UnloadScene();
        }
        m_run.Stop();
        Engine::Jobs::SetWorkerCount(0);
    }

    Outcome Play()
    {
        Outcome run;
        const PlayerUnit* hero = m_scene->player();
        if (!hero) {
            ADD_FAILURE() << "the battle did not start";
            return run;
        }
        EntityWorld& world = GameWorld::sharedInstance().world();
        const Vector2 start = world.Get<Position2D>(hero->entity()).Value;
        for (int32_t frame = 0; frame < kFrames; ++frame) {
            KeepUpTheCrowd();
            if (!TakeTheFirstCard(run)) {
                MoveTheStick(frame);
            }
            m_run.RunFrames();
            if ((frame + 1) % kFramesBetweenSamples == 0) {
                run.samples.push_back(StateChecksum());
            }
            const Vector2 at = world.Get<Position2D>(hero->entity()).Value - start;
            run.heroTravel = std::max(run.heroTravel, std::sqrt(at.x * at.x + at.y * at.y));
            run.physicsWorkers =
                std::max(run.physicsWorkers, world.System<Rook::Fix2D::PhysicsWorldSystem>().PhysicsWorld.SliceCount());
        }
        run.kills = m_scene->monsterKilledCount();
        // The resume record is named by a user that no login has set here.
        m_run.log.Take(BattleCache::kNoUserLine);
        for (const std::string& error : m_run.log.errors()) {
            ADD_FAILURE() << "Logged: " << error;
        }
        return run;
    }

private:
    /// The story and the map's notices wait for the player; they are put away before play begins.
    void PassTheStagesWindows() const
    {
        for (const Ref<WindowID>& id : {WindowIDsStatic::NarrativeWindow(), WindowIDsStatic::BuffShowWindow()}) {
            if (m_windows->IsWindowOpen(id)) {
                m_windows->Close(id);
            }
        }
    }

    void KeepUpTheCrowd()
    {
        const Vector2 hero = GameWorld::sharedInstance().world().Get<Position2D>(m_scene->player()->entity()).Value;
        m_ring.KeepUp(kCrowd, hero);
    }

    /// A skill choice, or a box that the level gives, is answered with its first card; true while one is up.
    bool TakeTheFirstCard(Outcome& run)
    {
        static constexpr const char* kChoices[] = {"BattleSkillWindow/SkillPool/#1", "BattleBoxWindow/BtnSkip",
                                                   "GetBoxSkillWindow/BtnClose"};
        for (const char* path : kChoices) {
            const Ref<Transform> node = Journey::FindNode(path);
            if (!node) {
                continue;
            }
            ReleaseTheStick();
            const Engine::Value described = Journey::DescribeNode(*node);
            if (described["obstacle"].isNull()) {
                const Vector2 at(Engine::FromValue<float>(described["x"]), Engine::FromValue<float>(described["y"]));
                Engine::Input::Inject(Engine::InputEvent::PointerDown(at));
                m_run.RunFrames();
                Engine::Input::Inject(Engine::InputEvent::PointerUp(at));
                run.skillsChosen += path == kChoices[0];
            }
            return true;
        }
        return false;
    }

    void MoveTheStick(int32_t frame)
    {
        const int32_t stroke = frame / kStrokeFrames;
        const int32_t into = frame % kStrokeFrames;
        if (into >= kHeldFrames) {
            ReleaseTheStick();
            return;
        }
        const Ref<Transform> area = Journey::FindNode("ActivationArea");
        if (!area) {
            return;
        }
        if (!m_holding) {
            const Engine::Value described = Journey::DescribeNode(*area);
            m_stickCentre = {Engine::FromValue<float>(described["x"]), Engine::FromValue<float>(described["y"])};
            Engine::Input::Inject(Engine::InputEvent::PointerDown(m_stickCentre));
            m_holding = true;
            return;
        }
        const float angle = static_cast<float>(stroke * 3 % 8) * std::numbers::pi_v<float> / 4;
        m_stickAt = m_stickCentre + Vector2(std::cos(angle), std::sin(angle)) * kStickReach;
        Engine::Input::Inject(Engine::InputEvent::PointerMove(m_stickAt));
    }

    void ReleaseTheStick()
    {
        if (std::exchange(m_holding, false)) {
            Engine::Input::Inject(Engine::InputEvent::PointerUp(m_stickAt));
        }
    }

    /// Every entity of the battle in the order of its table (what it is, where it is and goes, its health), the
    /// hero's progress, the kills and the score of drops, both random sources and the time.
    uint64_t StateChecksum() const
    {
        Checksum sum;
        EntityWorld& world = GameWorld::sharedInstance().world();
        world.Query<Position2D>().ForEach([&](Entity entity, const Position2D& position) {
            sum.Add(entity.index);
            sum.Add(entity.version);
            sum.Add(position.Value);
            if (const PhysicsVelocity* velocity = world.Find<PhysicsVelocity>(entity)) {
                sum.Add(velocity->Linear);
            }
            if (const HealthComponent* health = world.Find<HealthComponent>(entity)) {
                sum.Add(health->hp);
            }
            if (const MonsterComponent* monster = world.Find<MonsterComponent>(entity)) {
                sum.Add(monster->monsterId);
            }
            if (const SkillComponent* skill = world.Find<SkillComponent>(entity)) {
                sum.Add(skill->skillId);
            }
            if (const ItemAuth* item = world.Find<ItemAuth>(entity)) {
                sum.Add(item->id);
            }
            sum.Add(world.Has<DeadTag>(entity));
        });
        const PlayerUnit* hero = m_scene->player();
        sum.Add(hero->level());
        sum.Add(hero->expValue());
        sum.Add(m_scene->monsterKilledCount());
        sum.Add(m_scene->monsterScore());
        sum.Add(m_scene->itemScore());
        sum.Add(m_scene->gameTime());
        sum.Add(Time::frameCount());
        sum.Add(uint64_t{RandomHelper::random().state()});
        Engine::Random global = Engine::Random::Global();
        sum.Add(global.NextUInt64());
        return sum.value();
    }

    Testing::TestRun m_run;
    std::optional<Testing::Stage> m_stage;
    Ref<WindowsManager> m_windows;
    Ref<BattleScene> m_scene;
    Testing::MonsterRing m_ring{
        {Testing::kLastStagesMonsters, Testing::kRingOutsideTheView, kMonsterHp, kMonsterAtk, kHordeTimeLine}};
    bool m_holding = false;
    Vector2 m_stickCentre;
    Vector2 m_stickAt;
};

Outcome Play(uint64_t seed, int32_t workers)
{
    return Battle(seed, workers).Play();
}

/// A run's kills and its checksums, one a line.
std::string Written(const Outcome& run)
{
    std::string text = fmt::format("kills {}\n", run.kills);
    for (const uint64_t sample : run.samples) {
        text += fmt::format("{:016x}\n", sample);
    }
    return text;
}

/// Each build leaves what its battle gave in its own folder, so that another build of the same sources can be held to
/// it: the scalar one (`./check scalar`) is given the dev build's file in BRIGHTMOOR_BATTLE_OF.
void CompareWithOtherBuild(const Outcome& run)
{
    const std::string written = Written(run);
    std::ofstream(BRIGHTMOOR_BUILD_DIR "/BattleDeterminism.txt") << written;
    const char* other = std::getenv("BRIGHTMOOR_BATTLE_OF");
    if (other == nullptr) {
        return;
    }
    std::ifstream file(other);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(written, text.str()) << "the battle that " << other << " holds";
}

/// The second of play at which two runs part, or -1.
int32_t PartingSecond(const Outcome& a, const Outcome& b)
{
    const auto parted = std::ranges::mismatch(a.samples, b.samples);
    return parted.in1 == a.samples.end() && parted.in2 == b.samples.end()
               ? -1
               : static_cast<int32_t>(parted.in1 - a.samples.begin()) + 1;
}

TEST(BattleDeterminism, ASeedAndAnInputGiveOneBattleOnOneWorkerOrEight)
{
    const Outcome first = Play(1, 1);
    ASSERT_EQ(first.samples.size(), kFrames / kFramesBetweenSamples);
    // A battle in earnest: the hero went about, killed, chose skills, and the physics step was shared out.
    EXPECT_GT(first.heroTravel, 3);
    EXPECT_GT(first.kills, 1000);
    EXPECT_GT(first.skillsChosen, 5);
    CompareWithOtherBuild(first);

    const Outcome again = Play(1, 1);
    EXPECT_EQ(PartingSecond(first, again), -1);
    const Outcome shared = Play(1, 8);
    EXPECT_GT(shared.physicsWorkers, 1);
    EXPECT_EQ(PartingSecond(first, shared), -1);
    EXPECT_EQ(first.kills, shared.kills);

    const Outcome other = Play(2, 8);
    EXPECT_NE(PartingSecond(first, other), -1);
}

} // namespace
} // namespace TansyGame
