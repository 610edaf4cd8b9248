#pragma once

#include "engine/core/Ref.h"
#include "kit/base/Kit.h"

#include <compare>
#include <string>

namespace Engine {
class Sprite;
}

namespace OrvenKit {

/// Names a sprite by the sheet that holds it. The members stand in the order in which keys sort.
struct SpriteKey {
    static constexpr int32_t kAnyBank = -1;
    static constexpr int32_t kSpriteBank = 0;
    static constexpr int32_t kAtlasBank = 1;

    bool isEmpty() const { return name.empty() && assetPath.empty(); }

    /// These return the sprite's new count; -1 when the key names none, or there is no manager.
    int32_t AddRef(Ref<Sprite> sprite) const;
    int32_t Release() const;

    int32_t GetHashCode() const;
    std::string ToString() const;
    auto operator<=>(const SpriteKey&) const = default;

    int32_t bankType = kSpriteBank;
    /// The asset variant whose patch holds it; empty for a main bank.
    std::string patchName;
    std::string assetPath;
    std::string name;
};

} // namespace OrvenKit
