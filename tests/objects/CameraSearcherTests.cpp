/*
 * Checks which cameras a searcher finds, when it keeps its cached result and when it searches
 * again. A subclass counts the change notifications, and the tests compare that count before and
 * after a step. The fixture has one camera tagged MainCamera and a searcher on an untagged object,
 * so a test sets an engine tag or a custom tag before it expects targets.
 */
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "objects/utilities/GOU_CameraSearcher.h"
#include "objects/utilities/GOU_CustomTag.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

/// Counts the changes of its targets.
class Watcher final : public GOU_CameraSearcher {
    ENGINE_TYPE(Watcher, GOU_CameraSearcher);

public:
    int32_t changes = 0;

protected:
    void OnTargetCameraChanged(const std::vector<Ref<Camera>>& /*cameras*/) override { ++changes; }
};

ENGINE_REGISTER(Watcher) {}

class CameraSearching : public Testing::KitTest {
protected:
    static Ref<Camera> MakeCamera(std::string_view name, std::string_view tag)
    {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->SetTag(tag);
        return object->AddComponent<Camera>();
    }

    Ref<Camera> main = MakeCamera("main", "MainCamera");
    Ref<Watcher> searcher = SceneObject::Create("shaker")->AddComponent<Watcher>();
};

TEST_F(CameraSearching, FindsByTheEngineTagOfItsObjectOrByACustomTag)
{
    EXPECT_FALSE(searcher->cameraTarget()) << "its object is untagged";

    searcher->sceneObject()->SetTag("MainCamera");
    EXPECT_EQ(searcher->cameraTarget(), main);

    const Ref<Camera> ui = MakeCamera("ui", "Untagged");
    ui->sceneObject()->AddComponent<GOU_CustomTag>()->SetCustomTag("UICamera");
    // The searcher's object still carries the MainCamera tag, but the custom tag wins and `main`
    // is not in the result.
    searcher->SetCustomTag("UICamera");
    EXPECT_EQ(searcher->cameraTargets(), (std::vector{ui}));
    searcher->SetCustomTag("");
    EXPECT_EQ(searcher->cameraTargets(), (std::vector{main})) << "back to the engine tag";
}

TEST_F(CameraSearching, SearchesAgainWhenACameraComesOrGoes)
{
    searcher->sceneObject()->SetTag("MainCamera");
    EXPECT_EQ(searcher->cameraTargets().size(), 1U);
    // Taken after a read, so the first search is already counted and a second read must add
    // nothing.
    const int32_t changes = searcher->changes;
    EXPECT_EQ(searcher->cameraTargets().size(), 1U);
    EXPECT_EQ(searcher->changes, changes) << "the cache holds";

    const Ref<Camera> second = MakeCamera("second", "MainCamera");
    EXPECT_EQ(searcher->cameraTargets().size(), 2U);
    DestroyNow(second->sceneObject());
    EXPECT_EQ(searcher->cameraTargets(), (std::vector{main}));
    // One change for the camera that came and one for the camera that went, with a read of the
    // targets after each.
    EXPECT_EQ(searcher->changes, changes + 2);
}

TEST_F(CameraSearching, IncludingInactiveCamerasSearchesAtOnce)
{
    const Ref<Camera> off = MakeCamera("off", "Untagged");
    off->sceneObject()->AddComponent<GOU_CustomTag>()->SetCustomTag("Spare");
    off->SetEnabled(false);
    searcher->SetCustomTag("Spare");
    // This read also completes the search for the new tag, so the next rise of the count comes
    // from SetIncludeInactive alone.
    EXPECT_TRUE(searcher->cameraTargets().empty());
    const int32_t changes = searcher->changes;

    searcher->SetIncludeInactive(true);
    EXPECT_EQ(searcher->changes, changes + 1) << "before any read of the targets";
    EXPECT_EQ(searcher->cameraTargets(), (std::vector{off}));
    searcher->SetIncludeInactive(true);
    EXPECT_EQ(searcher->changes, changes + 1) << "the same value does nothing";
}

TEST_F(CameraSearching, ALoadedSceneSearchesAgainWhileTheSearcherIsEnabled)
{
    searcher->sceneObject()->SetTag("MainCamera");
    // Made before the first read, so that its arrival is already accounted for and later only its
    // tag changes.
    const Ref<Camera> spare = MakeCamera("spare", "Untagged");
    EXPECT_EQ(searcher->cameraTargets(), (std::vector{main}));
    spare->sceneObject()->SetTag("MainCamera");
    EXPECT_EQ(searcher->cameraTargets(), (std::vector{main})) << "the cache misses a tag that changed";

    // Additive loading keeps the current scene, and with it the searcher and both cameras.
    Scenes::Load("first", "", SceneLoadMode::Additive);
    EXPECT_EQ(searcher->cameraTargets(), (std::vector{main, spare}));

    searcher->SetEnabled(false);
    spare->sceneObject()->SetTag("Untagged");
    Scenes::Load("second", "", SceneLoadMode::Additive);
    // `spare` is still listed although its tag no longer matches, which shows that the old result
    // was read.
    EXPECT_EQ(searcher->cameraTargets(), (std::vector{main, spare})) << "a disabled searcher hears no load";
}

} // namespace
