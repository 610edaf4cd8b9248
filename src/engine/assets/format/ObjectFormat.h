#pragma once

#include "engine/core/types/Type.h"

#include <string_view>

/// The JSON in a stored object's fields. They are the registered fields by name, except that a reference is one of
///
///     {"$asset": path, "type": type, "name": name}    the asset's first object of that type and name, both optional
///     {"$node": index, "component": index}            a node of the same template, or one of its components
///
/// An object of the type SceneObject is a template, or in a scene file the whole scene. Its fields are
///
///     {"nodes": [{"parent": index, "fields": {...}, "components": [{"type": type, "fields": {...}}, ...]}, ...]}
///
/// A parent comes before its children, a root has no "parent", and a node's first component is its transform.
namespace Engine::ObjectFormat {

constexpr std::string_view kAsset = "$asset";
constexpr std::string_view kNode = "$node";
constexpr std::string_view kComponent = "component";
constexpr std::string_view kType = "type";
constexpr std::string_view kName = "name";
constexpr std::string_view kNodes = "nodes";
constexpr std::string_view kParent = "parent";
constexpr std::string_view kFields = "fields";
constexpr std::string_view kComponents = "components";

/// The type of that name, known by its decoder or by the registry. Throws ValueError when there is none.
const Type& StoredType(std::string_view name);

} // namespace Engine::ObjectFormat
