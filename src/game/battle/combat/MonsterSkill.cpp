#include "game/battle/combat/MonsterSkill.h"

#include "engine/core/math/Scalar.h"
#include "engine/entities/EntityTable.h"
#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "game/battle/session/BattleResource.h"
#include "game/battle/world/BattleComponents.h"
#include "game/battle/world/GameWorld.h"
#include "game/tables/SkillMonster.h"
#include "game/units/UnitCampType.h"
#include "game/units/skills/SkillDefines.h"
#include "game/units/skills/SkillHelper.h"
#include "sprites/sheets/DynamicBufferManager.h"
#include "sprites/sheets/SpriteComponents.h"
#include "sprites/sheets/SpriteSheetManager.h"

#include <algorithm>
#include <cmath>

namespace TansyGame {

using namespace ECS;
using Rook::Fix2D::Position2D;

namespace {

constexpr float kAreaHitInterval = 0.5f;
using Engine::Math::kDegToRad;

/// Where the host is, where it faces and how big it is.
struct Host {
    Vector2 position;
    Vector2 direction;
    float scale = 1;
};

/// The row, when the host may fire it now; the host's place in `host`.
Row<DBConfig::SkillMonster> Usable(int32_t skillId, Entity entity, bool deadEmit, Host& host)
{
    Engine::EntityWorld& entities = BattleWorld();
    const Row<DBConfig::SkillMonster> row = DBConfig::SkillMonster::Get(skillId);
    if (!row || !MonsterSkill::CheckeCanUseSkill(entity, deadEmit)) {
        return nullptr;
    }
    const Position2D* position = entities.Find<Position2D>(entity);
    const FaceDirComponent* face = entities.Find<FaceDirComponent>(entity);
    if (!position || !face) {
        return nullptr;
    }
    host.position = position->Value;
    host.direction = face->value;
    const BodyScaleComponent* scale = entities.Find<BodyScaleComponent>(entity);
    host.scale = scale ? scale->value : 1;
    return row;
}

float Param(const DBConfig::SkillMonster& row, int32_t index)
{
    return static_cast<float>(row.SkillPara[index]);
}

float MissileScale(const DBConfig::SkillMonster& row, float hostScale)
{
    return static_cast<float>(row.SkillScale) / 100 * hostScale;
}

float Damage(const DBConfig::SkillMonster& row)
{
    return static_cast<float>(row.Damage) / 10000;
}

/// A snapshot of the host's fighting properties.
void TakeHostProps(Entity skillEntity, Entity host)
{
    SkillHelper::SetSkillProps(BattleWorld(), skillEntity, host, 0);
}

void SetFlying(Entity missile, float speed)
{
    Engine::EntityWorld& entities = BattleWorld();
    entities.Add(missile, SpeedComponent{speed});
    entities.Add(missile, StopMoveComponent{false, 0, 0});
}

/// What `SpawnMissile` gives a clone of the picture's prototype, in one move.
Engine::ComponentSet ShotComponents(int32_t damageType)
{
    using Engine::ComponentTypes;
    Engine::ComponentSet added = ComponentTypes::SetOf<Position2D, FaceDirComponent, Layer_Tag_Projectiles,
                                                       Unit_CampType, SSR::SpriteRotation2D, SkillTag, LifeAuth>();
    if (damageType == kDamageRepeated) {
        added |= ComponentTypes::SetOf<DamageCoolDownComponent>();
    } else if (damageType == kDamageOnce) {
        added |= ComponentTypes::SetOf<DamageOnceComponent>();
    }
    return added | ComponentTypes::SetOf<SkillComponent>();
}

/// The most hosts of a row whose shots have room from the battle's start: a row that comes with the battle has room for
/// its whole share of the crowd in its own table, which its shots, several a host, would multiply.
constexpr size_t kHostsShootingAhead = 64;

/// The missiles or areas of one host's casts that fly at once: each cast's, for as many casts as come within one's
/// life, and one more.
int32_t MissilesAtOnce(const DBConfig::SkillMonster& row, MonsterSkill::Kind kind)
{
    const int32_t perCast = kind == MonsterSkill::Range ? 1 : std::max(row.SkillPara[0], 1);
    const int32_t life = kind == MonsterSkill::Range ? row.SkillPara[0] : row.SkillPara[3];
    const int32_t casts = row.CoolDown > 0 ? life / row.CoolDown + 1 : 1;
    return perCast * casts;
}

} // namespace

MonsterSkill::Kind MonsterSkill::CheckAndGetSkillType(const DBConfig::SkillMonster& row)
{
    const int32_t params = row.SkillPara.Length();
    if (row.SkillType == ShutLine && params == 5) {
        return ShutLine;
    }
    if (row.SkillType == ShutScattering && params == 5) {
        return ShutScattering;
    }
    if (row.SkillType == Range && params == 3) {
        return Range;
    }
    return None;
}

bool MonsterSkill::CheckeCanUseSkill(Entity host, bool deadEmit)
{
    Engine::EntityWorld& entities = BattleWorld();
    if (!entities.Exists(host) || (!deadEmit && entities.Has<DeadTag>(host))) {
        return false;
    }
    const FaceDirComponent* face = entities.Find<FaceDirComponent>(host);
    return !face || !face->CheckLockState(FaceDirComponent::LockByIce);
}

Entity MonsterSkill::AddSkillToEntity(int32_t skillId, Entity host)
{
    const Row<DBConfig::SkillMonster> row = DBConfig::SkillMonster::Get(skillId);
    const Kind kind = row ? CheckAndGetSkillType(*row) : None;
    if (kind == None) {
        return {};
    }
    Engine::EntityWorld& entities = BattleWorld();
    MonsterSkillComponent skill;
    skill.host = host;
    skill.skillId = skillId;
    skill.coolDown = static_cast<float>(row->CoolDown) / 1000;
    skill.fristCoolDown = static_cast<float>(row->FristCoolDown) / 1000;
    skill.castTime = static_cast<float>(row->CastTime) / 1000;
    skill.isCooling = row->FristCoolDown > 0;
    skill.emitType = row->Cast;
    const Entity entity = entities.Create(Position2D(), skill);
    switch (kind) {
    case ShutLine:
        entities.Add(entity, MonsterSkill_ShutLine{row->SkillPara[0], Param(*row, 1) / 1000});
        break;
    case ShutScattering:
        entities.Add(entity, MonsterSkill_Shut_Scattering_Tag{});
        break;
    default:
        entities.Add(entity, MonsterSkill_Range_Tag{});
        break;
    }
    return entity;
}

void MonsterSkill::MakeAhead(int32_t skillId, float hostScale, size_t hosts)
{
    const Row<DBConfig::SkillMonster> row = DBConfig::SkillMonster::Get(skillId);
    const Kind kind = row ? CheckAndGetSkillType(*row) : None;
    if (kind == None) {
        return;
    }
    // The steps of `AddSkillToEntity`, and the link to its host that follows it.
    using Engine::ComponentTypes;
    Engine::EntityWorld& entities = BattleWorld();
    Engine::ComponentSet components = ComponentTypes::SetOf<Position2D, MonsterSkillComponent>();
    entities.MakeAhead(components, 1);
    switch (kind) {
    case ShutLine:
        components |= ComponentTypes::SetOf<MonsterSkill_ShutLine>();
        break;
    case ShutScattering:
        components |= ComponentTypes::SetOf<MonsterSkill_Shut_Scattering_Tag>();
        break;
    default:
        components |= ComponentTypes::SetOf<MonsterSkill_Range_Tag>();
        break;
    }
    entities.MakeAhead(components, 1);
    // Each host keeps its skill linked to it: the table grew by steps as a later row's first dozens came.
    const Engine::ComponentSet linked = components | ComponentTypes::SetOf<LinkedWith>();
    entities.MakeAhead(linked, entities.Room(linked) + hosts);
    // And it ends a moment after its host dies (`GameWorld::EndLater`), where the first host's death made the table.
    entities.MakeAhead(linked | ComponentTypes::SetOf<LifeAuth>(), Engine::EntityTable::kRowsBeforeFollowing);
    MakeMissilesAhead(*row, kind, hostScale, hosts);
}

void MonsterSkill::MakeMissilesAhead(const DBConfig::SkillMonster& row, Kind kind, float hostScale, size_t hosts)
{
    using Engine::ComponentTypes;
    Engine::EntityWorld& entities = BattleWorld();
    // A volley's emitter, which fires its shots one by one and ends after the last: one a host while it fires, with
    // its host's properties, and then ending.
    if (kind == ShutLine) {
        Engine::ComponentSet emitter = ComponentTypes::SetOf<DelayEmitComponent>();
        entities.MakeAhead(emitter, 1);
        for (const Engine::ComponentSet& step :
             {ComponentTypes::SetOf<SkillPropComponent>(), ComponentTypes::SetOf<LifeAuth>()}) {
            emitter |= step;
            entities.MakeAhead(emitter, entities.Room(emitter) + hosts);
        }
    }
    // The picture's prototype, with its sheet, which the first shot made and converted in the middle of play.
    const Ref<BattleResource> resource = BattleResource::TryGet();
    const Entity prototype = resource && !row.SkillRes.empty()
                                 ? resource->TryCreateSpriteEntity(row.SkillRes, MissileScale(row, hostScale))
                                 : Entity{};
    if (!entities.Exists(prototype) || !entities.Has<SSR::SpriteSheetMaterial>(prototype)) {
        return;
    }
    // Then the steps of `SpawnMissile` and of the emit that called it: the clone, bound to a slot of the sheet, its
    // components in one move, its flight, and the snapshot of its host's properties. The missiles of every skill end
    // in one table, which takes room for what the hosts' casts of this one keep flying besides what it has: a row's
    // imps, one shot each, grew it as more shot at once than ever (95 s in at 300 monsters).
    const auto perHost = static_cast<size_t>(MissilesAtOnce(row, kind));
    const size_t room = perHost * std::min(hosts, kHostsShootingAhead);
    const Engine::ComponentSet leftOut = ComponentTypes::cleanupTypes() | ComponentTypes::SetOf<Engine::PrototypeTag>();
    Engine::ComponentSet missile = entities.ComponentsOf(prototype) & ~leftOut;
    entities.MakeAhead(missile, 1);
    missile |= ComponentTypes::SetOf<SSR::BufferHook>();
    entities.MakeAhead(missile, 1);
    missile |= ShotComponents(kind == Range ? kDamageRepeated : kDamageOnce);
    entities.MakeAhead(missile, 1);
    if (kind != Range) {
        missile |= ComponentTypes::SetOf<SpeedComponent>();
        entities.MakeAhead(missile, 1);
        missile |= ComponentTypes::SetOf<StopMoveComponent>();
        entities.MakeAhead(missile, 1);
    }
    missile |= ComponentTypes::SetOf<SkillPropComponent>();
    entities.MakeAhead(missile, entities.Room(missile) + room);
    if (kind == Range && row.SkillPara[1] == 1) {
        missile |= ComponentTypes::SetOf<LinkedWith>();
        entities.MakeAhead(missile, entities.Room(missile) + room);
    }
    // A picture's sheet may be another skill's too.
    const Ref<Engine::Material> sheet = entities.Get<SSR::SpriteSheetMaterial>(prototype).material;
    const size_t slots = SSR::SpriteSheetManager::EntityManager()
                             .Read<SSR::SpriteIndexBuffer>(SSR::DynamicBufferManager::GetEntityBuffer(sheet))
                             .capacity();
    SSR::DynamicBufferManager::ReserveSlots(sheet, static_cast<int32_t>(slots + room));
}

void MonsterSkill::UseSkill(Entity host, int32_t skillId)
{
    const Row<DBConfig::SkillMonster> row = DBConfig::SkillMonster::Get(skillId);
    const Kind kind = row ? CheckAndGetSkillType(*row) : None;
    if (kind == None || !CheckeCanUseSkill(host, false)) {
        return;
    }
    switch (kind) {
    case Range:
        return EmitRangSkill(skillId, host, false);
    case ShutScattering:
        return EmitShutScatteringSkill(skillId, host, false);
    default:
        return EmitShutLineSkill(skillId, host, row->SkillPara[0], Param(*row, 1) / 1000, false);
    }
}

void MonsterSkill::EmitShutLineSkill(int32_t skillId, Entity host, int32_t shotCount, float interval, bool deadEmit)
{
    Host from;
    if (!Usable(skillId, host, deadEmit, from)) {
        return;
    }
    DelayEmitComponent emitter;
    emitter.count = shotCount;
    emitter.delay = interval;
    emitter.skillId = skillId;
    emitter.hostPos = from.position;
    emitter.hostDir = from.direction;
    emitter.hostScale = from.scale;
    const Entity entity = BattleWorld().Create(emitter);
    TakeHostProps(entity, host);
}

void MonsterSkill::PreloadModels(std::span<const int32_t> skillIds)
{
    for (const int32_t skillId : skillIds) {
        if (const Row<DBConfig::SkillMonster> row = DBConfig::SkillMonster::Get(skillId);
            row && !row->SkillRes.empty()) {
            BattleResource::TryGetAsset<SceneObject>(row->SkillRes);
        }
    }
}

void MonsterSkill::EmitShutLineMissile(int32_t skillId, Vector2 position, Vector2 direction, float hostScale,
                                       const SkillPropComponent& props)
{
    const Row<DBConfig::SkillMonster> row = DBConfig::SkillMonster::Get(skillId);
    if (!row || CheckAndGetSkillType(*row) != ShutLine) {
        return;
    }
    const float life = Param(*row, 3) / 1000;
    if (life == 0) {
        return;
    }
    const Entity missile = SpawnMissile(skillId, row->SkillRes, MissileScale(*row, hostScale), position, direction,
                                        Damage(*row), kDamageOnce, life, row->SkillPara[4] == 0);
    if (!BattleWorld().Exists(missile)) {
        return;
    }
    SetFlying(missile, Param(*row, 2) / 100);
    BattleWorld().Add(missile, props);
}

void MonsterSkill::EmitShutScatteringSkill(int32_t skillId, Entity host, bool deadEmit)
{
    Host from;
    const Row<DBConfig::SkillMonster> row = Usable(skillId, host, deadEmit, from);
    if (!row || CheckAndGetSkillType(*row) != ShutScattering) {
        return;
    }
    const int32_t count = row->SkillPara[0];
    const float spread = Param(*row, 1) * kDegToRad;
    const float speed = Param(*row, 2) / 100;
    const float life = Param(*row, 3) / 1000;
    const bool whenHitDestroy = row->SkillPara[4] == 0;
    if (life == 0 || count < 1) {
        return;
    }
    const Vector2 start = GetVectorWithAngle(from.direction, -spread / 2);
    for (int32_t i = 1; i <= count; ++i) {
        const Vector2 direction = GetVectorWithAngle(start, spread / static_cast<float>(count) * static_cast<float>(i));
        const Entity missile = SpawnMissile(skillId, row->SkillRes, MissileScale(*row, from.scale), from.position,
                                            direction, Damage(*row), kDamageOnce, life, whenHitDestroy);
        if (BattleWorld().Exists(missile)) {
            SetFlying(missile, speed);
            TakeHostProps(missile, host);
        }
    }
}

void MonsterSkill::EmitRangSkill(int32_t skillId, Entity host, bool deadEmit)
{
    Host from;
    const Row<DBConfig::SkillMonster> row = Usable(skillId, host, deadEmit, from);
    if (!row || CheckAndGetSkillType(*row) != Range) {
        return;
    }
    const float life = Param(*row, 0) / 1000;
    if (life == 0) {
        return;
    }
    const Entity area = SpawnMissile(skillId, row->SkillRes, MissileScale(*row, from.scale), from.position,
                                     from.direction, Damage(*row), kDamageRepeated, life, false);
    Engine::EntityWorld& entities = BattleWorld();
    if (!entities.Exists(area)) {
        return;
    }
    entities.Add(area, DamageCoolDownComponent{Param(*row, 2) / 1000});
    TakeHostProps(area, host);
    if (row->SkillPara[1] == 1) {
        GameWorld::sharedInstance().LinkToEntity(area, host, {0, 0});
    }
}

float MonsterSkill::SpriteAngle(Vector2 direction)
{
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (!(length >= 1e-15f)) {
        return 0;
    }
    const float cosine = std::clamp(direction.x / length, -1.0f, 1.0f);
    const float degrees = std::acos(cosine) / kDegToRad;
    return direction.y > 0 ? -degrees : degrees;
}

Entity MonsterSkill::SpawnMissile(int32_t skillId, std::string_view spritePath, float scale, Vector2 position,
                                  Vector2 direction, float damage, int32_t damageType, float lifeTime,
                                  bool whenHitDestroy)
{
    const Ref<BattleResource> resource = BattleResource::TryGet();
    const Entity prototype = resource ? resource->TryCreateSpriteEntity(spritePath, scale) : Entity{};
    Engine::EntityWorld& entities = BattleWorld();
    if (!entities.Exists(prototype)) {
        return {};
    }
    const Entity missile = BattleResource::CloneSpriteEntity(prototype);
    if (!entities.Exists(missile)) {
        return {};
    }
    // The components in one move, then their values: added one at a time, a skill's first missile passed through a
    // new table for each.
    entities.EnsureAll(missile, ShotComponents(damageType));
    entities.Set(missile, Position2D(position));
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    const Vector2 dir = length > 0 ? Vector2{direction.x / length, direction.y / length} : Vector2{1, 0};
    FaceDirComponent face;
    face.value = dir;
    face.faceTo = 1;
    entities.Set(missile, face);
    entities.Set(missile, Unit_CampType{static_cast<int32_t>(UnitCampType::enemy)});
    entities.Set(missile, SSR::SpriteRotation2D{SpriteAngle(dir)});
    entities.Set(missile, LifeAuth{.lifeTime = lifeTime, .deadCountDown = true});
    if (damageType == kDamageRepeated) {
        entities.Set(missile, DamageCoolDownComponent{kAreaHitInterval});
    }
    SkillComponent skill;
    skill.showHurtInTarget = true;
    skill.skillId = skillId;
    skill.distory = whenHitDestroy ? 0 : -1;
    skill.hurt = damage;
    skill.hurtFix = 10000;
    entities.Set(missile, skill);
    return missile;
}

} // namespace TansyGame
