/*
 * Carries sprite state through a frame: animations step the frame index, bodies give the place,
 * and a last pass copies place, colour, size and frame into the buffers of the container that a
 * sprite is bound to. The systems call none of each other's methods; they meet in the components
 * of the entities. Change versions limit the place and copy passes to tables touched since their
 * last run. PlayAnimation only sets an animation up, and later updates step it.
 */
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

// Counts one update for one sprite. It touches only the two components it is given, which is what
// lets OnUpdate run it in parallel.
void Step(SpriteSheetAnimation& animation, SpriteIndex& index)
{
    // This comes before the play test, so a stopped sprite is lifted into range too: with
    // startIndex 8, an index of 3 becomes 8.
    index.Value = std::max<int32_t>(index.Value, animation.startIndex);
    if (animation.samples == 0 || !animation.play) {
        return;
    }
    // Zero is tested by itself because 0 % samples is 0 and would advance at once. With samples 3
    // the counter goes to 1, 2 and 3, and the fourth update advances, so a frame is held for
    // samples + 1 updates.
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
        // The index is left alone, so the sprite rests on the frame it has reached.
        animation.play = false;
    }
}

} // namespace

void AddSpriteSystems(EntityWorld& world)
{
    // The slot copy is listed after the systems whose results it copies. If it ran before them,
    // the buffers would get their values a frame late.
    world.lateSimulation()
        .Add<SpriteSheetAnimationSystem, TweenColorSystem, SpriteTweenScaleSystem, SpriteTweenDistanceWithShadowSystem,
             SpriteSheetPositionSystem, SpriteSlotCopySystem>();
    world.presentation().Add<SpriteSheetRenderer>();
}

int32_t SpriteSheetAnimationSystem::PlayAnimation(Entity entity, AnimationType anmi, Repetition repetition,
                                                  int32_t sample)
{
    const auto* animations = world().Find<EntityBuffer<SpriteFramBuffer>>(entity);
    if (!animations || !world().Has<SpriteSheetAnimation>(entity)) {
        return 0;
    }
    // If two entries share a state, the first one wins.
    const auto found = std::ranges::find(*animations, anmi, &SpriteFramBuffer::state);
    if (found == animations->end()) {
        return 0;
    }
    SpriteSheetAnimation& animation = world().Edit<SpriteSheetAnimation>(entity);
    // The braces are evaluated before the assignment, so maxSprites still reads the old value and
    // survives. Fields not named here, such as elapsedFrames, fall back to their defaults, so a
    // restart does not inherit the old hold.
    animation = {.samples = sample != 0 ? static_cast<int16_t>(sample) : found->samples,
                 .maxSprites = animation.maxSprites,
                 .startIndex = found->start,
                 .endIndex = found->end,
                 .state = anmi,
                 .repetition = repetition,
                 .play = true};
    // Start 4 and end 7 give 3 for four frames. An animation of a single frame also gives 0,
    // although it has started.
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
            // Only x and y follow the body; the rest of the matrix keeps what others wrote there.
            place.matrix.x = position.InterpolatedValue.x;
            place.matrix.y = position.InterpolatedValue.y;
        });
}

void SpriteSlotCopySystem::OnUpdate()
{
    // Rebuilt at each update, so that no buffer pointer is used after the update in which it was
    // taken. Clearing keeps the vector's capacity.
    m_containers.clear();
    EntityQuery(world()).ForEach([this](const EntityIDComponent& container, MatrixBuffer& matrices,
                                        SpriteColorBuffer& colors, SpriteScaleBuffer& scales,
                                        SpriteIndexBuffer& frames) {
        // Ids may come in any order and with gaps: ids 0 and 3 make four entries, of which 1 and 2
        // keep null pointers and are skipped below.
        m_containers.resize(std::max<size_t>(m_containers.size(), container.id + 1));
        m_containers[container.id] = {&matrices, &colors, &scales, &frames};
    });
    // A new hook counts as a change too, so that a sprite bound to another slot fills it at once; a released one
    // writes nowhere. Each component is copied only from a table in which it or the hooks changed, so that a slot's
    // values are written in the same order as four passes, one for each, would write them.
    const uint64_t since = lastVersion();
    // An empty span means "unchanged in this chunk", and the row loop tests for that before it
    // writes.
    const auto changed = [&]<class Source>(const EntityChunk& chunk, std::type_identity<Source>) {
        return chunk.ChangedSince<Source, BufferHook>(since) ? chunk.Read<Source>() : std::span<const Source>();
    };
    EntityQuery(world())
        .With<BufferHook>()
        .ChangedSince<SpriteMatrix, SpriteSheetColor, SpriteSheetScale, SpriteIndex, BufferHook>(since)
        .ForEachChunk([&](const EntityChunk& chunk) {
            const std::span<const BufferHook> hooks = chunk.Read<BufferHook>();
            const std::span<const SpriteMatrix> places = changed(chunk, std::type_identity<SpriteMatrix>());
            const std::span<const SpriteSheetColor> colors = changed(chunk, std::type_identity<SpriteSheetColor>());
            const std::span<const SpriteSheetScale> sizes = changed(chunk, std::type_identity<SpriteSheetScale>());
            const std::span<const SpriteIndex> frames = changed(chunk, std::type_identity<SpriteIndex>());
            for (size_t row = 0; row < hooks.size(); ++row) {
                const BufferHook& hook = hooks[row];
                const auto id = static_cast<size_t>(hook.bufferEnityID);
                // A negative container id has become a huge number in the cast and fails the size
                // test. Testing one pointer is enough, as the four are set together. The buffers
                // are not resized here, so bufferID must already lie within them.
                if (hook.bufferID == BufferHook::kReleased || id >= m_containers.size() || !m_containers[id].frames) {
                    continue;
                }
                const Slots& slots = m_containers[id];
                if (!places.empty()) {
                    (*slots.matrices)[hook.bufferID] = places[row].matrix;
                }
                if (!colors.empty()) {
                    (*slots.colors)[hook.bufferID] = colors[row].color;
                }
                if (!sizes.empty()) {
                    (*slots.scales)[hook.bufferID] = sizes[row].value;
                }
                if (!frames.empty()) {
                    (*slots.frames)[hook.bufferID] = frames[row].Value;
                }
            }
        });
}

} // namespace SSR
