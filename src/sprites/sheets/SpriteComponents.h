#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Vector.h"
#include "engine/core/types/Enum.h"
#include "engine/entities/EntityComponents.h"
#include "kit/base/Kit.h"

namespace Engine {
class Material;
}

/// Sprite sheets on the entity world.
namespace SSR {

using namespace OrvenKit;

enum class AnimationType : int32_t { Idle, Run, Hit, Dead, Ice };
ENGINE_ENUM(AnimationType, Idle, Run, Hit, Dead, Ice);

// The components of a sprite. It also has the physics library's Position2D and Rotation2D.

/// The frame that is shown: an index into the sheet.
struct SpriteIndex {
    int32_t Value = 0;
};

/// The running animation. It counts world updates, not seconds: each frame is shown for `samples` + 1 of them.
struct SpriteSheetAnimation {
    enum class RepetitionType : int32_t { Once, Loop };

    int16_t elapsedFrames = 0;
    int16_t samples = 0;
    int16_t maxSprites = 0;
    int16_t startIndex = 0;
    int16_t endIndex = 0;
    AnimationType state = AnimationType::Idle;
    RepetitionType repetition = RepetitionType::Once;
    bool play = false;
};

/// One of the sheet's animations, as an element of an EntityBuffer. `end` is its last frame.
struct SpriteFramBuffer {
    /// A sprite has an animation of each type at most: its buffer is copied with its clones without the heap.
    static constexpr int32_t kItemsInPlace = 5;

    int16_t start = 0;
    int16_t end = 0;
    AnimationType state = AnimationType::Idle;
    int16_t samples = 0;
};

struct SpriteSheetMaterial {
    Ref<Material> material;
};

/// The tint. Up to 4 is shown, so that a hit can flash brighter than white.
struct SpriteSheetColor {
    Vector4 color;
};

/// x, y: the centre. w: the width of the shadow, relative to the sprite's.
struct SpriteMatrix {
    Vector4 matrix;
};

/// x, y: the size; a negative x mirrors. w: the lift above the shadow; negative for no shadow. z: the shadow's offset
/// in sprite sizes, coded as +-(100 + 100 * |dx|) + dy, with dy from 0 up to 1.
struct SpriteSheetScale {
    Vector4 value;
};

/// The size that the sprite was authored with.
struct Scale2D {
    float Value = 0;
};

/// For the battle's own use: sprites are drawn upright.
struct SpriteRotation2D {
    float angle = 0;
};

/// Binds a sprite to a slot of its sheet's container. Only a bound sprite is drawn.
struct BufferHook {
    static constexpr int32_t kReleased = -1;

    int32_t bufferID = kReleased;
    int32_t bufferEnityID = 0;
};

// The components of a container, which holds what the renderer needs of every sprite of one sheet.

/// A list whose `Tag` tells it from others of the same element.
template <class T, class Tag>
struct TaggedBuffer : EntityBuffer<T> {};

// One element a slot, each.
constexpr int32_t kFreeSlot = -1;
using SpriteIndexBuffer = TaggedBuffer<int32_t, SpriteIndex>;
using MatrixBuffer = TaggedBuffer<Vector4, SpriteMatrix>;
using SpriteColorBuffer = TaggedBuffer<Vector4, SpriteSheetColor>;
using SpriteScaleBuffer = TaggedBuffer<Vector4, SpriteSheetScale>;

/// One element a frame: its size (x, y) and lower left corner (z, w), as fractions of the texture.
using UvBuffer = TaggedBuffer<Vector4, SpriteSheetMaterial>;

struct EntityIDComponent {
    int32_t id = 0;
};

} // namespace SSR
