#pragma once

#include "engine/core/Service.h"
#include "engine/render/materials/KeywordSet.h"
#include "engine/render/materials/PropertyBlock.h"

namespace Engine {

/// Values for the uniforms that a shader declares itself rather than as properties, and keywords that count for every
/// material. The engine keeps the float `elapsedTime` at the scaled time.
class ShaderGlobals final : public PropertyBlock, public KeywordSet {
public:
    static ShaderGlobals& Get() { return Service<ShaderGlobals>(); }
};

} // namespace Engine
