#pragma once

#include "sprites/sheets/SpriteComponents.h"

#include <string>

namespace Engine {
class Sprite;
}

namespace SSR {

/// The frames of a sheet, in order. All lie on the texture of the first.
using SheetFrames = std::span<const Ref<Sprite>>;

/// Owns a material for each sheet, by name. Asking about a name or material that is not recorded throws.
namespace SpriteSheetCache {

struct BakedSheet {
    Ref<Material> material;
    std::vector<Vector4> uvs;
    /// For each frame, the part of its quad that shows anything (`Sprite::visibleRect`): left, bottom, width and
    /// height as fractions of the frame.
    std::vector<Vector4> visibleParts;
};

/// Records a sheet. Throws when the name is taken, and when there is no shader. The first sheet of a run settles the
/// shader, and turns instancing off if its shader is missing.
BakedSheet BakeSprites(SheetFrames sprites, const std::string& name, int32_t sortingOrder);

bool Contains(const std::string& name);

/// Whether the name is recorded with just these frames and this order.
bool Holds(const std::string& name, SheetFrames sprites, int32_t sortingOrder);

Ref<Material> GetMaterial(const std::string& name);
std::string GetMaterialName(Ref<Material> material);

/// The number of frames.
int32_t GetLength(const std::string& name);
int32_t GetLength(Ref<Material> material);

/// The number of sheets.
int32_t TotalLength();

/// The material of the CPU-built sprites' shadows, which draw under every sheet. It outlives Clear.
Ref<Material> ShadowMaterial();

/// Forgets the sheets and destroys their materials.
void Clear();

} // namespace SpriteSheetCache

} // namespace SSR
