#include "kit/base/values/AnyObject.h"

#include <cxxabi.h>

namespace OrvenKit {
namespace {

/// dynamic_cast for an object whose class is known only at run time. The language has no such cast, but the run-time
/// library does the same to match an exception with its handler.
void* CastToBase(const std::type_info& type, void* object, const std::type_info& base)
{
    const auto* baseClass = dynamic_cast<const abi::__class_type_info*>(&base);
    return baseClass && type.__do_upcast(baseClass, &object) ? object : nullptr;
}

} // namespace

void* AnyObject::FindShared(const std::type_info& type, bool forWriting) const
{
    if (!m_object || m_operations->isCopy || (forWriting && m_operations->isConst)) {
        return nullptr;
    }
    if (m_operations->type == &type) {
        return m_object.get();
    }
    const Instance whole = m_operations->locate(m_object.get());
    return CastToBase(*whole.type, whole.address, type);
}

std::string AnyObject::ToString() const
{
    if (m_object) {
        return m_operations->toString(m_object.get());
    }
    return m_engineObject ? m_engineObject->ToString() : "";
}

bool AnyObject::operator==(const AnyObject& other) const
{
    if (!m_object || !other.m_object) {
        return m_object == other.m_object && m_engineObject == other.m_engineObject;
    }
    if (m_operations->isCopy && other.m_operations->isCopy) {
        return m_operations->type == other.m_operations->type &&
               m_operations->equalCopies(m_object.get(), other.m_object.get());
    }
    return m_operations->locate(m_object.get()).address == other.m_operations->locate(other.m_object.get()).address;
}

} // namespace OrvenKit
