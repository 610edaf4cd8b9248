#pragma once

#include "engine/core/DelegateTarget.h"
#include "engine/core/Event.h"
#include "engine/core/math/Color.h"
#include "engine/entities/EntityWorld.h"
#include "game/battle/combat/DamageRule.h"
#include "game/battle/world/PhysicsPairSystems.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/Queue.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace TansyGame {

using ECS::PhysicsEventData;
using ECS::PhysicsEventState;
using Engine::Color;
using Engine::Entity;
using Engine::Vector2;

/// Which targets a projectile may hit; a set of bits.
enum class SkillHitType : int32_t {
    Unkown = 0,
    Self = 1,
    Enemy = 2,
    SelfSummon = 4,
    EnemySummon = 8,
    FriendSummon = 16
};

/// Turns the battle's contacts into hurt, deaths and bounces. Contacts arrive from the physics pair systems through the
/// battle events, are dealt in the next `Update` under a frame budget, and lasting ones with a cool-down are dealt
/// again by `Tick` until they leave. What a hit takes is the damage rule's; how it shows follows the battle's events,
/// which the display and the interface hear. One per battle; main thread only.
class PhysicsEventManager : public Engine::EventTarget {
public:
    struct EventData {
        PhysicsEventData Data;
        /// Seconds between deals of a lasting contact; 0 or less deals it once.
        float cd = 0;
        /// Since the last deal.
        float time = 0;
    };

    static constexpr int32_t EVENT_MAX = 10000;
    /// Both the most events dealt in a frame and the most that wait.
    static constexpr int32_t DEFAULT_PRE_FREME_EVENT_COUNT = 1000;
    static constexpr int32_t REMOVE_CACHE_COUNT = 2000;
    /// Lasting contacts whose index has its room from the start.
    static constexpr int32_t kLastingContactsAhead = 1024;

    /// While the diagnostics are on, nothing hurts the player's layer.
    static inline bool ignorPlayerHurt = false;

    explicit PhysicsEventManager(Engine::EntityWorld& world) : m_world(&world) {}

    void Init();
    void UnInit();

    void OnPhysicsEvent(PhysicsEventData data, PhysicsEventState state);
    /// Deals what waits, up to 1000 events and, tested every 64, 10 ms.
    void Update();
    /// Deals again the lasting contacts whose cool-down has run out.
    void Tick(float dt);

    static bool ShowPlayerHurt();

    using Hurt = DamageRule::Hurt;
    /// The damage rule's hurt of `skill` on `target`; `skillHost` is not used.
    static Hurt CaculatHurt(Engine::EntityWorld& world, Entity skill, Entity skillHost, Entity target, float maxHp,
                            float skillHurt);

    /// Marks a unit dead, to be removed shortly by the life system.
    static void OnUnitDead(Engine::EntityWorld& world, Entity e);

    int32_t eventCount() const { return m_eventCount; }
    /// Contacts given up undealt because too many waited, by every battle so far.
    static int64_t droppedCount() { return s_droppedCount; }
    int32_t tickEventCount() const { return static_cast<int32_t>(m_tickEvents.size()); }

private:
    using Key = PhysicsEventData::Key;

    void TryAddEvent(const EventData& e);
    EventData CreateEvent(const PhysicsEventData& data, bool once) const;
    bool DealEvent(const EventData& e);
    void AddToTickEvent(const EventData& e);
    void RemoveEvent(const Key& id);
    void UpdateTickEvents(float dt);

    bool IsMonster(Entity e) const;
    bool OnMonsterToMonster(Entity a, Entity b);
    bool OnMonsterToPlayer(Entity monster, Entity player);
    bool OnProjectileToTarget(Entity projectile, Entity target, int32_t projectileCamp, int32_t targetCamp,
                              bool targetIsPlayer);
    bool CheckAndSetSkillState(Entity projectile, Entity target);
    void EndProjectile(Entity projectile);
    void MonsterReflectionToBerrier(Entity monster, Entity barrier, Vector2 normal);
    void ProjectileReflectionToMonster(Entity projectile, Entity monster, Vector2 normal);
    void ProjectileReflectionToBerrier(Entity projectile, Entity barrier, Vector2 normal);
    void ProjectileReflectionToCameraBounds(Entity projectile, Entity bounds, Vector2 normal);
    void ReflectionWithTarget(Entity entity, Entity other, Vector2 normal, bool offset);
    void SetReflectionDir(Entity entity, Vector2 d, Vector2 n, bool offset);
    /// Returns the new hit points; with `hpInfinite` the old ones.
    float ApplyDamage(Entity victim, float damage);
    /// Tells the battle of the hit, which shows it: its number, the health bar of a unit that has one, and its looks.
    void ShowHurtNumber(Entity victim, const Hurt& damage, Vector2 position, std::string_view prefix, Color colour,
                        bool showsHealth, bool onMonster);
    /// What follows a monster's hit: its knock-back, and the news of its death.
    void ShowMonsterHurted(Entity monster, bool dead, bool hitBack, int32_t skillId);
    void KnockBack(Entity monster, bool dead, bool hitBack);
    /// The end of a player-layer unit whose life ran out: a hero's is the battle's event.
    void ShowPlayerHurted(Entity unit, int32_t hurt, float leftHp, bool crit, bool dead);

    template <class T>
    Entity GetEntityWithComponentType(Entity a, Entity b) const
    {
        if (m_world->Exists(a) && m_world->Has<T>(a)) {
            return a;
        }
        if (m_world->Exists(b) && m_world->Has<T>(b)) {
            return b;
        }
        return Entity{};
    }

    Engine::EntityWorld* m_world;
    /// Never holds more than a frame's worth, so its ring is made once.
    OrvenKit::Queue<EventData> m_eventQueue{DEFAULT_PRE_FREME_EVENT_COUNT};
    int32_t m_eventCount = 0;
    static inline int64_t s_droppedCount = 0;
    std::vector<EventData> m_tickEvents;
    /// Keyed by both entities whole, versions included, so that a contact of a dead entity never continues in one
    /// made on its recycled index.
    OrvenKit::Dictionary<Key, int32_t> m_eventIndexCache{EVENT_MAX};
    std::vector<Key> m_removeCache;
    bool m_inited = false;
    Engine::Subscription m_physicsEvents;
};

} // namespace TansyGame
