/*
 * Compares callback targets and sets up the weak watch that shows when one is gone.
 */
#include "engine/core/DelegateTarget.h"

#include <stdexcept>

namespace Engine {
namespace {

bool IsSameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b)
{
    // Compares ownership rather than pointers, so it still answers after the object has expired.
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

bool DelegateTarget::operator==(const DelegateTarget& other) const
{
    return m_object == other.m_object && IsSameOwner(m_life, other.m_life);
}

void DelegateTarget::Watch(const EventTarget& target)
{
    if (!target.m_lifeToken) {
        target.m_lifeToken = std::make_shared<char>();
    }
    // Locking the token would not keep the object alive, so it is not held.
    Watch(target.m_lifeToken, false);
}

void DelegateTarget::Watch(std::weak_ptr<const void> life, bool holdsTarget)
{
    // Only a pointer that never had an owner matches the empty one; an expired one does not.
    if (IsSameOwner(life, {})) {
        throw std::invalid_argument("A callback's target is not Shared yet; derive it from EventTarget.");
    }
    m_life = std::move(life);
    m_isWatching = true;
    m_holdsTarget = holdsTarget;
}

} // namespace Engine
