#pragma once

#include "engine/core/Object.h"
#include "engine/core/types/Type.h"
#include "engine/render/materials/Shader.h"

#include <string>
#include <vector>

namespace Engine {

struct ShaderVariant {
    ENGINE_STRUCT(ShaderVariant);

    Ref<Shader> shader;
    std::vector<std::string> keywords;
};

/// Shader variants that are compiled ahead of time, so that their first use does not stall a frame.
class ShaderVariantCollection final : public Object {
    ENGINE_TYPE(ShaderVariantCollection, Object);

public:
    int32_t variantCount() const { return static_cast<int32_t>(variants.size()); }
    /// Does nothing while there is no device.
    void WarmUp() const;

    std::vector<ShaderVariant> variants;
};

} // namespace Engine
