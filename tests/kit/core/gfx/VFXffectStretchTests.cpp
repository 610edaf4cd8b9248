/*
 * Checks a beam component that moves its end nodes and shows one group of state nodes at a time.
 * The fixture puts the nodes under a moved, turned and scaled root and mixes null entries into two
 * of the lists. The tests then set positions and states and read the results back from the
 * transforms and their objects.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/VFXffectStretch.h"
#include "support/kit/KitTest.h"

#include <array>

using namespace OrvenKit;
using namespace OrvenKit::Gfx;

namespace {

class EffectStretch : public Testing::KitTest {
protected:
    /// A beam under a moved and scaled root: a muzzle and a glow at its start, an impact at its end, and one node in
    /// each state group beside empty entries.
    void SetUp() override
    {
        KitTest::SetUp();
        const Ref<SceneObject> root = SceneObject::Create("beam");
        // This placement tells world from local coordinates: (1, 2, 3) written as a local position
        // would land at world (1, 3, 6).
        root->transform()->SetLocalPlacement({5, 1, 0}, Quaternion::Euler(0, 0, 90), {2, 2, 2});
        stretch = root->AddComponent<VFXffectStretch>();
        const auto node = [&root](const char* name) {
            return SceneObject::Create(name, root->transform())->transform();
        };
        stretch->startTrsList = {node("muzzle"), nullptr, node("glow")};
        stretch->endTrsList = {node("impact")};
        stretch->stateTrs_0 = {node("charging"), nullptr};
        stretch->stateTrs_1 = {node("firing")};
        stretch->stateTrs_2 = {node("fading")};
    }

    Ref<VFXffectStretch> stretch;
};

TEST_F(EffectStretch, PutsItsEndsAtTheWorldPositionsAsked)
{
    stretch->SetStartPos({1, 2, 3});
    stretch->SetEndPos({-4, 0, 1});
    // Entry 1 is null, so the setter has to pass over it and still reach the glow behind it.
    for (const Ref<Transform>& start : {stretch->startTrsList[0], stretch->startTrsList[2]}) {
        const Vector3 at = start->position();
        EXPECT_NEAR(at.x, 1, 1e-5F);
        EXPECT_NEAR(at.y, 2, 1e-5F);
        EXPECT_NEAR(at.z, 3, 1e-5F);
    }
    const Vector3 end = stretch->endTrsList[0]->position();
    EXPECT_NEAR(end.x, -4, 1e-5F);
    EXPECT_NEAR(end.y, 0, 1e-5F);
    EXPECT_NEAR(end.z, 1, 1e-5F);
}

TEST_F(EffectStretch, ShowsOnlyTheGroupOfItsState)
{
    const std::array<std::vector<Ref<Transform>>*, 3> groups = {&stretch->stateTrs_0, &stretch->stateTrs_1,
                                                                &stretch->stateTrs_2};
    // 3 and -1 match no group, so after them all three must be hidden.
    for (const int32_t state : {1, 0, 2, 3, -1}) {
        stretch->SetState(state);
        for (size_t group = 0; group < groups.size(); ++group) {
            EXPECT_EQ(groups[group]->front()->sceneObject()->activeSelf(), static_cast<int32_t>(group) == state)
                << "state " << state << ", group " << group;
        }
    }
    stretch->stateTrs_1.clear();
    // Group 0 is read because the emptied list has no front() to look at.
    stretch->SetState(1);
    EXPECT_FALSE(stretch->stateTrs_0.front()->sceneObject()->activeSelf()) << "an empty group is skipped";
}

} // namespace
