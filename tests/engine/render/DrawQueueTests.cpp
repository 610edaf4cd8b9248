#include "engine/core/Service.h"
#include "engine/render/drawing/DrawQueue.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "support/allocations/Allocations.h"
#include "support/engine/EngineTest.h"
#include "support/engine/Stage.h"

#include <gtest/gtest.h>

#include <vector>

namespace Engine {
namespace {

class FirstUses : public Testing::EngineTest, public Testing::Stage {
protected:
    void SetUp() override { Testing::SkipWhereTheHeapIsNotCounted(); }
};

/// Whatever draws is made long before it shows: the effects kept in their pools, the windows prepared hidden. The queue
/// takes room for each as it is made, so that a frame that shows more of them at once than ever before, as a fight's
/// effects do, neither grows the list of those shown nor the list that a pass places them in (10 to 12 times in a
/// stage, in the first seconds and as the crowd's effects pile up).
TEST_F(FirstUses, DrawablesShownAtOnceFindTheQueuesRoomMadeAsTheyWereMade)
{
    // Meshes without triangles: each is placed in the pass, and adds nothing to its list.
    const Ref<Mesh> empty = Create<Mesh>();
    std::vector<Ref<MeshRenderer>> renderers;
    for (int32_t i = 0; i < 300; ++i) {
        const Ref<SceneObject> object = SceneObject::Create("Effect");
        object->AddComponent<MeshFilter>()->SetMesh(empty);
        renderers.push_back(object->AddComponent<MeshRenderer>());
        renderers.back()->SetEnabled(false);
    }
    Build();
    const uint64_t before = Testing::AllocationCount();
    for (const Ref<MeshRenderer>& renderer : renderers) {
        renderer->SetEnabled(true);
    }
    Build();
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_GE(Service<DrawQueue>().room(), renderers.size());
}

/// A pass draws whatever is shown: a frame that showed more than ever before grew its calls, its vertices and its
/// indices, as a fight's first seconds, its bursts of effects and the boss's coming did (4 or 5 times in the first 5 s
/// at every crowd, and once as the boss came). A pass takes its room ahead as it is made, and a thousand sprites, each
/// a call of its own, come into it.
TEST_F(FirstUses, APassThatDrawsMoreThanEverWritesIntoTheRoomThatItTookAsItWasMade)
{
    const Ref<Texture> textures[] = {Solid(Color::Red()), Solid(Color::White())};
    constexpr int32_t kSprites = 1000;
    std::vector<Ref<SpriteRenderer>> sprites;
    for (int32_t i = 0; i < kSprites; ++i) {
        const Rect place{static_cast<float>(i % 64), static_cast<float>(i / 64), 1, 1};
        sprites.push_back(Show(textures[i % 2], place));
        sprites.back()->SetEnabled(false);
    }
    // The pass is made with one sprite in view.
    sprites.front()->SetEnabled(true);
    ASSERT_EQ(Build().commands().size(), 1u);
    const uint64_t before = Testing::AllocationCount();
    for (const Ref<SpriteRenderer>& sprite : sprites) {
        sprite->SetEnabled(true);
    }
    const DrawList& list = Build();
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(list.commands().size(), size_t{kSprites}) << "each sprite's texture differs from the one before";
    EXPECT_EQ(list.vertices().size(), size_t{4 * kSprites});
}

} // namespace
} // namespace Engine
