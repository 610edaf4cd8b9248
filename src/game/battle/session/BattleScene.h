#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Event.h"
#include "engine/core/Shared.h"
#include "engine/core/math/Vector.h"
#include "engine/entities/Entity.h"
#include "game/Game.h"
#include "game/battle/session/BattleResource.h"
#include "game/features/stages/BattleArgs.h"
#include "game/messages/StageMessages.h"
#include "game/tables/combat/PropertySums.h"
#include "game/tables/stages/LevelGAstar.h"
#include "game/units/UnitCampType.h"
#include "kit/base/collections/List.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"
#include "kit/core/services/Timer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class EntityWorld;
class EntityCommands;
class FollowCamera;
} // namespace Engine

namespace OrvenKit {
class AssetReference;
class VFXffect;
} // namespace OrvenKit

namespace TansyGame::ECS {
struct DamageWhenDeadComponent;
}

namespace TansyGame::Msg {
struct Item;
}

namespace TansyGame {

class AdItem;
class BattleCache;
class BattleFlowScriptable;
class CharacterUnit;
class GameBattleFlow;
class MapTimeLineController;
class PhysicsEventManager;
class PlayerUnit;
class SkillAdapter;
class SpawnPointRoot;
class TilemapCameraViewer;
class TilemapColliderGenerator;
class Unit;
class UnitManager;
enum class SkillHitType : int32_t;
enum class BattleUIStatus : int32_t;

/// What an effect is counted as, for the caps that keep a crowd of hits from flooding the effects.
enum class VfxTag : int32_t { None = 0, Hit = 1, Explode = 2, Cast = 3, PickUp = 4 };

/// What a camera shake comes from.
enum class CameraShakeTag : int32_t { None, Hit, MissileHit, Cast, PlayerDead, MonsterSpawn, MonsterDead };

/// The running battle: entered when the world state opens a battle level, it builds the battle's services in a fixed
/// order, drives the 0.1 s battle tick and the per-frame physics dealing, pauses and resumes, ends the battle and
/// reports its result, and tears it all down when the level is left. It holds the battle's status, its revives, the
/// hero and the looping effects it started. Lives across battles; each one runs from `EnterScene` to `UnloadScene`.
///
/// Pause is a flag: the battle tick, the physics dealing and the units' updates stop, and the time-line and physics
/// systems are paused with it, but timers, tweens, routines and the flow graph run on. Main thread only.
class BattleScene final : public BehaviourSingleton<BattleScene> {
    ENGINE_TYPE(BattleScene, BehaviourSingleton<BattleScene>);

public:
    enum class Status : int32_t { None = 0, Entered = 1, PlayerLoaded = 2, PlayerDead = 3, GameEnd = 4, Exited = 5 };
    /// How the battle ended, as its end request carries it.
    using E_BattleResult = Msg::BattleOutcome;

    using LevelType = DBConfig::LevelGAstar::LevelType;

    using RewardList = BattleResult::RewardList;

    /// What the battle logs as it starts, once its opening has played.
    static constexpr std::string_view kStartLine = "战斗开始";
    /// What the battle logs as it begins to load its hero.
    static constexpr std::string_view kHeroLoadingLine = "开始加载角色";
    /// The warning of a level entered without a battle's arguments, which then holds no battle.
    static constexpr std::string_view kNoArgumentsLine = "进入战斗场景：没有战斗参数";
    /// The error of a scene without the stick's target, which then has no spawn points.
    static constexpr std::string_view kNoStickLine = "JoystickCenter 创建失败";
    /// The error of a battle whose flow cannot be loaded, with the flow's path.
    static constexpr std::string_view kNoFlowLine = "战斗流程加载失败：{0}";
    static constexpr float ORTHOGRAPHIC_SIZE_MIN = 5;
    static constexpr float FIXED_TICK_TIME = 0.1F;
    static constexpr const char* ENTER_STAGE_VFX_PATH = "vfx_role_stage_1";
    static constexpr const char* PLAYER_SPAWN_SOUND = "player_start";
    static constexpr const char* PLAYER_DEAD_VFX_PATH = "player_die";
    static constexpr const char* SUMMON_ASSETE_PATH = "Assets/Resources/Base/Summon";
    static constexpr const char* AIM_AT_PATH = "Assets/Resources/Prefab/exp/prefab_aim_at";
    static constexpr const char* AIR_PLANE_PATH = "Assets/Resources/Base/AirPlane";
    static constexpr const char* BATTLE_FLOW_BASE_PATH = BattleArgs::BATTLE_FLOW_BASE_PATH;
    static constexpr float KEEP_PLAYER_DISTANCE_MIN = 5;
    static constexpr float KEEP_PLAYER_DISTANCE_MAX = 15;
    static constexpr float AXIS_LIMIT = 1000;

    BattleScene();
    ~BattleScene() override;

    /// Makes the battle scene, or gives the one there is; only the level's loading makes it.
    static Ref<BattleScene> Create() { return sharedInstance(); }
    /// The battle scene when there is one; never makes one. Everyone but the level's loading asks for this one.
    static Ref<BattleScene> Current() { return valid() ? sharedInstance() : nullptr; }
    /// For the entity systems, which stand still while the battle is paused; false without a battle scene.
    static bool IsBattlePaused();

    // Lifecycle.

    /// Before the level's objects load.
    void SetBattleArgs(Shared<BattleArgs> args);
    /// Builds the battle, once the world state has aimed the camera at the joystick's target.
    void EnterScene(Ref<FollowCamera> camera);
    /// Creates the hero; the status becomes `PlayerLoaded` even when that fails.
    void LoadMainPlayer();
    /// Resumes, restores a resume record and starts the time-line.
    void BattleStart();
    void InitCameraOrthographicSizeCamera(std::function<void()> finish);
    /// Tweens the lens and rescales the hero to it. Nothing unless `to` > 0.
    void ChangeCameraOrthographicSize(float to, float duration, std::function<void()> action = nullptr);
    void Pause();
    /// Nothing once the battle has ended: its result keeps it paused, whatever window closes over it. Nothing while
    /// it is held either.
    void Resume();
    /// Keeps the battle paused, through its start and any other resume, until `Release`: for a guide that the player
    /// reads before the fight begins.
    void Hold();
    void Release();
    /// Tears the battle down; the status becomes `Exited`.
    void UnloadScene();
    /// The advert items of the map, anew (after a purchase that changes them too).
    void InitMapAdItems();

    // Presentation.

    /// How many effects of the tag may play at once; `PlayVfx` plays no more.
    static int32_t VfxCap(VfxTag tag);
    /// Null when the path is empty or the tag's cap is reached.
    Ref<VFXffect> PlayVfx(std::string_view path, float x, float y, float scale = 1, float angle = 0,
                          Ref<Transform> parent = nullptr, std::function<void()> finished = nullptr,
                          VfxTag tag = VfxTag::None);
    void ShakeCamera(int32_t type, float duration, float power, float delay = 0,
                     CameraShakeTag tag = CameraShakeTag::None);

    // Units.

    void AddUnit(Shared<Unit> unit);
    /// Greets a new player unit, the hero or a follower, with its sound and effect.
    void OnPlayerSpawn(CharacterUnit& unit);
    void RemoveUnit(Entity entity);
    void RemoveUnit(const Unit& unit);
    Shared<Unit> FindUnit(int32_t id) const;
    Shared<Unit> FindUnit(Entity entity) const;
    /// Null unless the unit is a character.
    Shared<CharacterUnit> FindCharacter(int32_t id) const;
    void ShowHurtEffect(Entity entity, float x, float y);
    /// A unit template of `path`, registered; null when it cannot be made.
    template <class T>
    Shared<T> GetOrCreateUnitEntity(std::string_view path, float scale, int32_t cfgId, bool updatePositionByEcs);
    /// A clone of `src`, registered; null when it cannot be made.
    template <class T>
    Shared<T> InstantiateUnitEntity(const Shared<T>& src, int32_t cfgId);
    /// The same, finishing the clone made ahead in `ahead` when it holds one.
    template <class T>
    Shared<T> InstantiateUnitEntity(const Shared<T>& src, int32_t cfgId, UnitAhead& ahead);
    /// From the fixed step of the entity world's unit systems.
    void FixedUpdateUnits();
    /// From the presentation step of the entity world's unit systems.
    void UpdateUnits();

    // End of the battle, death and revive.

    /// The first of win, lose and quit ends the battle; the later ones do nothing.
    void BattleWin();
    void BattleLose();
    void QuitBattle();
    void OnPlayerDead();
    void OnPlayerEnemyDead();
    void ReviveByAd();
    void ReviveByItem();
    /// A negative index takes the next weapon, cycling.
    void ChangeWeapon(int32_t index);
    /// What the hero collected, one record per kind.
    RewardList GetBattleRewards() const;
    /// Writes the battle over `record`, its resume record, whose lists keep their room; false without a living hero or
    /// for a kind that cannot be resumed.
    bool FillResumeRecord(BattleCache& record) const;
    /// Writes the running battle over the resume record and stores it (`BattleCache::Save`); nothing without a battle
    /// scene, a living hero or a kind that can be resumed.
    static void SaveResumeRecord();
    void InitGAStart();
    void PostLevelGAStar(LevelType type, int32_t value);
    void HideJoystick();

    // The field: map bounds, positions, drops, area hits and characters.

    void SetMapBorder();
    void SetMapRect(float x, float y);
    void CreateCameraBounds();
    void ClearTilemapWithColliders();
    /// Moves an outside position into the map and away from the hero.
    void CheckAndFixPosition(Vector2& pos);
    /// Replaces an outside position by a random inside one; false when it was inside.
    bool CheckAndRandomMapPosition(Vector2& pos);
    bool TryGetSpawnPoint(int32_t id, Vector3& pos);
    /// Zero without a spawn root.
    Vector3 SpawnRootPoint() const;
    /// A ground item, or the null entity.
    Entity SpawnExp(int32_t id, Vector2 pos);
    /// Gives the sheet of the item `id` room for `most` on the ground at once, and a quarter more for luck, up to a
    /// power of two, for a battle's start: the time line's rows tell how many their monsters may leave. The room is
    /// address space, which takes memory only as the items come. A kind given none takes the room of a pile of them
    /// with its first drop.
    void MakeRoomForDrops(int32_t id, double most);
    /// Gives the tables of the items on the ground room for as many as the kinds given theirs
    /// (`MakeRoomForDrops`) may leave there at once, a quarter more for luck: the items lie for their minutes, so that
    /// no more lie at once than the stage's monsters drop in that while. The room is address space, which takes
    /// memory only as the items come. Tells the room, which the world's list of entities, the lives' lists and the
    /// physics' static bodies then take as well (`groundRoom`).
    int32_t MakeRoomForTheGround();
    /// The items on the ground that the battle has made room for (`MakeRoomForTheGround`); 0 before.
    int32_t groundRoom() const { return m_groundRoom; }
    void InitMapExp(int32_t count);
    void DoTimeLineDrop(int32_t timeLineId, Vector2 pos);
    void DropItem(int32_t pro, int32_t id, Vector2 pos);
    void AddVfxToEntity(Entity entity, int32_t itemId, Vector2 pos);
    Entity SpawnItemAndMoveToTarget(int32_t id, Vector2 from, Vector2 end, float time, float distanceLimit);
    void KillMonster(SkillAdapter& adapter, float radius, float angle, float damage, float damageFix, float damagePre,
                     Vector2 pos, Vector2 dir);
    void killMonsterWithRange(const ECS::DamageWhenDeadComponent& data, Vector2 pos);
    void AimAt(Entity target, Vector2 pos);
    void SetWarningToTarget(Entity target, Vector2 pos, Vector2 dir, std::string_view srcPath, float srcScale,
                            float time);
    void SetWarningToTarget(Vector2 pos, Vector2 dir, std::string_view srcPath, float srcScale, float time);
    void ShowAirPlane();
    /// Loads and makes, hidden, the plane that the first `ShowAirPlane` would make: for a battle whose pick-ups may
    /// call it in, where its first loaded its model in the middle of the fight. Nothing once it is made.
    void PrepareAirPlane();
    Shared<CharacterUnit> SpawnRootPlayer(int32_t playerId, Vector2 pos, UnitCampType camp);
    void CreateMaster(int32_t roleId, int32_t weaponId, int32_t maxHp, bool autoMove);
    Shared<CharacterUnit> AddSubPlayerToMaster(int32_t roleId, int32_t skillGroup, int32_t maxHp,
                                               UnitCampType masterType);
    Shared<CharacterUnit> AddFollowPlayerToMaster(int32_t roleId, int32_t skillGroup, UnitCampType masterType);
    Shared<CharacterUnit> AddSubPlayerToMaster(const Shared<CharacterUnit>& rootPlayer, int32_t roleId, int32_t skill,
                                               bool allowHurt);
    void ResetEnemyMasterAi(const std::vector<int32_t>& cfgIds);
    int32_t GetMonsterCount(float radius) const;
    float FixHitBackSpeed(float speed) const;
    void SetMapEffect();
    void SetMonsterSpawnNum(int32_t type, int32_t value);

    // What the battle is.

    Status status() const { return m_status; }
    /// Won, lost or given up.
    bool hasEnded() const { return m_status == Status::GameEnd; }
    /// Between entering and leaving a battle, ended or not.
    bool inBattle() const { return m_status != Status::None && m_status != Status::Exited; }
    /// The battle scene while a battle is entered and not yet left; null otherwise.
    static Ref<BattleScene> InBattle()
    {
        const Ref<BattleScene> scene = Current();
        return scene && scene->inBattle() ? scene : nullptr;
    }
    /// The arguments of the battle scene there is; null without one or before the level gave them.
    static Shared<BattleArgs> CurrentBattleArgs()
    {
        const Ref<BattleScene> scene = Current();
        return scene ? scene->battleArgs() : nullptr;
    }
    /// The hero of the battle scene there is; null without one or before the hero came.
    static PlayerUnit* CurrentPlayer()
    {
        const Ref<BattleScene> scene = Current();
        return scene ? scene->player() : nullptr;
    }
    bool isPaused() const { return m_paused; }
    const Shared<BattleArgs>& battleArgs() const { return m_battleArgs; }
    /// -1 without arguments.
    int32_t battleType() const;
    const Shared<BattleCache>& battleCache() const { return m_BattleCache; }
    UnitManager* units() const { return m_units.get(); }
    PlayerUnit* player() const { return m_playerFriend.get(); }
    const Shared<PlayerUnit>& playerShared() const { return m_playerFriend; }
    PlayerUnit* playerEnemy() const { return m_playerEnemy.get(); }
    const Ref<MapTimeLineController>& mapCtr() const { return m_MapCtr; }
    const List<Shared<AdItem>>& adItems() const { return m_adItems; }
    GameBattleFlow* battleFlow() const { return m_battleFlow.get(); }
    const Ref<BattleFlowScriptable>& battleFlowScriptable() const { return m_BattleFlowScriptable; }
    E_BattleResult battleResult() const { return m_battleResult; }
    bool allowGAstar() const { return m_allowGAstar; }
    int32_t starGuideId() const { return m_starGuideId; }
    float gameTolalTime() const { return m_gameTotalTime; }
    /// (x min, y min, width, height); all zero when the map has no size.
    Vector4 mapRect() const { return m_mapRect; }
    Ref<FollowCamera> virtualCamera() const { return m_VirtualCamera; }

    EntityWorld& world() const;
    EntityWorld& entityManager() const { return world(); }
    EntityCommands& commandBufferSystem();
    /// Searched in the scene while none is known.
    Ref<TilemapColliderGenerator> tilemapColliderGenerator();
    Ref<TilemapCameraViewer> tilemapCameraViewer();

    /// Seconds of battle time; 0 without a time-line.
    float gameTime() const;
    int32_t monsterKilledCount() const;
    int32_t monsterScore() const;
    int32_t bossScore() const;
    int32_t bossKillCount() const;
    int32_t monsterCount() const;
    int32_t needKillCount() const;
    int32_t curWarGameId() const;
    float fixedBaseScore() const;
    int32_t itemScore() const;
    int32_t useBoomCount() const;
    int32_t useHealthbagCount() const;
    int32_t eventScore() const;
    int32_t gameScore() const;
    /// The hero's base properties by property id; none when they cannot be had.
    std::optional<DBConfig::PropertySums> playerBaseProperty() const;

    // Reported outward and set by the lobby, the battle window and the hero.

    int32_t weaponIndex = 0;
    /// Which skill choice is open over the battle.
    BattleUIStatus curStatus{};
    /// A level-up waits for its skill choice.
    bool startUpLevel = false;
    int32_t reviveTotalCount = 0;
    int32_t reviveCount = 0;
    int32_t reviveByAdCount = 0;
    int32_t reviveByAdIndex = 0;
    int32_t reviveByItmeIndex = 0;
    std::vector<int32_t> reviveItemNumList;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;
    void OnAppQuit() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnFixedStep() override;

private:
    using BehaviourSingleton::sharedInstance;
    using BattleType = BattleArgs::Type;

    /// Gives the battle a hero of its own making.
    friend struct BattleSceneTestAccess;

    void FixedTick();
    void Tick(float dt);
    void InitRevive();
    /// Closes the pause window, which a revive or an advert's item leaves behind it.
    static void ClosePauseWindow();
    void InitMonsterTimeLine(int32_t mapId);
    void LoadSpawnPoints();
    /// False when the flow cannot be had.
    bool LoadBattleFlow();
    /// Gives up a battle that nothing can start.
    void LeaveBrokenBattle();
    /// Not paused, with a living hero.
    bool heroActive() const;
    void UnloadBattleFlow();
    void ReleaseVfx();
    void InitPlayer(int32_t playerId, int32_t weaponId, int32_t weaponLv);
    void ResetBattleInfoWithCache();
    void _PausePhysicsSystem(bool pause);
    void PlayerDead(CharacterUnit& unit, std::function<void()> followUp);
    void OpenReviveWindow(int32_t num);
    /// The item cost of the next item revive; 0 past the list's end.
    int32_t NextReviveItemNum() const;
    /// Through the result that the battle's arguments carry.
    void ReportResult(E_BattleResult result, RewardList rewards);
    /// What the battle tells of itself with its result, as the lobby's services read it until it is left.
    BattleResult::Record MakeRecord() const;
    void ForgetRecord();
    /// Whether the battle's result goes anywhere.
    bool reportsResult() const;
    /// Entered and not yet ended.
    bool isRunning() const;
    int32_t wholeSeconds() const;
    /// Makes the marker that `AimAt` clones and the tables of its clones; false without the marker's picture. Throws
    /// in a battle entered without the sprites' shaders; `AimAt` tries again at the next cast.
    bool PrepareAimMarker();
    /// Makes the tables of a blast's hits (`KillTargets`), which its first hits made in the middle of play.
    void PrepareKillHits();
    /// Makes the tables that the items dropped on the ground (`SpawnExp`) come to, with room for those that pile up;
    /// the first drop of a battle made them in the middle of play. A kind's sheet takes its room from the stage
    /// (`MakeRoomForDrops`), or with its first drop.
    void PrepareDrops();
    void KillTargets(Entity skillHost, Entity propHost, int32_t skillId, bool isHitBack, UnitCampType campType,
                     SkillHitType hitType, float damage, float damageFix, float damagePre, float radius, float angle,
                     Vector2 pos, Vector2 dir);
    Entity AddSkillToHost(Entity skillHost, Entity propHost, int32_t skillId, bool isHitBack, float damage,
                          float damageFix, float damagePre);

    Status m_status = Status::None;
    std::vector<Ref<VFXffect>> m_vfxCatch;
    /// The kinds of item whose sheets have their room from the stage.
    std::vector<int32_t> m_dropsWithRoom;
    /// Each kind's most on the ground at once, as the stage's rows tell it (`MakeRoomForDrops`).
    std::vector<std::pair<int32_t, double>> m_groundMost;
    int32_t m_groundRoom = 0;
    Ref<MapTimeLineController> m_MapCtr;
    Shared<UnitManager> m_units;
    Shared<PlayerUnit> m_playerFriend;
    Shared<PlayerUnit> m_playerEnemy;
    Shared<BattleArgs> m_battleArgs;
    Ref<FollowCamera> m_VirtualCamera;
    Ref<TilemapColliderGenerator> m_TilemapColliderGenerator;
    Ref<TilemapCameraViewer> m_TilemapCameraViewer;
    Shared<PhysicsEventManager> _mPhysicsEventManager;
    /// The deaths of the hero and of its rival, which end the battle.
    std::array<Engine::Subscription, 2> m_heroDeaths;
    /// What the lobby's services ask of the battle (`Battle_SigGroup`), from its start to its end.
    std::array<Engine::Subscription, 7> m_serviceCommands;
    Shared<BattleCache> m_BattleCache;
    bool m_paused = false;
    bool m_isHeld = false;
    float m_gameTotalTime = 0;
    int32_t m_starGuideId = 0;
    bool m_allowGAstar = false;
    Shared<GameBattleFlow> m_battleFlow;
    HandleRef<AssetReference> m_battleFlowRef;
    Ref<BattleFlowScriptable> m_BattleFlowScriptable;
    Vector4 m_mapRect;
    List<Shared<AdItem>> m_adItems;
    Shared<SpawnPointRoot> m_spawnRoot;
    Ref<Transform> m_airPlaneGo;
    Tween m_airPlaneTween;
    Tween m_cameraTween;
    float m_beforePlayerDeadOrthographicSize = 0;
    Entity m_aimTagEntity;
    E_BattleResult m_battleResult = E_BattleResult::Waive;
    HandleRef<Timer> m_firstTickTimer;
    HandleRef<Timer> m_fixedTickTimer;
};

template <class T>
Shared<T> BattleScene::GetOrCreateUnitEntity(std::string_view path, float scale, int32_t cfgId,
                                             bool updatePositionByEcs)
{
    Shared<T> unit =
        BattleResource::sharedInstance()->GetOrCreateUnitEntity<T>(path, scale, cfgId, updatePositionByEcs);
    if (unit) {
        AddUnit(unit);
    }
    return unit;
}

template <class T>
Shared<T> BattleScene::InstantiateUnitEntity(const Shared<T>& src, int32_t cfgId)
{
    Shared<T> unit = BattleResource::CloneUnitEntity<T>(src, cfgId);
    if (unit) {
        AddUnit(unit);
    }
    return unit;
}

template <class T>
Shared<T> BattleScene::InstantiateUnitEntity(const Shared<T>& src, int32_t cfgId, UnitAhead& ahead)
{
    Shared<T> unit = BattleResource::CloneUnitEntity<T>(src, cfgId, ahead);
    if (unit) {
        AddUnit(unit);
    }
    return unit;
}

} // namespace TansyGame
