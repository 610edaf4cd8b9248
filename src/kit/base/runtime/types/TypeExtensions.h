#pragma once

#include <string>
#include <typeinfo>

namespace OrvenKit::TypeExtensions {

/// A type's name without namespaces, its arguments' included: "Pair<int,List<Dataset>>".
std::string ToGenericTypeString(const std::type_info& type);

template <class T>
std::string ToGenericTypeString()
{
    return ToGenericTypeString(typeid(T));
}

} // namespace OrvenKit::TypeExtensions
