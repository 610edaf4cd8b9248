#pragma once

#include "engine/core/Shared.h"
#include "game/tools/QuickList.h"
#include "game/units/Unit.h"

namespace TansyGame {

/// The battle's registry of units: it finds them by entity, drives their ticks and updates, and un-initialises a unit
/// as it leaves. A unit with a separate position entity is found, and listed, under both entities' indexes.
///
/// A removal during a walk of a list moves the list's last unit into the freed place, so a walk that has passed that
/// place reaches the moved unit only on its next run. Main thread only.
class UnitManager {
public:
    static constexpr int32_t CAPACITY = 100;

    explicit UnitManager(Ref<Transform> root);

    /// False for null or a unit already registered under its id.
    bool Add(Shared<Unit> unit);
    /// Room under the root for as many units more as the lists hold, beside what lies there already: the battle makes
    /// it once the hero is loaded, so that the skills' units coming under it in the fight do not grow its list.
    void MakeRoomUnderTheRoot();
    void Remove(int32_t id);
    void RemoveUnit(const Unit& unit) { Remove(unit.id()); }
    /// Un-initialises each active unit once, then forgets them all.
    void RemoveAll();

    bool Contains(int32_t id) const { return unitCache.ContainsKey(id); }
    /// Null when absent.
    Shared<Unit> Find(int32_t id) const;
    Shared<Unit> Find(Entity entity) const { return Find(entity.index); }

    void Tick(float dt);
    void FixedUpdate();
    void LateUpdate();
    void Update();

    Ref<Transform> root() const { return m_root; }
    const List<Shared<Unit>>& units() const { return unitCache.list(); }

private:
    /// The unit is held with its interface, so that a unit which removes itself in its own call lives to its end.
    template <class I>
    struct Listed {
        Shared<Unit> unit;
        I* target = nullptr;
    };

    template <class I>
    static void AddTo(QuickList<int32_t, Listed<I>>& list, const Shared<Unit>& unit);
    template <class I, class Call>
    static void Walk(const QuickList<int32_t, Listed<I>>& list, Call call);

    Ref<Transform> m_root;
    QuickList<int32_t, Shared<Unit>> unitCache{CAPACITY};
    QuickList<int32_t, Listed<ITick>> tickList{CAPACITY};
    QuickList<int32_t, Listed<IUnitFixedUpdate>> fixedUpdateList{CAPACITY};
    QuickList<int32_t, Listed<IUnitLateUpdate>> lateUpdateList{CAPACITY};
    QuickList<int32_t, Listed<IUnitUpdate>> updateList{CAPACITY};
};

} // namespace TansyGame
