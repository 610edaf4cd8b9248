/*
 * Checks EntityStore, its queries and EntityCommands mostly through their public calls, with small
 * component types made for the tests. Each test builds its own store or world, changes it, then
 * compares what queries, lookups and reported table room say with a model or a worked-out result.
 * Entities with the same set of components share a table, so adding or removing a component moves
 * an entity to another table, and much of the checking concerns how those tables take room and in
 * which order a walk meets them. The last tests cover commands, which are recorded first and
 * change the store only at playback.
 */
#include "engine/entities/EntityWorld.h"

#include <gmock/gmock.h>

#include <array>
#include <numeric>
#include <random>
#include <string_view>

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

struct Health {
    int32_t value = 0;
};

struct Name {
    std::string value;
};

struct Dead {};

// The flag keeps this component on its entity after Destroy, and with it the entity, until the
// component is removed. A clone does not receive it.
struct Handle {
    static constexpr bool kOutlivesEntity = true;
    int32_t value = 0;
};

// Equality compares the pointers, not the numbers behind them, so two owners are equal when they
// hold the same resource or both hold none. The pointer's use count then tells how many copies of
// an owner are alive.
struct Owner {
    std::shared_ptr<int32_t> resource;
    bool operator==(const Owner&) const = default;
};

// Plays 3000 random turns on the store and on a plain map, then compares the two. The seed is
// fixed, so a failure comes back on the next run. Of eight draws, two set a health, two destroy,
// and one each sets a name, removes a health, clones and fills in missing components.
TEST(EntityStore, AgreesWithAMapThroughRandomChanges)
{
    struct Expected {
        std::optional<int32_t> health;
        std::optional<std::string> name;
    };
    EntityStore store;
    std::map<Entity, Expected> live;
    std::vector<Entity> gone;
    std::mt19937 random(1);
    for (int32_t turn = 0; turn < 3000; ++turn) {
        live.try_emplace(store.Create());
        // The map cannot be empty here, because an entity was created just before, so the
        // remainder is well defined. The references stay good while the clone case inserts, as
        // std::map never moves its elements.
        auto& [entity, expected] = *std::next(live.begin(), static_cast<int32_t>(random() % live.size()));
        switch (random() % 8) {
        case 0:
        case 1:
            // The assignment inside the argument updates the model and hands the same value to the
            // store. The entity may have a health already, in which case the new value must
            // replace it.
            store.Add(entity, Health{*(expected.health = turn)});
            break;
        case 2:
            // The text lies on the heap, so moving an entity between tables has to carry over or
            // free real memory, not just copy bytes.
            store.Add(entity, Name{*(expected.name = "a name too long to be stored inline " + std::to_string(turn))});
            break;
        case 3:
            store.Remove<Health>(entity);
            expected.health.reset();
            break;
        case 4:
            live[store.Clone(entity)] = expected;
            break;
        case 5:
            // Adds in one move what is missing, and keeps what is there.
            store.EnsureAll(entity, ComponentTypes::SetOf<Health, Name>());
            // Missing components arrive with their default values, 0 and an empty name, while
            // present ones keep theirs.
            expected.health = expected.health.value_or(0);
            expected.name = expected.name.value_or("");
            break;
        default:
            // The entity is copied into the list first, because the reference points at the map's
            // own key, which the erase below ends.
            store.Destroy(gone.emplace_back(entity));
            live.erase(gone.back());
        }
    }

    EXPECT_EQ(store.entityCount(), std::ssize(live));
    for (const auto& [entity, expected] : live) {
        // An absent component becomes an empty optional, so one comparison covers both presence
        // and value.
        EXPECT_EQ(store.Has<Health>(entity) ? std::optional(store.Get<Health>(entity).value) : std::nullopt,
                  expected.health);
        EXPECT_EQ(store.Has<Name>(entity) ? std::optional(store.Get<Name>(entity).value) : std::nullopt, expected.name);
    }
    // Later creations must not make an entity that was destroyed earlier exist again.
    EXPECT_TRUE(std::ranges::none_of(gone, [&](Entity entity) { return store.Exists(entity); }));
}

TEST(EntityStore, RefusesWhatIsMissing)
{
    EntityStore store;
    const Entity entity = store.Create(EntityBuffer<int32_t>());
    EXPECT_THROW(store.Get<Health>(entity), std::invalid_argument);
    // The buffer was created empty, so even its first position is out of range.
    EXPECT_THROW(store.Edit<EntityBuffer<int32_t>>(entity)[0], std::out_of_range);
    // Four ways to name nothing: the null entity, a negative index, an index beyond the only
    // entity, and the live entity's index with another second number. Lookup by TryGet yields
    // nothing, Add throws, and Destroy passes quietly without touching the live entity.
    for (const Entity bad : {Entity::Null, Entity{-1, 1}, Entity{7, 1}, Entity{entity.index, 2}}) {
        EXPECT_FALSE(store.TryGet<Health>(bad));
        EXPECT_THROW(store.Add<Health>(bad), std::invalid_argument);
        store.Destroy(bad);
    }
    EXPECT_TRUE(store.Exists(entity));
}

TEST(EntityStore, CleanupComponentKeepsADestroyedEntity)
{
    EntityStore store;
    const Entity entity = store.Create(Health{1}, Handle{9});
    EXPECT_FALSE(store.Has<Handle>(store.Clone(entity)));

    store.Destroy(entity);
    // Destroy took the health but left the handle, so the entity is found by what remains of it.
    EXPECT_THAT(store.Query<Handle>().Without<Health>().Entities(), ElementsAre(entity));
    EXPECT_EQ(store.Get<Handle>(entity).value, 9);
    // With the last outliving component gone, nothing holds the entity any more and it ends here.
    store.Remove<Handle>(entity);
    EXPECT_FALSE(store.Exists(entity));
}

// Compares the tables reached from a leading crowd with those reached from one that does not lead.
// Room is read through RoomLike, which reports on the table that an entity is in at that moment.
TEST(EntityStore, TheStatesOfACrowdThatLeadsTakeRoomForAQuarterOfItOnceTheyHoldMoreThanAFew)
{
    struct Hurt {};
    constexpr int32_t kCrowd = 1000;
    EntityStore store;
    std::vector<Entity> crowd(kCrowd);
    std::vector<Entity> others(kCrowd);
    for (int32_t i = 0; i < kCrowd; ++i) {
        crowd[static_cast<size_t>(i)] = store.Create(Health{i});
        others[static_cast<size_t>(i)] = store.Create(Name{});
    }
    store.GrowChangesWith(crowd.front());
    // Read after the whole crowd has been created, since the share is taken from the room of the
    // crowd's table. With at least 1000 rows there, a quarter is at least 250, enough for the 200
    // entities that change below.
    const size_t quarter = store.RoomLike(crowd.front()) / 4;
    ASSERT_GE(quarter, size_t{kCrowd / 4});

    // Each state's room, once 17 have come to it and again once 200 have, to show that it came in one step.
    const auto roomOnTheWay = [&](const std::vector<Entity>& entities, const auto& change) {
        std::vector<size_t> rooms;
        for (int32_t i = 0; i < 200; ++i) {
            change(entities[static_cast<size_t>(i)]);
            // Index 16 is the 17th entity to arrive and index 199 the 200th. Equal readings at
            // both mean that the table did not grow between them.
            if (i == 16 || i == 199) {
                rooms.push_back(store.RoomLike(entities[static_cast<size_t>(i)]));
            }
        }
        return rooms;
    };
    const auto hurt = [&](Entity entity) { store.Add(entity, Hurt{}); };
    // Played after the hurt round on the same first 200 entities, so they go from health and hurt
    // to health, hurt and dead.
    const auto dying = [&](Entity entity) { store.Add(entity, Dead{}); };
    EXPECT_THAT(roomOnTheWay(crowd, hurt), ElementsAre(quarter, quarter));
    // A state reached from another follows the same crowd.
    EXPECT_THAT(roomOnTheWay(crowd, dying), ElementsAre(quarter, quarter));
    // A crowd that does not lead grows its states by steps.
    const std::vector<size_t> unled = roomOnTheWay(others, hurt);
    // After 17 arrivals a table that follows no leader has less than 64 rows, and it must still
    // reach 200 for the later ones.
    EXPECT_LT(unled[0], size_t{64});
    EXPECT_GE(unled[1], size_t{200});

    // A table that entities only pass through keeps its few rows.
    for (int32_t i = 200; i < 400; ++i) {
        const Entity entity = crowd[static_cast<size_t>(i)];
        store.Add(entity, Name{});
        // Each entity leaves again before the next one comes, so the table holds one at a time and
        // never has cause to take a crowd's share.
        EXPECT_LT(store.RoomLike(entity), size_t{16});
        store.Remove<Name>(entity);
    }
    // The last entity to pass through went to another table and back, and its health must have
    // moved with it both times.
    EXPECT_EQ(store.Get<Health>(crowd[399]).value, 399);
    // The null entity is in no table, hence no room.
    EXPECT_EQ(store.RoomLike(Entity::Null), size_t{0});
}

/// The states that a crowd's monsters pass through, as the crowd's tests play them: hurt, then squashed as well, or
/// dead.
struct Hurt {};
struct Squashed {};
// Each change is stated against the crowd's own components, not against the state before it. That
// is why squashed lists Hurt again: a crowd of Health becomes Health, Hurt and Squashed in one
// change.
struct CrowdStates {
    ComponentChange hurt{.added = ComponentTypes::SetOf<Hurt>()};
    ComponentChange squashed{.added = ComponentTypes::SetOf<Hurt, Squashed>()};
    ComponentChange dead{.added = ComponentTypes::SetOf<Dead>()};
};

TEST(EntityStore, TheStatesOfACrowdAreMadeWithItsFirstYetWalkedAsIfMadeWhenFirstReached)
{
    const CrowdStates states;
    const ComponentChange& hurt = states.hurt;
    const ComponentChange& squashed = states.squashed;
    const ComponentChange& dead = states.dead;
    // The only change here that also takes something away: a crowd of Health and Name ends as
    // Health and Dead.
    const ComponentChange bodiless{.added = ComponentTypes::SetOf<Dead>(), .removed = ComponentTypes::SetOf<Name>()};
    const std::array hurtWay{hurt, squashed};
    const std::array dyingWay{dead, bodiless};
    // States of different ways combine. Hurt from the first with bodiless from the second gives
    // Health, Hurt and Dead without Name, which the third monster of the play reaches.
    const std::array<ComponentChanges, 2> ways{hurtWay, dyingWay};

    // The same play in three stores, one of which is told of the states with its crowd's first, and one before any of
    // the crowd comes, when another kind of entity is yet to come before it.
    EntityStore told;
    EntityStore untold;
    EntityStore ahead;
    // Told, too, that much of its crowd is squashed at once, which changes the room only, not the walks.
    ahead.GrowChangesAhead(ComponentTypes::SetOf<Health, Name>(), ways, std::array{squashed});
    for (EntityStore* store : {&told, &untold, &ahead}) {
        // Puts a table of Health alone into each store before the crowd comes. In the store told
        // ahead, the crowd's tables were made earlier still, so a walk in order of making would
        // differ from the other two.
        store->Create(Health{-1});
    }
    std::vector<Entity> crowd;
    for (int32_t i = 0; i < 8; ++i) {
        // All three stores get the same creations in the same order, so the entities kept from
        // this one name the matching entities in the others. A creation added to one store alone
        // would break that.
        crowd.push_back(told.Create(Health{i}, Name{}));
        untold.Create(Health{i}, Name{});
        ahead.Create(Health{i}, Name{});
    }
    told.GrowChangesWith(crowd.front(), ways);
    untold.GrowChangesWith(crowd.front());

    // Runs the same changes on whichever store it is given and calls the check as each named state
    // is reached. The order of the steps matters, because it decides which table is reached first,
    // and the walks are compared at the end.
    const auto play = [&](EntityStore& store, const auto& check) {
        store.Add(crowd[0], Dead{});
        check(crowd[0], "dead");
        store.Add(crowd[1], Hurt{});
        check(crowd[1], "hurt");
        store.Add(crowd[1], Squashed{});
        check(crowd[1], "hurt and squashed");
        store.Add(crowd[2], Hurt{});
        store.Add(crowd[2], Dead{});
        store.Remove<Name>(crowd[2]);
        check(crowd[2], "hurt, dead and bodiless");
        // Skips the hurt, so Health, Name and Squashed match no state of the ways nor any
        // combination of them. Its table must start with less room than the told ones even in a
        // told store.
        store.Add(crowd[3], Squashed{});
        check(crowd[3], "squashed without a hurt");
    };
    // Told, the first to come to a state of its ways finds room for a few already.
    const auto findsRoomWhereTold = [&](const EntityStore& store) {
        return [&store](Entity entity, const char* state) {
            const bool expected = std::string_view(state) != "squashed without a hurt";
            // Compares two truths, so the untold state fails if it has the room, just as a told
            // one fails if it lacks it.
            EXPECT_EQ(store.RoomLike(entity) >= EntityTable::kRowsBeforeFollowing, expected) << state;
        };
    };
    play(told, findsRoomWhereTold(told));
    play(untold, [&](Entity entity, const char* state) {
        EXPECT_LT(untold.RoomLike(entity), EntityTable::kRowsBeforeFollowing) << state;
    });
    play(ahead, findsRoomWhereTold(ahead));
    // A walk meets the tables in the order in which entities first came to them, told or not.
    EXPECT_EQ(told.Query<Health>().Entities(), untold.Query<Health>().Entities());
    // The lists are compared element by element, so the order of the walk counts and not only its
    // members.
    EXPECT_EQ(told.Query<Dead>().Entities(), untold.Query<Dead>().Entities());
    EXPECT_EQ(ahead.Query<Health>().Entities(), untold.Query<Health>().Entities());
    EXPECT_EQ(ahead.Query<Dead>().Entities(), untold.Query<Dead>().Entities());
}

TEST(EntityStore, TheStatesThatMuchOfACrowdIsInKeepAQuarterOfItsRoomAsItTakesMore)
{
    const CrowdStates states;
    const ComponentChange& hurt = states.hurt;
    const ComponentChange& squashed = states.squashed;
    const ComponentChange& dead = states.dead;
    const std::array hurtWay{hurt, squashed};
    const std::array dyingWay{dead};
    const std::array<ComponentChanges, 2> ways{hurtWay, dyingWay};
    // Combines the last state of the first way with the only one of the second, so it names a
    // table that the ways already lead to.
    const ComponentChange squashedAndDead{.added = ComponentTypes::SetOf<Hurt, Squashed, Dead>()};
    const std::array crowded{squashed, squashedAndDead};

    const ComponentSet crowd = ComponentTypes::SetOf<Health>();
    // Works out the components of a state's table: for Health and the squashed change it gives
    // Health, Hurt and Squashed.
    const auto with = [&](const ComponentChange& state) { return (crowd | state.added) & ~state.removed; };
    const auto rooms = [&](const EntityStore& store) {
        // The two crowded states come first and the two others after them, which is the order of
        // the expected numbers below.
        return std::array{store.Room(with(squashed)), store.Room(with(squashedAndDead)), store.Room(with(hurt)),
                          store.Room(with(dead))};
    };
    constexpr size_t kFew = EntityTable::kRowsBeforeFollowing;

    // Told ahead, before any of the crowd comes: the crowded states take their share each time the crowd's table takes
    // more room, the others keep their few rows.
    EntityStore ahead;
    ahead.GrowChangesAhead(crowd, ways, crowded);
    EXPECT_THAT(rooms(ahead), ElementsAre(kFew, kFew, kFew, kFew));
    // A quarter of 1000 is 250, and the next call's 4000 gives 1000.
    ahead.MakeAhead(crowd, 1000);
    EXPECT_THAT(rooms(ahead), ElementsAre(size_t{250}, size_t{250}, kFew, kFew));
    ahead.MakeAhead(crowd, 4000);
    EXPECT_THAT(rooms(ahead), ElementsAre(size_t{1000}, size_t{1000}, kFew, kFew));

    // Told with its first, whose table has a crowd's room already.
    EntityStore told;
    const Entity first = told.Create(Health{1});
    // The room is reserved before the store is told, so the crowded states must get their 500 rows
    // at the telling, without waiting for further growth.
    told.ReserveLike(first, 2000);
    told.GrowChangesWith(first, ways, crowded);
    EXPECT_THAT(rooms(told), ElementsAre(size_t{500}, size_t{500}, kFew, kFew));
    told.ReserveLike(first, 4000);
    EXPECT_THAT(rooms(told), ElementsAre(size_t{1000}, size_t{1000}, kFew, kFew));
    // A state's table that fills its share grows as any table does.
    for (int32_t i = 0; i < 1001; ++i) {
        // These entities are created straight into the squashed state's table. Its room is 1000,
        // so the last of the 1001 forces it to grow.
        told.Create(Health{i}, Hurt{}, Squashed{});
    }
    EXPECT_GT(told.Room(with(squashed)), size_t{1000});
}

TEST(EntityStore, ATableMadeAheadHasItsRoomYetIsWalkedAsIfMadeWhenFirstReached)
{
    // The same play in two stores, one of which makes the table of named ones ahead, before any other.
    EntityStore told;
    EntityStore untold;
    told.MakeAhead(ComponentTypes::SetOf<Health, Name>(), 8);
    EXPECT_EQ(told.Query<Health>().Entities(), std::vector<Entity>{}) << "an empty table ahead";
    // Health alone is reached before Health and Name, so the walk gives the first and third
    // entities, then the second. The store with the table made ahead must give the same.
    const auto play = [](EntityStore& store) {
        std::vector<Entity> made;
        made.push_back(store.Create(Health{1}));
        made.push_back(store.Create(Health{2}, Name{}));
        made.push_back(store.Create(Health{3}));
        return made;
    };
    const std::vector<Entity> made = play(told);
    play(untold);
    EXPECT_GE(told.RoomLike(made[1]), size_t{8});
    EXPECT_EQ(told.ComponentsOf(made[1]), (ComponentTypes::SetOf<Health, Name>()));
    EXPECT_EQ(told.ComponentsOf(Entity::Null), ComponentSet{});
    EXPECT_EQ(told.Query<Health>().Entities(), untold.Query<Health>().Entities());

    // A table that exists only takes the room.
    told.MakeAhead(ComponentTypes::SetOf<Health>(), 64);
    EXPECT_GE(told.RoomLike(made[0]), size_t{64});
    EXPECT_EQ(told.Query<Health>().Entities(), untold.Query<Health>().Entities());
}

TEST(EntityStore, SharedValueGoesWithItsLastHolder)
{
    EntityStore store;
    const Owner owner{std::make_shared<int32_t>()};
    const std::array entities{store.Create(), store.Create(), store.Create()};
    store.SetShared(entities[0], owner);
    store.SetShared(entities[1], Owner());
    store.SetShared(entities[2], owner);
    // One count is the local owner and the other the store's single copy, although two entities
    // share it. The empty owner set in between is a different value.
    EXPECT_EQ(owner.resource.use_count(), 2);
    EXPECT_THAT(store.Query().EntitiesSharing(owner), ElementsAre(entities[0], entities[2]));

    store.Destroy(entities[0]);
    // The value must survive its first holder, and it is let go only when the last one is
    // destroyed.
    EXPECT_EQ(store.GetShared<Owner>(entities[2]), owner);
    store.Destroy(entities[2]);
    EXPECT_EQ(owner.resource.use_count(), 1);
}

TEST(EntityQuery, PicksByComponentsAndHidesPrototypesAndDisabledEntities)
{
    EntityStore store;
    const Entity plain = store.Create(Health{1});
    const Entity named = store.Create(Health{2}, Name{"b"});
    const Entity dead = store.Create(Health{3}, Dead());
    const Entity prototype = store.Create(Health{4}, PrototypeTag());
    const Entity disabled = store.Create(Health{5});
    store.SetEnabled(disabled, false);

    EXPECT_THAT(store.Query<Health>().Without<Dead>().Entities(), ElementsAre(plain, named));
    EXPECT_THAT((store.Query().WithAny<Name, Dead>().Entities()), ElementsAre(named, dead));
    // Naming a hidden kind's tag in the query brings its entities into the result.
    EXPECT_THAT(store.Query<PrototypeTag>().Entities(), ElementsAre(prototype));
    EXPECT_THAT(store.Query<DisabledTag>().Entities(), ElementsAre(disabled));
    EXPECT_THAT((store.Query().WithAny<PrototypeTag, DisabledTag>().Entities()),
                UnorderedElementsAre(prototype, disabled));
    EXPECT_EQ(store.Query().Singleton<Name>()->value, "b");
    // Three visible entities have a health, so there is no single one to return.
    EXPECT_THROW(store.Query().Singleton<Health>(), std::logic_error);

    std::string seen;
    // A reference parameter demands the component, while a pointer is null where it is absent. The
    // plain and dead entities therefore add a dash and the named one its name.
    store.Query().ForEach([&](Health& health, const Name* name) {
        health.value *= 10;
        seen += name ? name->value : "-";
    });
    EXPECT_EQ(seen, "-b-");
    EXPECT_EQ(store.Get<Health>(named).value, 20);
    EXPECT_EQ(store.Get<Health>(disabled).value, 5);
}

TEST(EntityQuery, RefusesAStructuralChangeDuringAWalk)
{
    EntityStore store;
    const Entity entity = store.Create(Health{1});
    store.Query<Health>().ForEach([&](Entity) {
        EXPECT_THROW(store.Destroy(entity), std::logic_error);
        EXPECT_THROW(store.Add<Dead>(entity), std::logic_error);
        EXPECT_THROW(store.Clone(entity), std::logic_error);
        // The entity already has a health, so this replaces the value in place and is allowed
        // during a walk. The three calls above would create, end or move an entity.
        store.Add(entity, Health{2});
    });
    EXPECT_EQ(store.Get<Health>(entity).value, 2);
    store.Destroy(entity);
    EXPECT_THAT(store.Query().Entities(), IsEmpty());
}

// Records one command before a parallel walk, one for each of its 20000 entities and one after it.
// Playback must give -1, 0 up to 19999, then 20000, however the jobs were spread.
TEST(EntityCommands, PlayInQueryOrderForAnyNumberOfWorkers)
{
    constexpr int32_t kCount = 20000;
    for (const int32_t workers : {1, 4}) {
        Jobs::SetWorkerCount(workers);
        EntityWorld world;
        for (int32_t i = 0; i < kCount; ++i) {
            world.Create(Health{i});
        }
        std::vector<int32_t> played;
        const auto record = [&](Entity entity, int32_t value) {
            world.commands().Record(entity, [&played, value](EntityStore&, Entity) { played.push_back(value); });
        };
        // This entity has no health, so the walk does not visit it and records nothing more for
        // it.
        record(world.Create(), -1);
        world.Query().ParallelForEach([&](Entity entity, Health health) { record(entity, health.value); });
        record(world.Create(), kCount);
        world.Simulate(0);

        std::vector<int32_t> expected(kCount + 2);
        std::iota(expected.begin(), expected.end(), -1);
        EXPECT_TRUE(played == expected) << workers;
        EXPECT_THROW(world.Query().ParallelForEach([](Health) { throw std::runtime_error("in a job"); }),
                     std::runtime_error);
    }
    // The worker count is set for all of Jobs, so the four from the last round would otherwise
    // carry over into later tests.
    Jobs::SetWorkerCount(0);
}

TEST(EntityCommands, WhatACommandRecordsWaitsForTheNextPlaybackOrOneOfItsOwn)
{
    EntityStore store;
    const Entity entity = store.Create();
    EntityCommands commands;
    std::vector<std::string> played;
    // Each command keeps its own copy of the text, because it runs after this function has
    // returned.
    const auto note = [&played](std::string text) {
        return [&played, text](EntityStore&, Entity) { played.push_back(text); };
    };
    // Twice, so that the second round plays on the lists that the first one kept.
    for (int32_t round = 0; round < 2; ++round) {
        played.clear();
        commands.Record(entity, [&](EntityStore&, Entity) {
            played.push_back("first");
            commands.Record(entity, note("waits"));
        });
        commands.Record(entity, note("second"));
        commands.Playback(store);
        EXPECT_THAT(played, ElementsAre("first", "second"));
        commands.Playback(store);
        EXPECT_THAT(played, ElementsAre("first", "second", "waits"));

        played.clear();
        // The inner playback runs what this command has just recorded before the command itself
        // goes on, so nested precedes outer. The command recorded outside must neither be drawn
        // into it nor be played twice.
        commands.Record(entity, [&](EntityStore&, Entity) {
            commands.Record(entity, note("nested"));
            commands.Playback(store);
            played.push_back("outer");
        });
        commands.Record(entity, note("after"));
        commands.Playback(store);
        commands.Playback(store);
        EXPECT_THAT(played, ElementsAre("nested", "outer", "after"));
    }
}

TEST(EntityStore, AMemberDestroyedAloneIsNotBroughtBackByItsRootsClone)
{
    EntityStore store;
    const Entity root = store.Create(Health{1});
    const Entity kept = store.Create(Health{2}, Handle{9});
    const Entity member = store.Create(Health{3});
    store.Add(root, AttachedEntities{{kept, member}});
    // The handle keeps this entity in existence after its health is gone, yet the clone of the
    // root must hold only the other member.
    store.Destroy(kept);

    const Entity clone = store.Clone(root);
    ASSERT_EQ(store.Get<AttachedEntities>(clone).entities.size(), 1U);
    EXPECT_EQ(store.Get<Health>(store.Get<AttachedEntities>(clone).entities[0]).value, 3);
    std::vector<int32_t> healths;
    for (const Entity entity : store.Query<Health>().Entities()) {
        healths.push_back(store.Get<Health>(entity).value);
    }
    // The root and its remaining member appear once as originals and once as clones. A 2 would
    // mean that the destroyed member had come back.
    EXPECT_THAT(healths, UnorderedElementsAre(1, 3, 1, 3));
}

} // namespace
