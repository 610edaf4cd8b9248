/*
 * Covers components that copy a pose or a rotation from a source, one that turns a root about a
 * pivot, and one that holds a JSON text. A source is either assigned by hand or found through a
 * custom tag and a flag, and the tests look at what happens when it is inactive, missing,
 * destroyed or replaced. Frames have to run between a change to the source and the check, because
 * the copying is done by the frame and not by the setter.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/utilities/GOU_CustomTag.h"
#include "objects/utilities/GOU_TransformSynchronizers.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

class TransformSynchronizers : public Testing::KitTest {
protected:
    static Ref<Transform> Tagged(std::string_view name, std::string_view flag)
    {
        // The shared tag marks the object as a possible source, and the flag tells the sources
        // apart. A synchronizer finds it when its m_sourceCustomBindTagFlag names the same flag.
        const Ref<GOU_CustomTag> tag = SceneObject::Create(name)->AddComponent<GOU_CustomTag>();
        tag->AddFlag(flag);
        tag->SetCustomTag(GOU_TransformSynchronizer::kSourceTag);
        return tag->transform();
    }

    static bool Near(Quaternion a, Quaternion b)
    {
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation. A dot product above 0.9999 allows about 1.6 degrees between the two.
        return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 0.9999F;
    }
};

TEST_F(TransformSynchronizers, APoseFollowsItsTaggedSourceInTheSpaceAsked)
{
    const Ref<Transform> source = Tagged("hand", "grip");
    const Ref<GOU_TransformSynchronizer> sync = SceneObject::Create("sword")->AddComponent<GOU_TransformSynchronizer>();
    sync->m_sourceCustomBindTagFlag = "grip";
    sync->m_localSpace = true;
    sync->m_ignorePosition = true;
    source->SetLocalPosition({1, 2, 3});
    source->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    RunFrames(2);
    EXPECT_EQ(sync->m_source, source);
    // The source stands at (1, 2, 3), so a zero position shows that it was ignored while the
    // rotation was still copied.
    EXPECT_EQ(sync->transform()->localPosition(), Vector3());
    EXPECT_TRUE(Near(sync->transform()->localRotation(), Quaternion::Euler(0, 90, 0)));

    sync->m_localSpace = false;
    sync->m_ignorePosition = false;
    source->SetPosition({4, 0, 0});
    source->SetRotation(Quaternion::Euler(0, 30, 0));
    RunFrames();
    EXPECT_EQ(sync->transform()->position(), Vector3(4, 0, 0));
    EXPECT_TRUE(Near(sync->transform()->rotation(), Quaternion::Euler(0, 30, 0))) << "and its turn";
    sync->m_ignoreRotation = true;
    // Set back to no turn first, so that a rotation still being copied would show up as 45
    // degrees.
    sync->transform()->SetRotation(Quaternion::Identity());
    source->SetPosition({5, 0, 0});
    source->SetRotation(Quaternion::Euler(0, 45, 0));
    RunFrames();
    EXPECT_EQ(sync->transform()->position(), Vector3(5, 0, 0));
    EXPECT_TRUE(Near(sync->transform()->rotation(), Quaternion::Identity())) << "its rotation left alone";

    const Ref<GOU_TransformSynchronizer> lost =
        SceneObject::Create("shield")->AddComponent<GOU_TransformSynchronizer>();
    lost->m_sourceCustomBindTagFlag = "none";
    RunFrames();
    // A failed bind is reported with the object's name and its flags, and the expected count of 1
    // means that it is reported once in this frame.
    EXPECT_EQ(log.Take("GOU_TransformSynchronizer.BindSource failed: 'shield' with flags 'none'"), 1);
}

TEST_F(TransformSynchronizers, APoseBindsASourceThatIsSwitchedOff)
{
    const Ref<Transform> source = Tagged("hand", "grip");
    // The search has to look at inactive objects too, since the source is switched off before the
    // synchronizer exists.
    source->sceneObject()->SetActive(false);
    const Ref<GOU_TransformSynchronizer> sync = SceneObject::Create("sword")->AddComponent<GOU_TransformSynchronizer>();
    sync->m_sourceCustomBindTagFlag = "grip";
    RunFrames();
    EXPECT_EQ(sync->m_source, source);
}

TEST_F(TransformSynchronizers, ARotationThatNeverHadASourceIsLeftAlone)
{
    const Ref<SceneObject> flag = SceneObject::Create("flag");
    const Ref<GOU_WorldRotationSynchronizer> turner = flag->AddComponent<GOU_WorldRotationSynchronizer>();
    // No object carries this flag, so the component never binds. Returning to rest is for a source
    // that was lost, and here the rotation has to stay as the test sets it.
    turner->m_sourceCustomBindTagFlag = "calm";
    flag->transform()->SetRotation(Quaternion::Euler(0, 0, 10));
    RunFrames(2);
    EXPECT_TRUE(Near(flag->transform()->rotation(), Quaternion::Euler(0, 0, 10))) << "nothing was lost";
}

TEST_F(TransformSynchronizers, ARotationRebindsWhenItsSourceGoesAndElseTurnsBackToRest)
{
    const Ref<Transform> first = Tagged("wind", "gust");
    const Ref<SceneObject> flag = SceneObject::Create("flag");
    // This turn, set before the component is added, is the rest rotation. While a source is bound
    // the result is the source's rotation times this one, in that order, and without a source it
    // is this one alone.
    flag->transform()->SetRotation(Quaternion::Euler(0, 0, 10));
    const Ref<GOU_WorldRotationSynchronizer> sync = flag->AddComponent<GOU_WorldRotationSynchronizer>();
    sync->m_sourceCustomBindTagFlag = "gust";
    first->SetRotation(Quaternion::Euler(0, 30, 0));
    RunFrames();
    EXPECT_TRUE(Near(flag->transform()->rotation(), Quaternion::Euler(0, 30, 0) * Quaternion::Euler(0, 0, 10)));

    Destroy(first->sceneObject());
    // The new source carries the same flag as the destroyed one, which is how the flag's component
    // finds it without being told.
    const Ref<Transform> second = Tagged("breeze", "gust");
    second->SetRotation(Quaternion::Euler(0, -30, 0));
    RunFrames(2);
    EXPECT_TRUE(Near(flag->transform()->rotation(), Quaternion::Euler(0, -30, 0) * Quaternion::Euler(0, 0, 10)));

    Destroy(second->sceneObject());
    RunFrames(2);
    EXPECT_TRUE(Near(flag->transform()->rotation(), Quaternion::Euler(0, 0, 10))) << "back to rest";
}

TEST_F(TransformSynchronizers, ARotationGivenItsSourceByHandLooksForNoOtherWhenThatOneGoes)
{
    const Ref<Transform> given = SceneObject::Create("given")->transform();
    const Ref<Transform> tagged = Tagged("tagged", "gust");
    tagged->SetRotation(Quaternion::Euler(0, 30, 0));
    const Ref<GOU_WorldRotationSynchronizer> sync =
        SceneObject::Create("flag")->AddComponent<GOU_WorldRotationSynchronizer>();
    sync->m_source = given;
    RunFrames();
    // Switching the given source off is enough for it to count as gone. The reference is kept all
    // the same, and the rotation goes to rest instead of to the 30 degrees of the tagged object.
    given->sceneObject()->SetActive(false);
    RunFrames(2);
    EXPECT_EQ(sync->m_source, given);
    EXPECT_TRUE(Near(sync->transform()->rotation(), Quaternion::Identity()));
}

TEST_F(TransformSynchronizers, APivotTurnsTheRootWithinItsRangeAndOnlyFromInside)
{
    const Ref<Transform> root = SceneObject::Create("lid")->transform();
    const Ref<Transform> pivot = SceneObject::Create("pivot")->transform();
    // The pivot has to lie under the root. The end of the test swaps in one that does not, and the
    // turn is then refused.
    pivot->SetParent(root);
    pivot->SetLocalPosition({0, 0, 1});
    const Ref<GOU_LocalPivotRotatorAxisY> rotator = root->sceneObject()->AddComponent<GOU_LocalPivotRotatorAxisY>();
    rotator->m_root = root;
    rotator->m_pivot = pivot;
    rotator->SetRotate({30, 0, 0}, 45);
    // The angles add up over calls: 30 and 30 make 60, which is held to 45.
    rotator->SetRotate({30, 0, 0}, 45);
    EXPECT_EQ(rotator->m_rotateX, 45);
    // The range binds the X angle only when X is part of the turn, so 45 survives a range of 5. Y
    // takes its whole 10 under that same range.
    rotator->SetRotate({0, 10, 0}, 5);
    EXPECT_EQ(rotator->m_rotateX, 45) << "a part of 0 leaves its angle, though outside the range given";
    EXPECT_EQ(rotator->m_rotateY, 10);
    // From 45 a turn of -100 would lead to -55, which is held to -45.
    rotator->SetRotate({-100, 0, 0}, 45);
    EXPECT_EQ(rotator->m_rotateX, -45) << "held within the range both ways";
    // Undoes the turns made so far, so that the half turn below starts from the root's first pose.
    rotator->ResetRoot();
    rotator->SetRotateY(180);
    // Seen from the pivot at (0, 0, 1) the root lies at (0, 0, -1). Half a turn about Y takes that
    // to (0, 0, 1), and adding the pivot's place gives (0, 0, 2).
    EXPECT_NEAR(Distance(root->localPosition(), Vector3(0, 0, 2)), 0, 1e-4) << "a half turn about a point 1 ahead";

    rotator->ResetRoot();
    rotator->m_pivot = SceneObject::Create("elsewhere")->transform();
    rotator->SetRotateY(90);
    EXPECT_EQ(root->localPosition(), Vector3());
    EXPECT_TRUE(Near(root->localRotation(), Quaternion::Identity()));
}

TEST_F(TransformSynchronizers, AJsonDocumentKeepsOnlyWhatReadsBack)
{
    const Ref<GOU_JsonDocument> document = SceneObject::Create("doc")->AddComponent<GOU_JsonDocument>();
    document->m_jsonSource = R"({"a": 1})";
    EXPECT_EQ(document->jsonDocument()["a"].IntegerOr(0), 1);
    // Passing false stores the text without reading it again, so m_jsonSource and jsonDocument()
    // disagree until Reload() is called.
    EXPECT_TRUE(document->Save(R"({"b":[1,2]})", false));
    EXPECT_EQ(document->m_jsonSource, R"({"b":[1,2]})");
    EXPECT_EQ(document->jsonDocument()["a"].IntegerOr(0), 1) << "the read value stays until a reload";
    EXPECT_TRUE(document->Reload());
    // A bare null is well-formed JSON but is refused like the broken text, and a refused save
    // leaves the stored source as it was.
    for (const char* bad : {"null", "{oops"}) {
        EXPECT_FALSE(document->Save(bad)) << bad;
    }
    EXPECT_EQ(document->m_jsonSource, R"({"b":[1,2]})");
    EXPECT_TRUE(document->Save(""));
    EXPECT_FALSE(document->Reload());
}

} // namespace
