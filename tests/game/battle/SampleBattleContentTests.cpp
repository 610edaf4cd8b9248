// The sample game's battle templates, as the packer made them: every sprite and unit that a table names becomes what
// the battle builds from it.

#include "engine/animation/Animator.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/RenderState.h"
#include "engine/render/tiles/Tilemap.h"
#include "engine/render/tiles/TilemapRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "fix2d/world/Motion.h"
#include "game/assets/AssetSystemSetup.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/tiles/TilemapCameraViewer.h"
#include "game/battle/tiles/TilemapColliderGenerator.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/BattlefieldItem.h"
#include "game/tables/LeaderMain.h"
#include "game/tables/Maps.h"
#include "game/tables/Monster.h"
#include "game/tables/Role.h"
#include "game/tables/Skill.h"
#include "game/tables/SkillMissile.h"
#include "game/tables/SkillMonster.h"
#include "game/tools/joystick/JoystickController.h"
#include "game/tools/joystick/JoystickSimpleUI.h"
#include "game/units/JoystickUnitTarget.h"
#include "game/units/PlayerUnit.h"
#include "game/units/Unit.h"
#include "game/units/UnitSlots.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "sprites/sheets/SpriteAuth.h"
#include "support/game/AssetTest.h"
#include "support/game/Tables.h"

#include <set>

namespace TansyGame {
namespace {

using namespace DBConfig;
using ECS::GameWorld;
using Engine::Camera;
using Engine::Rect;
using Engine::Scenes;
using Rook::Fix2D::PhysicsColliderBlob;

constexpr const char* kAimMarker = "Prefab/exp/prefab_aim_at";

class SampleBattleContent : public Testing::AssetTest {
protected:
    SampleBattleContent()
    {
        Testing::LoadSampleTables();
        AssetSystemSetup::LoadAllShaders();
        game.Init();
        resources = BattleResource::sharedInstance();
        resources->Init();
    }
    void TearDown() override
    {
        resources->ClearAll();
        game.UnInit();
        AssetTest::TearDown();
    }

    static Ref<SceneObject> TemplateAt(std::string_view path)
    {
        const HandleRef<AssetReference> reference = BattleResource::TryGetAsset<SceneObject>(path);
        return reference ? reference->As<SceneObject>() : nullptr;
    }

    /// The paths of the sprites that the battle clones: monsters, rings, monster missiles and pickups.
    static std::set<std::string> SpritePaths()
    {
        // The battle marks a held target with this one.
        std::set<std::string> paths{kAimMarker};
        for (const Row<Monster> monster : Monster::All()) {
            if (monster->Type <= 2) {
                paths.emplace(monster->ResId);
            }
            if (!monster->RingRes.empty()) {
                paths.emplace(monster->RingRes);
            }
        }
        for (const Row<SkillMonster> skill : SkillMonster::All()) {
            paths.emplace(skill->SkillRes);
        }
        for (const Row<BattlefieldItem> item : BattlefieldItem::All()) {
            paths.emplace(item->Model);
        }
        return paths;
    }

    /// The paths of the models that become units: bodies of roles, unit monsters and missiles. A role that only
    /// windows show, as a partner's, has no body.
    static std::set<std::string> UnitPaths()
    {
        std::set<std::string> paths;
        for (const Row<Role> role : Role::All()) {
            if (!role->RoleRes.empty()) {
                paths.emplace(role->RoleRes);
            }
        }
        for (const Row<Monster> monster : Monster::All()) {
            if (monster->Type == 3 || monster->Type == 5) {
                paths.emplace(monster->ResId);
            }
        }
        for (const Row<SkillMissile> missile : SkillMissile::All()) {
            paths.emplace(missile->MissileRes);
        }
        return paths;
    }

    GameWorld& game = GameWorld::sharedInstance();
    Ref<BattleResource> resources;
};

TEST_F(SampleBattleContent, EverySpriteIsAnAnimatedEntityWithACollider)
{
    for (const std::string& path : SpritePaths()) {
        SCOPED_TRACE(path);
        const Entity sprite = BattleResource::CloneSpriteEntity(resources->TryCreateSpriteEntity(path, 1));
        ASSERT_FALSE(sprite.IsNull());
        const bool isMark = path.starts_with("Prefab/ring/") || path == kAimMarker;
        EXPECT_EQ(game.world().Has<PhysicsColliderBlob>(sprite), !isMark) << "only what meets others has a collider";
    }
    // Monsters fall down dead when killed, so each has that clip.
    for (const Row<Monster> monster : Monster::All()) {
        if (monster->Type <= 2) {
            const Ref<SSR::SpriteAuth> auth = TemplateAt(monster->ResId)->GetComponent<SSR::SpriteAuth>();
            const auto dead =
                std::ranges::find(auth->m_animations, SSR::AnimationType::Dead, &SSR::AnimationData::state);
            EXPECT_TRUE(dead != auth->m_animations.end() && dead->IsValid() && !dead->loop) << monster->ResId;
        }
    }
}

TEST_F(SampleBattleContent, EveryModelIsAUnitThatWalksAndDies)
{
    for (const std::string& path : UnitPaths()) {
        SCOPED_TRACE(path);
        const Shared<Unit> unit = resources->GetOrCreateUnitEntity<Unit>(path, 1, 0, true);
        ASSERT_TRUE(unit);
        EXPECT_TRUE(game.world().Has<PhysicsColliderBlob>(unit->entity()));
        if (path.starts_with("Prefab/missile/")) {
            // A missile flies by its velocity; to the physics, a body without one stays where it was made.
            EXPECT_TRUE(game.world().Has<Rook::Fix2D::PhysicsVelocity>(unit->entity()));
            continue;
        }
        const Ref<Transform> root = unit->go()->transform()->Find(Unit::ROOT);
        ASSERT_TRUE(root);
        const Ref<Animator> animator = root->sceneObject()->GetComponent<Animator>();
        ASSERT_TRUE(animator);
        for (const char* state : {"idle", "walk", "dead"}) {
            EXPECT_TRUE(animator->Play(state)) << state;
        }
        EXPECT_TRUE(unit->go()->transform()->Find(UnitSlots::SLOTS)) << "where weapons and casts find their points";
    }
    // Every leader fights, in a body of its own role's.
    for (const Row<LeaderMain> leader : LeaderMain::All()) {
        const Row<Role> role = Role::Get(leader->RoleId);
        EXPECT_TRUE(role && !role->RoleRes.empty()) << "leader " << leader->id;
    }
    const Shared<Unit> hero = resources->GetOrCreateUnitEntity<Unit>(Role::Get(101)->RoleRes, 1, 0, true);
    EXPECT_TRUE(game.world().Has<ECS::PlayerAuth>(hero->entity()));
    // The hero walks on a body of its own, which only walls stop.
    EXPECT_NE(hero->positionEntity(), hero->entity());
    EXPECT_TRUE(game.world().Has<PhysicsColliderBlob>(hero->positionEntity()));
}

TEST_F(SampleBattleContent, EveryMapsFloorTilesTheViewAndTakesABorder)
{
    std::set<std::string> levels;
    for (const Row<Maps> map : Maps::All()) {
        levels.emplace(map->Mapres);
    }
    Engine::Screen::SetSize(100, 200);
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(AssetLoader::LoadScene("Assets/Scenes/output/" + level + ".scene", level));
        RunFrames(2);
        const Ref<TilemapCameraViewer> viewer = Scenes::FindComponent<TilemapCameraViewer>();
        const Ref<TilemapColliderGenerator> generator = Scenes::FindComponent<TilemapColliderGenerator>();
        ASSERT_TRUE(viewer && generator);
        // Made in the floor's scene, which a load of the next one unloads.
        const Ref<Camera> camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
        camera->SetOrthographicSize(6);
        viewer->m_camera = camera;
        RunFrames();
        // A view of 6 by 12 units on cells of one unit, and a ring of cells round it.
        EXPECT_EQ(viewer->m_tilemap->cells().size(), 9U * 15U);

        Rect fixed;
        std::vector<Entity> walls;
        ASSERT_TRUE(viewer->SetBorder({-15, -20}, {15, 20}, generator, fixed, &walls));
        EXPECT_EQ(walls.size(), 4U);
        EXPECT_TRUE(viewer->TryGetBorderLayer()) << "the border has tiles of its own";
        // The floor's tiles are opaque and replace what is under them, whether plain or lit; the border's blocks have
        // clear corners and blend.
        const auto stateOf = [](const Ref<Tilemap>& map) {
            return map->GetComponent<Engine::TilemapRenderer>()->sharedMaterial()->renderState();
        };
        const Engine::RenderState floor = stateOf(viewer->m_tilemap);
        EXPECT_EQ(floor.source, Engine::BlendFactor::One);
        EXPECT_EQ(floor.destination, Engine::BlendFactor::Zero);
        const Engine::RenderState border = stateOf(viewer->TryGetBorderLayer());
        EXPECT_EQ(border.source, Engine::BlendFactor::SourceAlpha);
        EXPECT_EQ(border.destination, Engine::BlendFactor::OneMinusSourceAlpha);
        generator->ClearTilemapWithColliders();
    }
}

TEST_F(SampleBattleContent, EveryEffectThatTheBattlePlaysIsThere)
{
    // The battle plays them under the effects' folder; three it names itself.
    std::set<std::string> effects{"boss_warn", "vfx_role_stage_1", PlayerUnit::PLAYER_BLOOD_VFX};
    for (const Row<Skill> skill : Skill::All()) {
        effects.emplace(skill->SkillHitRes);
    }
    for (const Row<SkillMissile> missile : SkillMissile::All()) {
        effects.emplace(missile->MissileHitRes);
        effects.emplace(missile->MissileExplodeRes);
    }
    for (const Row<Monster> monster : Monster::All()) {
        effects.emplace(monster->VfxBorn);
        effects.emplace(monster->VfxDie);
    }
    effects.erase("");
    for (const std::string& effect : effects) {
        EXPECT_TRUE(TemplateAt("VFX/" + effect)) << effect;
    }
}

TEST_F(SampleBattleContent, TheStickSteersATargetThatTheHeroCanFollow)
{
    const Ref<SceneObject> stick = Engine::Clone(TemplateAt("Base/Joystick"));
    ASSERT_TRUE(JoystickCenter::valid());
    const Ref<JoystickController> controller = JoystickCenter::sharedInstance()->controller();
    ASSERT_TRUE(controller && controller->m_ui);
    EXPECT_EQ(controller->m_target,
              stick->transform()->Find("Target")->sceneObject()->GetComponent<JoystickUnitTarget>());
    EXPECT_TRUE(controller->m_ui->m_joystick && controller->m_ui->m_joystickRangeBG &&
                controller->m_ui->m_activationArea);
    Engine::Destroy(stick);
}

TEST_F(SampleBattleContent, SpawnPointsAreNumberedAndThePlaneIsThere)
{
    EXPECT_TRUE(TemplateAt("Base/AirPlane"));
    const Ref<SceneObject> summon = TemplateAt("Base/Summon");
    ASSERT_TRUE(summon);
    for (const char* point : {"1", "2"}) {
        EXPECT_TRUE(summon->transform()->Find(point)) << point;
    }
}

} // namespace
} // namespace TansyGame
