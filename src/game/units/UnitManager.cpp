#include "game/units/UnitManager.h"

#include <unordered_set>

namespace TansyGame {

UnitManager::UnitManager(Ref<Transform> root) : m_root(std::move(root)) {}

bool UnitManager::Add(Shared<Unit> unit)
{
    if (!unit || unitCache.ContainsKey(unit->id())) {
        return false;
    }
    const int32_t id = unit->id();
    unitCache.Add(id, unit);
    if (unit->positionEntity() != unit->entity()) {
        unitCache.Add(unit->positionEntity().index, unit);
    }
    if (unit->trans()) {
        unit->trans()->SetParent(m_root);
    }
    AddTo(tickList, unit);
    AddTo(fixedUpdateList, unit);
    AddTo(lateUpdateList, unit);
    AddTo(updateList, unit);
    return true;
}

void UnitManager::MakeRoomUnderTheRoot()
{
    if (m_root) {
        m_root->ReserveChildren(m_root->childCount() + CAPACITY);
    }
}

void UnitManager::Remove(int32_t id)
{
    Shared<Unit> unit;
    if (!unitCache.TryGet(id, unit)) {
        return;
    }
    // Keeps the unit alive through its un-initialisation, whichever list held the last reference.
    // Both entries go whichever index it was removed by, so a unit gone by its collider leaves no stale entry.
    const int32_t own = unit->id();
    unitCache.Remove(own);
    if (unit->positionEntity() != unit->entity()) {
        unitCache.Remove(unit->positionEntity().index);
    }
    tickList.Remove(own);
    fixedUpdateList.Remove(own);
    lateUpdateList.Remove(own);
    updateList.Remove(own);
    unit->UnInit();
}

void UnitManager::RemoveAll()
{
    const List<Shared<Unit>> units = unitCache.list();
    std::unordered_set<const Unit*> done;
    for (const Shared<Unit>& unit : units) {
        if (done.insert(unit.get()).second) {
            unit->UnInit();
        }
    }
    unitCache.Clear();
    tickList.Clear();
    fixedUpdateList.Clear();
    lateUpdateList.Clear();
    updateList.Clear();
}

Shared<Unit> UnitManager::Find(int32_t id) const
{
    Shared<Unit> unit;
    unitCache.TryGet(id, unit);
    return unit;
}

template <class I>
void UnitManager::AddTo(QuickList<int32_t, Listed<I>>& list, const Shared<Unit>& unit)
{
    if (auto* target = dynamic_cast<I*>(unit.get())) {
        list.Add(unit->id(), Listed<I>{unit, target});
    }
}

// The count is read on every step, so that a unit removed mid-walk shortens the walk at once.
template <class I, class Call>
void UnitManager::Walk(const QuickList<int32_t, Listed<I>>& list, Call call)
{
    for (int32_t i = 0; i < list.list().Count(); ++i) {
        const Listed<I> listed = list.list()[i];
        call(*listed.target);
    }
}

void UnitManager::Tick(float dt)
{
    Walk(tickList, [dt](ITick& unit) { unit.Tick(dt); });
}

void UnitManager::FixedUpdate()
{
    Walk(fixedUpdateList, [](IUnitFixedUpdate& unit) { unit.FixedUpdate(); });
}

void UnitManager::LateUpdate()
{
    Walk(lateUpdateList, [](IUnitLateUpdate& unit) { unit.LateUpdate(); });
}

void UnitManager::Update()
{
    Walk(updateList, [](IUnitUpdate& unit) { unit.Update(); });
}

} // namespace TansyGame
