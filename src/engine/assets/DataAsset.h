#pragma once

#include "engine/core/Object.h"

namespace Engine {

/// The base of authored settings: objects that are nothing but their registered fields, stored as ".asset".
/// OnFieldsLoaded tells when these are set.
class DataAsset : public Object {
    ENGINE_TYPE(DataAsset, Object);
};

} // namespace Engine
