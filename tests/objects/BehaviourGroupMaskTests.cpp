/*
 * Checks how a bit mask switches scene objects and components, and how the switching is undone.
 * SetTargets hands over the entries, ApplyMask switches those that share a bit with the mask and
 * returns their number, and Revert or a despawn puts them back. The host starts inactive, because
 * enabling it can apply the mask too.
 */
#include "engine/scene/SceneObject.h"
#include "objects/utilities/GOU_BehaviourGroupMask.h"
#include "objects/utilities/GOU_CustomTag.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;
using Entry = GOU_BehaviourGroupMask::ComponentMask;

namespace {

class GroupMasks : public Testing::KitTest {
protected:
    GroupMasks() { host->SetActive(false); }

    Ref<SceneObject> host = SceneObject::Create("host");
    Ref<GOU_BehaviourGroupMask> masks = host->AddComponent<GOU_BehaviourGroupMask>();
};

TEST_F(GroupMasks, SwitchesTheEntriesThatShareABit)
{
    const Ref<SceneObject> lamp = SceneObject::Create("lamp");
    const Ref<SceneObject> sign = SceneObject::Create("sign");
    lamp->SetActive(false);
    sign->SetActive(false);
    const std::vector<Entry> entries{{nullptr, lamp, false, false, 0b0101},
                                     {nullptr, sign, false, false, static_cast<int32_t>(1U << 31)}};
    masks->SetTargets(&entries);

    // The lamp's mask 0b0101 holds two bits and either is enough: 0b0001 and 0b0100 each overlap
    // it, while 0b0010 further down does not.
    for (const int32_t mask : {0b0001, 0b0100}) {
        lamp->SetActive(false);
        EXPECT_EQ(masks->ApplyMask(mask), 1);
        EXPECT_TRUE(lamp->activeSelf());
    }
    lamp->SetActive(false);
    EXPECT_EQ(masks->ApplyMask(0b0010), 0);
    EXPECT_FALSE(lamp->activeSelf());
    // As an int32_t this mask is negative, so a match has to be any nonzero overlap and not one
    // above zero.
    EXPECT_EQ(masks->ApplyMask(static_cast<int32_t>(1U << 31)), 1) << "the sign bit counts";
    EXPECT_TRUE(sign->activeSelf());

    // The lamp was applied twice and the sign once, yet the result is 2: entries are counted, not
    // applications.
    EXPECT_EQ(masks->Revert(), 2);
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_EQ(masks->Revert(), 0) << "nothing applied since";

    // Taken back into its pool, each entry is as it was at first, whatever was applied.
    EXPECT_EQ(masks->ApplyMask(0b0101 | static_cast<int32_t>(1U << 31)), 2);
    masks->OnDespawned();
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_FALSE(sign->activeSelf());
}

TEST_F(GroupMasks, FlipsFromTheInitialStateAndSkipsWhatIsGone)
{
    const Ref<SceneObject> other = SceneObject::Create("other");
    const Ref<GOU_CustomTag> tag = other->AddComponent<GOU_CustomTag>();
    const Ref<GOU_CustomTag> gone = other->AddComponent<GOU_CustomTag>();
    // The empty third entry is dropped, so two are kept. Once `gone` is destroyed, ApplyMask
    // counts one.
    const std::vector<Entry> entries{{tag, nullptr, true, true, 1}, {gone, nullptr, true, false, 1}, {}};
    EXPECT_EQ(masks->SetTargets(&entries), 2) << "an entry that names nothing is left out";
    DestroyNow(gone);
    EXPECT_EQ(masks->ApplyMask(1), 1);
    EXPECT_FALSE(tag->enabled()) << "flipped from its initial true";
}

TEST_F(GroupMasks, GivesBackTheEntriesItKeptAndNoneBeforeItHasAny)
{
    std::vector<Entry> given{{}};
    EXPECT_EQ(masks->GetTargets(&given), 0);
    EXPECT_EQ(given.size(), 1U) << "left as it was";
    EXPECT_EQ(masks->GetTargets(nullptr), 0);

    const Ref<SceneObject> lamp = SceneObject::Create("lamp");
    const std::vector<Entry> entries{{}, {nullptr, lamp, false, false, 0b11}};
    masks->SetTargets(&entries);
    // With targets present the vector's old content is replaced, so index 0 is now the lamp.
    ASSERT_EQ(masks->GetTargets(&given), 1);
    EXPECT_EQ(given[0].sceneObject, lamp);
    EXPECT_EQ(given[0].mask, 0b11);
}

TEST_F(GroupMasks, AOneShotAppliesOnTheFirstEnablingOnly)
{
    const Ref<SceneObject> lamp = SceneObject::Create("lamp");
    const std::vector<Entry> entries{{nullptr, lamp, false, false, 1}};
    masks->SetTargets(&entries);
    masks->m_autoSet = masks->m_oneShot = masks->m_autoReset = true;
    lamp->SetActive(false);
    host->SetActive(true);
    EXPECT_TRUE(lamp->activeSelf());
    host->SetActive(false);
    EXPECT_FALSE(lamp->activeSelf()) << "reverted";
    host->SetActive(true);
    EXPECT_FALSE(lamp->activeSelf()) << "one shot";
    // Resets the one shot. The host must still go off and on again, since applying happens on
    // enabling.
    masks->RevertWithCounter();
    host->SetActive(false);
    host->SetActive(true);
    EXPECT_TRUE(lamp->activeSelf());
}

} // namespace
