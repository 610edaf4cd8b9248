#include "kit/base/runtime/refs/IRefable.h"

#include "engine/core/Object.h"

namespace OrvenKit {

RefAnchor::RefAnchor(const IRefable& target)
    : m_target(&target), m_engineObject(dynamic_cast<Engine::Object*>(const_cast<IRefable*>(&target)))
{}

bool RefAnchor::Carries(ID64 id) const
{
    const bool exists = m_target != nullptr && (!m_engineObject.isSet() || m_engineObject);
    return exists && id != ID64::Zero && m_target->GetRefID() == id;
}

IRefable::~IRefable()
{
    if (m_anchor) {
        m_anchor->m_target = nullptr;
    }
}

std::shared_ptr<const RefAnchor> IRefable::refAnchor() const
{
    if (!m_anchor) {
        m_anchor = std::make_shared<RefAnchor>(*this);
    }
    return m_anchor;
}

} // namespace OrvenKit
