/*
 * Prepares shader variants before they are drawn with: WarmUp puts each shader and its keywords on
 * one scratch material, which turns the names into the bits the device takes.
 */
#include "engine/render/materials/ShaderVariantCollection.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/Display.h"
#include "engine/render/device/GlDevice.h"
#include "engine/render/materials/Material.h"

namespace Engine {

ENGINE_REGISTER(ShaderVariant)
{
    type.Field("shader", &ShaderVariant::shader);
    type.Field("keywords", &ShaderVariant::keywords);
}

ENGINE_REGISTER(ShaderVariantCollection)
{
    type.Field("variants", &ShaderVariantCollection::variants);
}

void ShaderVariantCollection::WarmUp() const
{
    GlDevice* device = Service<Display>().device();
    if (device == nullptr) {
        return;
    }
    const Ref<Material> material = Create<Material>();
    for (const auto& [shader, keywords] : variants) {
        if (shader) {
            material->SetShader(shader);
            material->SetKeywords(keywords);
            // The answer goes unused; the call is made for the compiling it brings about.
            device->Supports(*shader, material->keywordBits());
        }
    }
    DestroyNow(material);
}

} // namespace Engine
