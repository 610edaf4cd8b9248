// The battle scene's life: entering a battle, with its map, its hero and its flow, and leaving it.

#include "game/battle/session/BattleScene.h"

#include "engine/core/types/Register.h"
#include "engine/entities/EntityWorld.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/cameras/FollowCamera.h"
#include "game/battle/combat/BuffUtility.h"
#include "game/battle/combat/EffectUtility.h"
#include "game/battle/flow/BattleFlowScriptable.h"
#include "game/battle/flow/GameBattleFlow.h"
#include "game/battle/physics/PhysicsDef.h"
#include "game/battle/physics/PhysicsEventManager.h"
#include "game/battle/session/AdItem.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleSkillPoolLink.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/battle/session/FightListeners.h"
#include "game/battle/session/FightRoutines.h"
#include "game/battle/timeline/MapEvent.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/SpawnPointRoot.h"
#include "game/battle/world/GameWorld.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/GuideSystem.h"
#include "game/net/NetShell.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Maps.h"
#include "game/tables/TrialMaps.h"
#include "game/tables/economy/Privileges.h"
#include "game/tables/system/Global.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/GameSetting.h"
#include "game/tools/RandomHelper.h"
#include "game/tools/SFX.h"
#include "game/tools/joystick/JoystickController.h"
#include "game/tools/joystick/JoystickTarget.h"
#include "game/units/CharacterUnit.h"
#include "game/units/JoystickUnitTarget.h"
#include "game/units/PlayerUnit.h"
#include "game/units/UnitManager.h"
#include "game/units/UnitPropType.h"
#include "game/units/skills/MissileUtility.h"
#include "game/units/skills/SkillHelper.h"
#include "game/units/skills/WarGameEffectHelper.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/records/AssetReference.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "sprites/sheets/SpriteSheetRenderer.h"

namespace TansyGame {

namespace {

constexpr int32_t kFirstBattleGuide = 1001;
constexpr std::string_view kRechargedSetting = "IS_RECHARGED";
/// More than a fight plays at once: the camera's, the boss's mark, the windows' and their bars'.
constexpr int32_t kTweensAtOnce = 64;
// The property sums are looked up by plain integer id, so the enum value is converted once here;
// `InitPlayer` uses it to find the hero's maximum health.
constexpr int32_t kMaxHpPropId = static_cast<int32_t>(UnitPropTypeCfgId::MAX_HP);

/// The target that the battle's stick steers; null without a stick.
Ref<JoystickTarget> StickTarget()
{
    // Each link of the chain may be missing, so a null at any step falls through to a null result.
    // Callers must test the result before they use it.
    const Ref<JoystickCenter> center = JoystickCenter::sharedInstance();
    const Ref<JoystickController> controller = center ? center->controller() : nullptr;
    return controller ? controller->m_target : nullptr;
}

// This and the functions below are the handlers that `OnInitialize` subscribes to the battle
// command signals. Each looks the battle up at the moment of the call, so a command raised outside
// a battle does nothing.
void BattleSceneRevive(bool byAdvert)
{
    if (const Ref<BattleScene> battle = BattleScene::InBattle()) {
        if (byAdvert) {
            battle->ReviveByAd();
        } else {
            battle->ReviveByItem();
        }
    }
}

void BattleSceneLose()
{
    if (const Ref<BattleScene> battle = BattleScene::InBattle()) {
        battle->BattleLose();
    }
}

// Applies buffs and effects with the hero as both the source and the target. The hero must already
// exist: `LoadMainPlayer` creates it after the scene is entered, and a command that comes earlier
// is dropped, not kept for later.
void BattleSceneStrengthenHero(TArrayView<int32_t> buffs, TArrayView<int32_t> effects)
{
    const Ref<BattleScene> battle = BattleScene::InBattle();
    if (!battle || !battle->player()) {
        return;
    }
    const Entity host = battle->player()->entity();
    for (const int32_t buff : buffs) {
        // Ids of zero or below are skipped here and in the effects below, so a list such as {0,
        // 15} adds buff 15 alone.
        if (buff > 0) {
            BuffUtility::AddBuff(host, host, buff, Entity{});
        }
    }
    for (const int32_t id : effects) {
        if (id > 0) {
            EffectUtility::DoEffect(host, host, id, Entity{}, false, 1);
        }
    }
}

void BattleScenePause(bool& paused)
{
    // A battle that a window has paused already is that window's to resume.
    const Ref<BattleScene> battle = BattleScene::InBattle();
    // `paused` is written only when this call did the pausing. The sender can tell from the
    // untouched flag that the pause is not its own and that it has nothing to resume.
    if (!battle || battle->isPaused()) {
        return;
    }
    battle->Pause();
    paused = true;
}

void BattleSceneResume()
{
    if (const Ref<BattleScene> battle = BattleScene::InBattle()) {
        battle->Resume();
    }
}

} // namespace

// Makes these three methods reachable by name through the engine's type registry, so renaming one
// here changes the name it is found by.
ENGINE_REGISTER(BattleScene)
{
    type.Method("BattleWin", &BattleScene::BattleWin);
    type.Method("BattleLose", &BattleScene::BattleLose);
    type.Method("QuitBattle", &BattleScene::QuitBattle);
}

BattleScene::BattleScene()
{
    m_vfxCatch.reserve(8);
    reviveItemNumList.reserve(4);
    m_adItems = List<Shared<AdItem>>(5);
}

BattleScene::~BattleScene() = default;

// Can be asked at any time: without a current scene the answer is false, not an error.
bool BattleScene::IsBattlePaused()
{
    const Ref<BattleScene> scene = Current();
    return scene && scene->isPaused();
}

// Must come before `EnterScene`, which refuses to build a battle without arguments. Passing null
// is allowed and logs map 0.
void BattleScene::SetBattleArgs(Shared<BattleArgs> args)
{
    m_battleArgs = std::move(args);
    ULogFile::sharedInstance().Log("进入地图：mapid = {0}", m_battleArgs ? m_battleArgs->mapId : 0);
}

// Builds the battle in dependency order: the entity world, then the prototypes and pools made in
// it, then the map's data, the event managers and the timers, and the battle flow last. The hero
// does not exist when this returns from its own steps; it comes when `LoadMainPlayer` runs, so
// nothing here may count on `m_playerFriend`.
void BattleScene::EnterScene(Ref<FollowCamera> camera)
{
    if (!m_battleArgs) {
        // A level entered without arguments, as a bare world, holds no battle.
        ULogFile::sharedInstance().LogWarning(kNoArgumentsLine);
        return;
    }
    RandomHelper::StartBattle();
    // Starting values for a new battle. When there is a record to resume,
    // `ResetBattleInfoWithCache` later writes its own `weaponIndex` over this one.
    startUpLevel = false;
    weaponIndex = 0;
    GuideSystem::sharedInstance().FinishGuide(kFirstBattleGuide);
    GameSetting::Save(kRechargedSetting, 0);

    if (camera) {
        camera->SetLensSize(ORTHOGRAPHIC_SIZE_MIN);
    }
    if (const Ref<Camera> main = Camera::main()) {
        main->SetOrthographic(true);
        main->SetOrthographicSize(ORTHOGRAPHIC_SIZE_MIN);
    }
    m_units = MakeShared<UnitManager>(transform());
    m_VirtualCamera = camera;
    // Taken now but applied only in `BattleStart`, since restoring needs the hero. Until then the
    // fields hold what the map's row gives.
    m_BattleCache = BattleCache::Get();
    if (BattleCache::IsResumable(m_battleArgs->type)) {
        BattleCache::MakeRoom();
    }

    // The world comes before the resource cache because the prototypes that the cache builds are
    // entities. `UnloadScene` undoes the two in the opposite order.
    ECS::GameWorld::sharedInstance().Init();
    BattleResource::sharedInstance()->Init();
    BattleResource::sharedInstance()->CacheAllDropItemEntity();
    PrepareDrops();
    // The marker that a skill puts on its target, and a blast's hits, for the first cast. A marker that cannot be
    // made leaves the battle without one; the error is logged.
    Engine::Guard([this] { PrepareAimMarker(); });
    PrepareKillHits();
    // The tweens of the fight (the camera's, the interface's) come from a stock that those ended go back to.
    Tween::MakeRoom(kTweensAtOnce);
    MakeRoomForAFightsRoutines();
    MakeRoomForAFightsListeners();
    // The effects that play at once are held to their tags' caps, and the manager's lists of those playing take that
    // room: a crowd's hits and blasts, more at once than ever before, grew them in the fight.
    if (const Ref<VFXManager> effects = VFXManager::TryGet()) {
        // The room is the sum of the caps of the five tags: caps of 10, 20, 5, 5 and 8, for
        // example, would make room for 48 effects. A tag added to the enum must be added to this
        // list too, or its effects are not counted.
        int32_t playing = 0;
        for (const VfxTag tag : {VfxTag::None, VfxTag::Hit, VfxTag::Explode, VfxTag::Cast, VfxTag::PickUp}) {
            playing += VfxCap(tag);
        }
        effects->MakeRoomForPlaying(playing);
    }

    // These two fill the advert items and revive counts from the map's row. They must run before
    // the resume record is applied, because they start from scratch and would wipe restored
    // values.
    InitMapAdItems();
    InitRevive();
    SetMapBorder();
    BattleSkillPoolLink::Connect(this);

    PhysicsDef::Ensure();
    // Only this battle type sets the helper up; `UnloadScene` therefore asks whether it exists
    // before ending it.
    if (battleType() == static_cast<int32_t>(BattleType::WarGame)) {
        WarGameEffectHelper::sharedInstance().Init();
    }
    // The manager is made for this world, so it has to be ended before the world is, as
    // `UnloadScene` does.
    _mPhysicsEventManager = MakeShared<PhysicsEventManager>(ECS::GameWorld::sharedInstance().world());
    _mPhysicsEventManager->Init();
    InitMonsterTimeLine(m_battleArgs ? m_battleArgs->mapId : 0);
    MapEventManager::sharedInstance()->Init(m_battleArgs ? m_battleArgs->mapId : 0);
    BattleUIOpt::sharedInstance()->InitFlutteringTextRenderer();
    // Every sheet that the battle has made ready by now, its kinds' and their skills' missiles', finds its draw group
    // made at its first sprite.
    if (SSR::SpriteSheetRenderer* sprites =
            ECS::GameWorld::sharedInstance().world().FindSystem<SSR::SpriteSheetRenderer>()) {
        sprites->PrepareSheets();
    }

    // The status says how far the battle has come. `Entered` means that there is no hero yet, and
    // `UnloadScene` saves a resume record only from `PlayerLoaded`.
    m_paused = false;
    m_status = Status::Entered;
    LoadSpawnPoints();

    // The first tick comes with the next round of timers, then one every 0.1 s.
    Timer::Cancel(m_fixedTickTimer);
    Timer::Cancel(m_firstTickTimer);
    m_firstTickTimer = Timer::Register(0, {this, [this](Timer&) { FixedTick(); }}, {}, false, true, this);
    m_fixedTickTimer = Timer::Register(FIXED_TICK_TIME, {this, [this](Timer&) { FixedTick(); }}, {}, true, true, this);

    InitGAStart();
    // The flow starts last because it drives what was prepared above. On failure the battle is
    // given up instead of standing without a hero.
    if (!LoadBattleFlow()) {
        LeaveBrokenBattle();
    }
}

// Gives the battle a new timeline controller for the map. An id without a row leaves `m_MapCtr`
// null, which is why its users test it, and leaves `m_gameTotalTime` as it was.
void BattleScene::InitMonsterTimeLine(int32_t mapId)
{
    if (const Ref<MapTimeLineController> old = sceneObject()->GetComponent<MapTimeLineController>()) {
        // Destroyed at once and not at the end of the frame, so the old controller is gone before
        // its successor is added to the same object.
        Objects::DestroyNow(old);
    }
    m_MapCtr = nullptr;
    const Row<DBConfig::Maps> row = DBConfig::Maps::Get(mapId);
    if (!row) {
        return;
    }
    m_MapCtr = sceneObject()->AddComponent<MapTimeLineController>();
    m_MapCtr->Init(row->TimelineGroup, mapId);
    // Held still while the scene is being set up; `BattleStart` sets it going, after any resume
    // record has been applied to it.
    m_MapCtr->Pause();
    m_gameTotalTime = static_cast<float>(row->ShowTime);
}

void BattleScene::ClosePauseWindow()
{
    WindowLink::Get().Close(WindowNames::BattlePauseWindow);
}

// Rebuilds the list of items that adverts grant. Arena battles and maps without a row end with an
// empty list, because the list is replaced before either is tested.
void BattleScene::InitMapAdItems()
{
    m_adItems = List<Shared<AdItem>>(5);
    const Row<DBConfig::Maps> row = DBConfig::Maps::Get(m_battleArgs ? m_battleArgs->mapId : 0);
    if (battleType() == static_cast<int32_t>(BattleType::Arena) || !row) {
        return;
    }
    // The player's data is read only when `NetPlayer` exists; without it the ordinary list is
    // used. A monthly effect above zero selects the VIP list.
    const bool vip = NetPlayer::valid() && NetPlayer::sharedInstance().playerData().GetMonthlyEffectByType(
                                               MonthCardAddEffect::BattleItemVip) > 0;
    for (const TArrayView<int32_t> entry : vip ? row->BattleitemAdVip : row->BattleitemAd) {
        // An entry must hold exactly three numbers: item id, advert count and cool-down. {7, 3,
        // 60} makes item 7 with a count of 3 and a cool-down of 60, while {7, 3} is skipped.
        if (entry.Length() != 3) {
            continue;
        }
        // Copied out of the entry because the closure below runs long after this loop, when the
        // view would no longer be at hand.
        const int32_t itemId = entry[0];
        CoolDownAction grant(static_cast<float>(entry[2]),
                             ActionClosure<>(Delegate<>(this,
                                                        [this, itemId] {
                                                            // The reward closes the pause window and resumes the
                                                            // battle before the hero picks the item up. The hero
                                                            // is tested when the reward is granted, since the
                                                            // items are made before there is one.
                                                            ClosePauseWindow();
                                                            Resume();
                                                            if (m_playerFriend) {
                                                                m_playerFriend->PickUpItem(Entity(), itemId, true);
                                                            }
                                                        })),
                             false);
        m_adItems.Add(MakeShared<AdItem>(itemId, entry[1], std::move(grant)));
    }
}

// Sets the revive allowances from the map's row. Without a row, or in an arena, every count is
// zero and the cost list is empty, so no revive is on offer.
void BattleScene::InitRevive()
{
    const Row<DBConfig::Maps> row = DBConfig::Maps::Get(m_battleArgs ? m_battleArgs->mapId : 0);
    reviveItemNumList.clear();
    if (!row || battleType() == static_cast<int32_t>(BattleType::Arena)) {
        reviveTotalCount = reviveCount = reviveByAdCount = reviveByAdIndex = reviveByItmeIndex = 0;
        return;
    }
    reviveCount = reviveTotalCount = row->ReviveNum;
    reviveByAdCount = row->ReviveAd;
    reviveByAdIndex = reviveByItmeIndex = 0;
    // Costs of zero or below are dropped and the rest keep their order: {0, 10, 20} becomes {10,
    // 20}. A position in `reviveItemNumList` can therefore differ from the position in the table.
    for (const int32_t cost : row->ReviveCost) {
        if (cost > 0) {
            reviveItemNumList.push_back(cost);
        }
    }
}

// Clones the spawn points and wraps them in `m_spawnRoot`. Without a stick an error is logged;
// without the asset the root stays null with no error of its own. The closing log line is written
// in all these cases, so it is no proof of success.
void BattleScene::LoadSpawnPoints()
{
    m_spawnRoot = nullptr;
    const Ref<JoystickTarget> target = StickTarget();
    // The asset is asked for only when there is a target to hang it under.
    const HandleRef<AssetReference> asset =
        target ? BattleResource::TryGetAsset<SceneObject>(SUMMON_ASSETE_PATH) : HandleRef<AssetReference>();
    if (!target) {
        ULogFile::sharedInstance().LogError(kNoStickLine);
    } else if (const Ref<SceneObject> source = asset ? asset->As<SceneObject>() : nullptr) {
        // Under the stick's target, so that the spawn points travel with the hero.
        const Ref<SceneObject> root = source->CloneUnder(target->transform());
        root->SetName("SpawnRoot");
        root->transform()->SetLocalPosition(Vector3(0, 0, 0));
        m_spawnRoot = MakeShared<SpawnPointRoot>(root->transform());
    }
    ULogFile::sharedInstance().Log("LoadSpawnPoints");
}

// Loads the flow's graph and begins it, returning whether a flow is running. An exception, a
// missing graph and a flow that did not begin all end in the same false, and the exception's text
// is logged first. The asset handle may be held even after a failure; `UnloadBattleFlow` releases
// it.
bool BattleScene::LoadBattleFlow()
{
    const std::string path = m_battleArgs ? m_battleArgs->battleFlowPath : std::string(BATTLE_FLOW_BASE_PATH);
    try {
        m_BattleFlowScriptable = GameBattleFlow::LoadGraph(path, m_battleFlowRef);
        if (m_BattleFlowScriptable) {
            m_battleFlow = GameBattleFlow::Begin(*m_BattleFlowScriptable);
        }
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogError("战斗流程启动失败：{0} {1}", path, e.what());
        m_battleFlow = nullptr;
    }
    if (!m_battleFlow) {
        ULogFile::sharedInstance().LogError(kNoFlowLine, path);
        return false;
    }
    return true;
}

void BattleScene::LeaveBrokenBattle()
{
    // Only the flow creates the hero and starts the battle: without one nothing would, so the battle is given up as
    // quit, once the world has finished entering. The quit's result leads back to the lobby; without a handler to
    // report it, the battle goes back there at once.
    UnloadBattleFlow();
    // Posted and not called directly, because `EnterScene` is still on the stack and quitting here
    // would take the battle down beneath it.
    DeferredActionQueue::PostAction(this, [this] {
        // Read before the quit, because the answer is needed afterwards, when the battle has
        // ended. A `GMTest` battle counts as unreported, yet the second test keeps it from being
        // sent to the lobby: it only quits.
        const bool reported = reportsResult() && battleType() != static_cast<int32_t>(BattleType::GMTest);
        QuitBattle();
        if (!reported && battleType() != static_cast<int32_t>(BattleType::GMTest)) {
            NetShell::current().ChangeState(GameStateId::Lobby);
        }
    });
}

// Ends the flow, then gives back its asset. It may be called repeatedly, as leaving,
// uninitializing and quitting the app all do: every member is null after the first call, so later
// ones do nothing.
void BattleScene::UnloadBattleFlow()
{
    // The flow is moved out first, so `m_battleFlow` is already null while `MarkDone` runs and
    // code reached from there sees no running flow.
    if (const Shared<GameBattleFlow> flow = std::move(m_battleFlow)) {
        flow->MarkDone();
    }
    if (m_battleFlowRef) {
        // Released only after the flow is done, since the flow was begun from the graph that this
        // handle holds.
        AssetLoader::ReleaseAssetHandle(m_battleFlowRef);
    }
    m_battleFlowRef = nullptr;
    m_BattleFlowScriptable = nullptr;
}

// Creates the hero and then makes the room that depends on it. The weapon in a resume record wins
// over the one in the arguments: a record with weapon 12 at level 3 equips just that, and without
// a record the arguments' weapon starts at level 0.
void BattleScene::LoadMainPlayer()
{
    ULogFile::sharedInstance().Log(kHeroLoadingLine);
    const int32_t playerId = m_battleArgs ? m_battleArgs->playerId : 0;
    if (m_BattleCache && m_BattleCache->mainWeaponId > 0) {
        InitPlayer(playerId, m_BattleCache->mainWeaponId, m_BattleCache->mainWeaponLv);
    } else {
        InitPlayer(playerId, m_battleArgs ? m_battleArgs->mainWeaponId : 0, 0);
    }
    // `InitPlayer` can return early without a hero, so it is tested again here.
    if (m_playerFriend) {
        m_playerFriend->PreparePickUps();
    }
    // The hero's skills filled their missiles' pools as they were gained, and the pools' sheets took their room: the
    // sheets' meshes take it now, where the first casts' frames drew them into meshes too small.
    if (SSR::SpriteSheetRenderer* sprites =
            ECS::GameWorld::sharedInstance().world().FindSystem<SSR::SpriteSheetRenderer>()) {
        sprites->PrepareSheets();
    }
    if (m_units) {
        m_units->MakeRoomUnderTheRoot();
    }
    m_status = Status::PlayerLoaded;
}

// Creates the hero at the stick's target, gives it its properties, binds it to the stick and
// equips it. The properties go in before the weapon, and the display is told of the health last. A
// missing stick, target or unit ends the method with `m_playerFriend` unchanged.
void BattleScene::InitPlayer(int32_t playerId, int32_t weaponId, int32_t weaponLv)
{
    if (!JoystickCenter::valid()) {
        ULogFile::sharedInstance().LogError("JoystickCenter 不存在");
        return;
    }
    const Ref<JoystickUnitTarget> target = StickTarget().As<JoystickUnitTarget>();
    if (!target) {
        ULogFile::sharedInstance().LogError("JoystickUnitTarget 不存在");
        return;
    }
    // The target is moved before its position is read below, so an arena hero appears at (0, -3)
    // and not where the stick's target stood.
    if (battleType() == static_cast<int32_t>(BattleType::Arena)) {
        target->transform()->SetPosition(Vector3(0, -3, 0));
    }
    const Vector3 at = target->transform()->position();
    const Shared<PlayerUnit> hero =
        std::dynamic_pointer_cast<PlayerUnit>(SpawnRootPlayer(playerId, Vector2(at.x, at.y), UnitCampType::player));
    if (!hero) {
        return;
    }
    if (std::optional<DBConfig::PropertySums> props = playerBaseProperty()) {
        // In an arena the maximum health is multiplied by this global: 1000 with a fix of 5
        // becomes 5000. A fix of zero or below leaves it alone. The sums are this method's own
        // copy, so the scaling does not reach the player's stored total.
        const int32_t hpFix = DBConfig::Global::ArenaBattleHpFix();
        if (float* maxHp = props->Find(kMaxHpPropId);
            maxHp && battleType() == static_cast<int32_t>(BattleType::Arena) && hpFix > 0) {
            *maxHp *= static_cast<float>(hpFix);
        }
        hero->ReserAllProp(*props);
    } else {
        ULogFile::sharedInstance().LogError("没拿到角色属性");
    }
    hero->BindJoystickTarget(target);
    m_playerFriend = hero;
    OnPlayerSpawn(*hero);
    ULogFile::sharedInstance().Log("创建角色：playerId = {0} weaponId = {1}", playerId, weaponId);
    hero->EquipWeapon(weaponId, weaponLv);
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->NotifyEntityHpChanged(hero->entity());
    }
}

void BattleScene::OnPlayerSpawn(CharacterUnit& unit)
{
    SFX::PostUI(PLAYER_SPAWN_SOUND);
    const Vector2 at = unit.positon();
    PlayVfx(ENTER_STAGE_VFX_PATH, at.x, at.y);
}

// Gives the hero's starting properties: a trial takes them from its own table row, so the player's
// progress has no part in it, and other battles take the player's total. An empty result means
// that the source was missing; `InitPlayer` logs it and leaves the hero's properties unset.
std::optional<DBConfig::PropertySums> BattleScene::playerBaseProperty() const
{
    if (battleType() == static_cast<int32_t>(BattleType::Trial)) {
        const Row<DBConfig::TrialMaps> trial = DBConfig::TrialMaps::Get(m_battleArgs->cfgId);
        if (!trial) {
            ULogFile::sharedInstance().LogError("试玩关卡配置没找到 id : {0}", m_battleArgs->cfgId);
            return std::nullopt;
        }
        DBConfig::PropertySums props;
        for (const TArrayView<int32_t> prop : trial->TrialProp) {
            // A property and its value; numbers after them are not read.
            if (prop.Length() >= 2) {
                // {5, 200, 9} sets property 5 to 200 and ignores the 9; an entry with a single
                // number is skipped.
                props.Set(prop[0], static_cast<float>(prop[1]));
            }
        }
        return props;
    }
    if (!NetPlayer::valid()) {
        ULogFile::sharedInstance().LogError("InitProps： NetPlayer 未初始化成功");
        return std::nullopt;
    }
    // A copy: the player's total is recomputed in place.
    return DBConfig::PropertySums(NetPlayer::sharedInstance().playerData().GetPlayerProperty());
}

// Sets the prepared battle running. The resume record has to be applied before the timeline
// starts, or the timeline would set out from its beginning and not from the recorded point.
void BattleScene::BattleStart()
{
    ULogFile::sharedInstance().Log(kStartLine);
    Resume();
    PostLevelGAStar(LevelType::Start, 0);
    ResetBattleInfoWithCache();
    CreateCameraBounds();
    BattleEvents::NotifyPlayerStopMove();
    if (m_MapCtr) {
        m_MapCtr->Start();
    }
}

// Puts a resumed battle's values over those from the map's row, then gives the record up. Without
// a record or a hero it changes nothing.
void BattleScene::ResetBattleInfoWithCache()
{
    if (!m_BattleCache || !m_playerFriend) {
        return;
    }
    if (m_MapCtr) {
        m_MapCtr->ResetWithCache(*m_BattleCache);
    }
    // `reviveTotalCount` is not restored, so it keeps the map's full number while `reviveCount`
    // holds what was left.
    reviveCount = m_BattleCache->reviveCount;
    reviveByAdCount = m_BattleCache->reviveByAdCount;
    reviveByAdIndex = m_BattleCache->reviveByAdIndex;
    reviveByItmeIndex = m_BattleCache->reviveByItmeIndex;
    weaponIndex = m_BattleCache->weaponIndex;
    for (const Shared<AdItem>& item : m_adItems) {
        // Matched by id, so the order of the record does not matter. An item that the record does
        // not name keeps the count from the map's table.
        const auto cached = std::ranges::find(m_BattleCache->adItemCaches, item->id(), &BattleCache::AdItemCache::id);
        if (cached == m_BattleCache->adItemCaches.end()) {
            continue;
        }
        item->SetAdCount(cached->count);
        // An item already used up tells its listeners to hide it at once, since no further use
        // will come to do so.
        if (cached->count < 1) {
            item->onHide.Raise();
        }
    }
    m_playerFriend->ResetWithBattleCache(*m_BattleCache);
    // The scene's reference and the stored record are both dropped once applied, so a second
    // `BattleStart` cannot set the battle back to the recorded state.
    m_BattleCache = nullptr;
    BattleCache::Clear();
    // The score line was written as the window opened, before the record came back; it shows the restored score now,
    // not at the next gain.
    if (const Ref<BattleUIOpt> display = BattleUIOpt::Current()) {
        display->NotifyGameScroeChanged(ScoreType::All, 0);
    }
}

// Takes the battle down from its users to its foundations: first what still drives it (flow,
// timers, routines), then units, pools and managers, and last the prototypes and the world. A new
// step belongs before whatever it still uses.
void BattleScene::UnloadScene()
{
    if (!inBattle()) {
        return;
    }
    // Done before everything else, while the hero, the units and the timeline still hold the
    // values to be recorded.
    if (m_status == Status::PlayerLoaded) {
        SaveResumeRecord();
    }
    UnloadBattleFlow();
    // The ticks stop before the units go, so `FixedTick` cannot run on a battle that is half taken
    // down.
    Timer::Cancel(m_fixedTickTimer);
    Timer::Cancel(m_firstTickTimer);
    m_aimTagEntity = Entity();
    m_paused = true;
    StopAllRoutines();
    ReleaseVfx();
    if (m_units) {
        m_units->RemoveAll();
    }
    MissileUtility::ClearMissilePool();
    // Only shut down here; the component itself is destroyed further down, after both heroes have
    // ended.
    if (m_MapCtr) {
        m_MapCtr->UnInit();
    }
    if (MapEventManager::valid()) {
        MapEventManager::sharedInstance()->UnInit();
    }
    if (m_playerFriend) {
        m_playerFriend->UnInit();
        m_playerFriend = nullptr;
    }
    if (m_playerEnemy) {
        m_playerEnemy->UnInit();
        m_playerEnemy = nullptr;
    }
    if (m_MapCtr) {
        Objects::DestroyNow(m_MapCtr);
        m_MapCtr = nullptr;
    }
    if (WarGameEffectHelper::valid()) {
        WarGameEffectHelper::sharedInstance().UnInit();
    }
    if (SkillHelper::valid()) {
        SkillHelper::sharedInstance().UnInit();
    }
    if (_mPhysicsEventManager) {
        _mPhysicsEventManager->UnInit();
        _mPhysicsEventManager = nullptr;
    }
    // The prototypes are entities and the template units own some, so the cache is emptied before
    // the world that holds them ends.
    if (BattleResource::valid()) {
        BattleResource::sharedInstance()->ClearAll();
    }
    ECS::GameWorld::sharedInstance().UnInit();
    NetStage::sharedInstance().ClearStageFixData();
    // The tween is ended before its object is hidden, so it no longer moves an inactive object.
    m_airPlaneTween.Kill();
    if (m_airPlaneGo) {
        m_airPlaneGo->sceneObject()->SetActive(false);
    }
    m_cameraTween.Kill();
    m_units = nullptr;
    ForgetRecord();
    m_status = Status::Exited;
    BattleCache::Clear();
    ULogFile::sharedInstance().Log("退出战斗场景");
}

// Connects the battle to the command signals and to the two hero deaths. The subscriptions are
// kept in members and last as long as this object, not a single battle, so the handlers must cope
// with there being no battle.
void BattleScene::OnInitialize()
{
    BehaviourSingleton::OnInitialize();
    Battle_SigGroup& commands = Sig().Battle;
    m_serviceCommands = {
        commands.Revive.Subscribe(this, &BattleSceneRevive),
        commands.Lose.Subscribe(this, &BattleSceneLose),
        commands.Pause.Subscribe(this, &BattleScenePause),
        commands.Resume.Subscribe(this, &BattleSceneResume),
        commands.StrengthenHero.Subscribe(this, &BattleSceneStrengthenHero),
        commands.StageFixChanged.Subscribe(this, [] { BattleEvents::NotifyStageFixChanged(); }),
        commands.WarTimeLineBegin.Subscribe(this, [](int32_t wave) { BattleEvents::NotifyGameWarTimeLineBegin(wave); }),
    };
    // Slot 0 is the player's hero and slot 1 the opposing one; both are dropped together in
    // `OnUninitialize`.
    m_heroDeaths[0] = BattleEvents::onPlayerDead.Subscribe(this, &BattleScene::OnPlayerDead);
    m_heroDeaths[1] = BattleEvents::onPlayerEnemyDead.Subscribe(this, &BattleScene::OnPlayerEnemyDead);
}

void BattleScene::OnUninitialize()
{
    BehaviourSingleton::OnUninitialize();
    // The subscriptions go first, so no command or death reaches the object while the rest is
    // being released.
    m_heroDeaths = {};
    m_serviceCommands = {};
    ForgetRecord();
    // `UnloadScene` leaves this null, so the manager is ended here only when the battle was not
    // left in the ordinary way.
    if (_mPhysicsEventManager) {
        _mPhysicsEventManager->UnInit();
        _mPhysicsEventManager = nullptr;
    }
    UnloadBattleFlow();
    if (NetStage::valid()) {
        NetStage::sharedInstance().ClearStageFixData();
    }
}

// On quitting, only the flow is stopped and its asset handle given back; the full teardown of
// `UnloadScene` is not run from here.
void BattleScene::OnAppQuit()
{
    UnloadBattleFlow();
    ULogFile::sharedInstance().Log("App退出");
}

} // namespace TansyGame
