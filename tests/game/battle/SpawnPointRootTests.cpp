/*
 * Checks that a spawn-point root finds its points by their children's numbers and works out their
 * places at each call, so that they follow the root when it moves.
 */
#include "game/battle/timeline/SpawnPointRoot.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/kit/KitTest.h"

namespace TansyGame {
namespace {

class SpawnPointRootTest : public Testing::KitTest {};

TEST_F(SpawnPointRootTest, PointsAreTheNumberedChildrenAndTravelWithTheRoot)
{
    const Ref<SceneObject> root = SceneObject::Create("SpawnRoot");
    root->transform()->SetPosition({10, 20, 0});
    for (const auto& [name, x] : {std::pair{"1", 3.0f}, {"2", -4.0f}, {"door", 9.0f}, {"1", 7.0f}}) {
        const Ref<SceneObject> child = SceneObject::Create(name);
        // The x values are offsets from the root, so point 1 stands at 10 + 3 = 13. The later "1",
        // at 7, must not replace it.
        child->transform()->SetParent(root->transform(), KeepWorld::No);
        child->transform()->SetLocalPosition({x, 0, 0});
    }
    const SpawnPointRoot points(root->transform());
    EXPECT_EQ(points.childPoints.Count(), 2) << "only numbers, the first of each";

    Vector3 at;
    EXPECT_TRUE(points.GetChildPoint(1, at));
    EXPECT_EQ(at, Vector3(13, 20, 0));
    root->transform()->SetPosition({0, 0, 0});
    EXPECT_TRUE(points.GetChildPoint(2, at));
    EXPECT_EQ(at, Vector3(-4, 0, 0));
    // A number without a point gives the root's own place.
    root->transform()->SetPosition({5, 5, 0});
    // The place is written even when the answer is false, so a caller that ignores the result
    // still gets the root's.
    EXPECT_FALSE(points.GetChildPoint(3, at));
    EXPECT_EQ(at, Vector3(5, 5, 0));
    EXPECT_EQ(points.position(), Vector3(5, 5, 0));
}

} // namespace
} // namespace TansyGame
