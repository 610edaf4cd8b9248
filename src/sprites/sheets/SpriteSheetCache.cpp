/*
 * Keeps one record per sheet name, with its material, frames and sorting order, in a shared Cache
 * service. BakeSprites is what adds a record: it picks the shader on first use, measures the
 * frames, sets up the material and hands the per-frame tables to the caller without keeping them.
 * Lookups by name go through Recorded, which throws for an unknown one; lookups by material first
 * search for its name. Clear drops the sheets but leaves the shader, the shadow texture and the
 * shadow material for later ones.
 */
#include "sprites/sheets/SpriteSheetCache.h"

#include "engine/assets/Resources.h"
#include "engine/core/Service.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/textures/Sprite.h"
#include "engine/render/textures/Texture.h"
#include "kit/core/services/ShaderCollection.h"
#include "sprites/sheets/SpriteSheetRenderer.h"

#include <algorithm>

namespace SSR::SpriteSheetCache {

namespace {

constexpr int32_t kBaseQueue = 3000;
constexpr int32_t kLastQueue = 3999;
/// The first blended queue, so that the shadows lie under any sheet.
constexpr int32_t kShadowQueue = RenderQueue::kLastOpaque + 1;

struct Sheet {
    Ref<Material> material;
    std::vector<Ref<Sprite>> sprites;
    // Kept as it was passed, before the queue is capped: orders 1200 and 1300 share queue 3999,
    // yet Holds tells them apart.
    int32_t sortingOrder;
};

struct Cache {
    std::map<std::string, Sheet> sheets;
    // Empty until the first bake.
    Ref<Shader> instanceShader;
    Ref<Texture> shadowTex = Resources::Load<Texture>("Default/Texture/monster_shadow");
    Ref<Material> shadowMaterial;
};

Ref<Shader> ChooseShader()
{
    if (SpriteSheetRenderer::useGPUInstancing()) {
        if (const Ref<Shader> shader = ShaderCollection::Find("Instanced/SpriteSheet");
            shader && shader->IsSupported()) {
            return shader;
        }
        // The renderer asks the same flag which way to draw, so clearing it here keeps its path in
        // step with the shader returned below.
        SpriteSheetRenderer::SetUseGPUInstancing(false);
    }
    const Ref<Shader> shader = ShaderCollection::Find("Instanced/SpriteSheet_CPUBatching");
    return shader ? shader : throw std::runtime_error("There is no shader for sprite sheets");
}

// A frame 64 wide at x = 128 on a texture 256 wide gives u = 1 / (256 / 64) = 0.25 and an offset
// of 0.25 * (128 / 64) = 0.5.
std::vector<Vector4> UvTable(SheetFrames sprites, const Texture& texture)
{
    const Vector2 size(texture.width(), texture.height());
    std::vector<Vector4> uvs;
    for (const Ref<Sprite> sprite : sprites) {
        // The offset is counted in frame sizes and scaled back, not divided by the texture's size: the two round
        // differently.
        const Rect rect = sprite->rect();
        const float u = 1 / (size.x / rect.width);
        const float v = 1 / (size.y / rect.height);
        uvs.emplace_back(u, v, u * (rect.x / rect.width), v * (rect.y / rect.height));
    }
    return uvs;
}

std::vector<Vector4> VisibleParts(SheetFrames sprites)
{
    std::vector<Vector4> parts;
    for (const Ref<Sprite> sprite : sprites) {
        const Rect frame = sprite->rect();
        const Rect visible = sprite->visibleRect();
        // The size is at least 1 each way, so that an empty frame does not divide by zero. A frame
        // at x = 128, 64 wide, whose visible part starts at 144 and is 32 wide, gives left 0.25
        // and width 0.5.
        const Vector2 size = Max(frame.size(), Vector2::One());
        parts.emplace_back((visible.x - frame.x) / size.x, (visible.y - frame.y) / size.y, visible.width / size.x,
                           visible.height / size.y);
    }
    return parts;
}

// The reference outlasts the adding of other sheets, since std::map does not move its elements,
// but not Clear.
const Sheet& Recorded(const std::string& name)
{
    if (!Contains(name)) {
        throw std::out_of_range("There is no sprite sheet '" + name + "'");
    }
    return Service<Cache>().sheets.at(name);
}

} // namespace

BakedSheet BakeSprites(SheetFrames sprites, const std::string& name, int32_t sortingOrder)
{
    // A name recorded already is refused before its material is touched, so that the sheet drawn under it keeps its
    // texture.
    if (Contains(name) || sprites.empty()) {
        throw std::invalid_argument("The sprite sheet '" + name + "' is recorded already, or has no frames");
    }
    Cache& cache = Service<Cache>();
    if (!cache.instanceShader) {
        cache.instanceShader = ChooseShader();
    }
    const Ref<Texture> texture = sprites.front()->texture();
    std::vector<Vector4> uvs = UvTable(sprites, *texture);

    const Ref<Material> material = Create<Material>(cache.instanceShader);
    material->SetName(name);
    // Order 25 gives queue 3025; from 999 up, sheets share 3999.
    material->SetRenderQueue(std::min(kBaseQueue + sortingOrder, kLastQueue));
    material->SetMainTexture(texture);
    material->SetTexture(PropertyIdOf("_ShadowTex"), cache.shadowTex);
    // The frames are copied, as the span belongs to the caller and Holds compares them later.
    cache.sheets[name] = {material, {sprites.begin(), sprites.end()}, sortingOrder};
    return {material, std::move(uvs), VisibleParts(sprites)};
}

bool Contains(const std::string& name)
{
    return Service<Cache>().sheets.contains(name);
}

bool Holds(const std::string& name, SheetFrames sprites, int32_t sortingOrder)
{
    // Contains has to come first, because Recorded throws for a name that is not there.
    return Contains(name) && Recorded(name).sortingOrder == sortingOrder &&
           std::ranges::equal(Recorded(name).sprites, sprites);
}

Ref<Material> GetMaterial(const std::string& name)
{
    return Recorded(name).material;
}

// Searches the sheets one by one, so its cost grows with their number.
std::string GetMaterialName(Ref<Material> material)
{
    for (const auto& [name, sheet] : Service<Cache>().sheets) {
        if (sheet.material == material) {
            return name;
        }
    }
    throw std::out_of_range("The material belongs to no sprite sheet");
}

int32_t GetLength(const std::string& name)
{
    return static_cast<int32_t>(Recorded(name).sprites.size());
}

int32_t GetLength(Ref<Material> material)
{
    return GetLength(GetMaterialName(material));
}

int32_t TotalLength()
{
    return static_cast<int32_t>(Service<Cache>().sheets.size());
}

Ref<Material> ShadowMaterial()
{
    Cache& cache = Service<Cache>();
    if (!cache.shadowMaterial) {
        // A material of its own on the built-in shader, so that the queue and texture set here do
        // not change the built-in material.
        cache.shadowMaterial = Create<Material>(BuiltinMaterial(BuiltinShader::Plain)->shader());
        cache.shadowMaterial->SetName("Sprite shadows");
        cache.shadowMaterial->SetRenderQueue(kShadowQueue);
        cache.shadowMaterial->SetMainTexture(cache.shadowTex);
    }
    return cache.shadowMaterial;
}

void Clear()
{
    if (Cache* cache = FindService<Cache>()) {
        // The map is emptied before the first material is destroyed, so that no lookup can find a
        // sheet whose material is already gone.
        for (const auto& [name, sheet] : std::exchange(cache->sheets, {})) {
            DestroyNow(sheet.material);
        }
    }
}

} // namespace SSR::SpriteSheetCache
