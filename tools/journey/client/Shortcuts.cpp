#include "engine/core/Frame.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/MapTimeLineInfinite.h"
#include "game/battle/timeline/MonsterFactory.h"
#include "game/battle/world/BattleComponents.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/tables/Monster.h"
#include "game/units/PlayerUnit.h"

#include <cmath>

namespace Journey {

using namespace TansyGame;

namespace {

/// The common monsters of the campaign's last stage, taken in turn.
constexpr int32_t kMonsters[] = {101, 103, 104, 106, 107, 108};
/// New monsters come on a ring about the hero, just outside the view, and walk in.
constexpr float kRingRadius = 9;
constexpr float kMonsterHp = 400;
constexpr float kMonsterAtk = 10;
/// Spreads them evenly round the ring whatever their number.
constexpr float kGoldenAngle = 2.39996323f;

/// Brings the battle's living monsters back up to a number before each frame.
struct Crowd {
    int32_t size = 0;
    int32_t spawned = 0;
    Engine::Subscription update;

    void KeepUp()
    {
        const Ref<BattleScene> scene = BattleScene::Current();
        if (!scene || !scene->player()) {
            return;
        }
        EntityWorld& world = scene->world();
        int32_t living = 0;
        world.Query<ECS::MonsterComponent>().Without<ECS::DeadTag>().ForEach(
            [&living](const ECS::MonsterComponent&) { ++living; });
        const Vector2 hero = world.Get<Rook::Fix2D::Position2D>(scene->player()->entity()).Value;
        for (; living < size; ++living, ++spawned) {
            const DBConfig::Monster& row = *DBConfig::Monster::Get(kMonsters[spawned % std::size(kMonsters)]);
            const float angle = static_cast<float>(spawned) * kGoldenAngle;
            const Vector2 direction(std::cos(angle), std::sin(angle));
            const MonsterEntityInfo record =
                MonsterFactory::CreateMonsterInfo(row, hero + direction * kRingRadius, direction * -1.0f, kMonsterAtk,
                                                  kMonsterHp, UnitCampType::unkown, nullptr, 0, false, false);
            MapTimeLineController::SpawnMonster(std::span(&record, 1), row, nullptr);
        }
    }
};

} // namespace

/// Ways for a journey to skip what it is not about.
struct Shortcuts {
    ENGINE_STRUCT(Shortcuts);

    /// Wins the running battle at once, with what the hero has gathered so far.
    static void WinBattle()
    {
        if (const Ref<BattleScene> scene = BattleScene::Current()) {
            scene->BattleWin();
        }
    }

    /// Fells the hero of the running battle once its clock runs, who may then be revived as after any fall. Before
    /// that, the battle's start would take the hero's fall for a pause of its own and go on with the hero fallen.
    static void FellHero()
    {
        if (const Ref<BattleScene> scene = BattleScene::Current(); scene && scene->gameTime() > 0) {
            scene->OnPlayerDead();
        }
    }

    /// Clears the war game's wave under way at once, as though its last monster had fallen.
    static void ClearWave()
    {
        const Ref<BattleScene> scene = BattleScene::Current();
        const Ref<MapTimeLineController> map = scene ? scene->mapCtr() : nullptr;
        const Ref<MapTimeLineInfinite> wave = map ? map->curTimeLine().As<MapTimeLineInfinite>() : nullptr;
        if (wave && !wave->isDone()) {
            wave->MarkDone();
            BattleEvents::NotifyGameWarTimeLineFinished(wave->warGameId());
        }
    }

    /// Lets nothing hurt the hero of the running battle, for a journey that must stay in it for as long as it measures.
    static void SpareHero()
    {
        const Ref<BattleScene> scene = BattleScene::Current();
        if (scene && scene->player()) {
            scene->world().Edit<ECS::HealthComponent>(scene->player()->entity()).ignorHurt = true;
        }
    }

    /// From the next frame on, and until the battle ends, brings the living monsters back up to `size` before each
    /// frame, as the stage's crowd at its fullest. They belong to no row of the stage's time line: they neither drop
    /// nor score.
    static void KeepCrowd(int32_t size)
    {
        Crowd& crowd = Engine::Service<Crowd>();
        crowd.size = size;
        crowd.update = Engine::Frame::On(Engine::Phase::Begin).Subscribe([&crowd] { crowd.KeepUp(); });
    }

    /// Asks to buy the monthly card `id`, which no window offers yet.
    static void BuyMonthlyCard(int32_t id) { NetActivityManager::sharedInstance().RequestMonthlyCardBuy(id); }

    /// Asks for gift `gift` of activity `activity`, started as `type` says, whatever its window shows of it: as a
    /// client would that knows nothing of the gift's lock.
    static void ClaimActivityGift(int32_t type, int32_t activity, int32_t gift)
    {
        NetActivityManager::sharedInstance().RequestActivityShopBuy(type, activity, gift);
    }
};

ENGINE_REGISTER(Shortcuts)
{
    type.Method("WinBattle", &Shortcuts::WinBattle);
    type.Method("FellHero", &Shortcuts::FellHero);
    type.Method("ClearWave", &Shortcuts::ClearWave);
    type.Method("SpareHero", &Shortcuts::SpareHero);
    type.Method("KeepCrowd", &Shortcuts::KeepCrowd);
    type.Method("BuyMonthlyCard", &Shortcuts::BuyMonthlyCard);
    type.Method("ClaimActivityGift", &Shortcuts::ClaimActivityGift);
}

} // namespace Journey
