#include "sprites/sheets/SpriteSystems.h"

#include "engine/entities/EntityQuery.h"
#include "engine/entities/EntityWorld.h"
#include "fix2d/systems/PhysicsComponents.h"
#include "sprites/sheets/SpriteSheetRenderer.h"
#include "sprites/sheets/SpriteTweens.h"

namespace SSR {

namespace {

using Rook::Fix2D::Position2D;
using Repetition = SpriteSheetAnimation::RepetitionType;

void Step(SpriteSheetAnimation& animation, SpriteIndex& index)
{
    index.Value = std::max<int32_t>(index.Value, animation.startIndex);
    if (animation.samples == 0 || !animation.play) {
        return;
    }
    if (animation.elapsedFrames == 0 || animation.elapsedFrames % animation.samples != 0) {
        ++animation.elapsedFrames;
        return;
    }
    animation.elapsedFrames = 0;
    if (index.Value < animation.endIndex) {
        ++index.Value;
    } else if (animation.repetition == Repetition::Loop) {
        index.Value = animation.startIndex;
    } else {
        animation.play = false;
    }
}

} // namespace

void AddSpriteSystems(EntityWorld& world)
{
    world.lateSimulation()
        .Add<SpriteSheetAnimationSystem, TweenColorSystem, SpriteTweenScaleSystem, SpriteTweenDistanceWithShadowSystem,
             SpriteSheetPositionSystem, MatrixBufferSystem, ColorBufferSystem, SpriteSheetScaleSystem>();
    world.presentation().Add<UVBufferSystem, SpriteSheetRenderer>();
}

int32_t SpriteSheetAnimationSystem::PlayAnimation(Entity entity, AnimationType anmi, Repetition repetition,
                                                  int32_t sample)
{
    const auto* animations = world().Find<EntityBuffer<SpriteFramBuffer>>(entity);
    if (!animations || !world().Has<SpriteSheetAnimation>(entity)) {
        return 0;
    }
    const auto found = std::ranges::find(*animations, anmi, &SpriteFramBuffer::state);
    if (found == animations->end()) {
        return 0;
    }
    SpriteSheetAnimation& animation = world().Edit<SpriteSheetAnimation>(entity);
    animation = {.samples = sample != 0 ? static_cast<int16_t>(sample) : found->samples,
                 .maxSprites = animation.maxSprites,
                 .startIndex = found->start,
                 .endIndex = found->end,
                 .state = anmi,
                 .repetition = repetition,
                 .play = true};
    return found->end - found->start;
}

void SpriteSheetAnimationSystem::OnUpdate()
{
    world().Query<>().ParallelForEach(
        [](SpriteSheetAnimation& animation, SpriteIndex& index) { Step(animation, index); });
}

void SpriteSheetPositionSystem::OnUpdate()
{
    world()
        .Query<>()
        .ChangedSince<Position2D>(lastVersion())
        .ParallelForEach([](SpriteMatrix& place, const Position2D& position) {
            place.matrix.x = position.InterpolatedValue.x;
            place.matrix.y = position.InterpolatedValue.y;
        });
}

template <class Source, class Buffer>
void BufferCopySystem<Source, Buffer>::OnUpdate()
{
    m_buffers.clear();
    EntityQuery(world()).ForEach([this](const EntityIDComponent& container, Buffer& buffer) {
        m_buffers.resize(std::max<size_t>(m_buffers.size(), container.id + 1));
        m_buffers[container.id] = &buffer;
    });
    // A new hook counts as a change too, so that a sprite bound to another slot fills it at once; a released one
    // writes nowhere.
    const EntityQuery changed = EntityQuery(world()).ChangedSince<Source, BufferHook>(lastVersion());
    changed.ForEach([this](const Source& source, const BufferHook& hook) {
        const auto id = static_cast<size_t>(hook.bufferEnityID);
        if (hook.bufferID != BufferHook::kReleased && id < m_buffers.size() && m_buffers[id]) {
            const auto& [value] = source;
            (*m_buffers[id])[hook.bufferID] = value;
        }
    });
}

template class BufferCopySystem<SpriteSheetColor, SpriteColorBuffer>;
template class BufferCopySystem<SpriteMatrix, MatrixBuffer>;
template class BufferCopySystem<SpriteSheetScale, SpriteScaleBuffer>;
template class BufferCopySystem<SpriteIndex, SpriteIndexBuffer>;

} // namespace SSR
