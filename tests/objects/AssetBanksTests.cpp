/*
 * Exercises the asset bank, the assets loader, the pool preload and the editor-only marker with
 * asset slots that the tests replace by lambdas. The fixture fills the built-in resources and
 * answers existence checks from a list that a test may extend while it runs. A loader sends its
 * request when its first frame comes, so a test installs its load slots and finishes the loader's
 * settings before it runs frames. Ownership is checked through the count of live records, read
 * after the loaders have been destroyed and a frame has passed.
 */
#include "engine/assets/TextAsset.h"
#include "engine/core/Bytes.h"
#include "engine/scene/SceneObject.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/records/AssetObject.h"
#include "kit/core/assets/records/AssetReference.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/locale/Language.h"
#include "objects/assets/GOU_AssetPathList.h"
#include "objects/assets/GOU_AssetsLoader.h"
#include "objects/assets/GOU_GenericAssetBank.h"
#include "objects/utilities/GOA_HideWhenEditorPlaying.h"
#include "support/engine/TestBundle.h"
#include "support/kit/KitTest.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace Engine;
using namespace GOUtility;
using namespace OrvenKit;

namespace {

constexpr std::string_view kTextType = "Engine.TextAsset";

/// The built-in resources hold two texts, and the bundles claim what `existing` names.
class AssetBanks : public Testing::KitTest {
protected:
    AssetBanks()
    {
        Testing::TestBundle()
            .Text("Assets/Resources/notes/en.txt", "hello")
            .Text("Assets/Resources/notes/fr.txt", "bonjour")
            .Template("Assets/Resources/Prefab/crate.prefab", {"crate"})
            .UseAsBuiltIn();
        ABMApi::slots().Func_HasLoaded = [] { return true; };
        // The list is searched anew on each call, so a path that a test adds later exists from
        // that moment on. The lambda holds the fixture and is good only while the fixture lives.
        ABMApi::slots().Func_Exists = [this](std::string_view path) {
            return std::ranges::find(existing, path) != existing.end();
        };
    }

    // The type is written over whatever the path produced, so an empty `type` gives an entry that
    // names a path but no type.
    static GOU_GenericAssetBank::GenericAssetRef Entry(std::string_view fullPath, std::string_view type = kTextType)
    {
        GOU_GenericAssetBank::GenericAssetRef entry;
        entry.m_pathReference = AssetReferencePath::CreateFromFullPath(fullPath);
        entry.m_pathReference.assetType = type;
        return entry;
    }

    // Needs a loaded entry, because the handle, the asset and the cast are all followed without a
    // check. Callers assert isLoaded() first.
    static std::string TextOf(const GOU_GenericAssetBank::GenericAssetRef& entry)
    {
        return std::string(entry.handleRef->asset()->obj().As<TextAsset>()->text());
    }

    /// A loader of the project's text `kArt`, which it asks for when its first frame comes.
    static Ref<GOU_AssetsLoader> Loader(bool async, AssetPathType pathType = AssetPathType::Project)
    {
        // The fields can be filled in after AddComponent because no request goes out before the
        // first frame. A test may change them further until it runs one.
        const Ref<GOU_AssetsLoader> loader = SceneObject::Create("loader")->AddComponent<GOU_AssetsLoader>();
        loader->m_assetReference = AssetReferencePath::CreateFromFullPath(kArt);
        loader->m_assetReference.assetType = kTextType;
        // The short path is replaced, yet the load slots still receive `kArt`, the full path.
        loader->m_assetReference.path = "notes";
        loader->m_assetReference.pathType = pathType;
        loader->m_async = async;
        return loader;
    }

    static constexpr std::string_view kArt = "Assets/Art/notes.txt";
    std::vector<std::string> existing{"Assets/Resources/notes/en.txt", "Assets/Resources/notes/fr.txt"};
};

TEST_F(AssetBanks, AGenericBankLoadsWhatExistsThroughItsPathRuleAndCountsTheMissingApart)
{
    const Ref<SceneObject> shelf = SceneObject::Create("shelf");
    // Inactive first, so that the settings, the entries and the path rule are in place when
    // activation starts the automatic load.
    shelf->SetActive(false);
    const Ref<GOU_GenericAssetBank> bank = shelf->AddComponent<GOU_GenericAssetBank>();
    bank->m_autoLoad = true;
    bank->m_unloadWhenDisabled = true;
    bank->AddGenericAssetRef(Entry("Assets/Resources/notes/en.txt"));
    // This repeat is dropped, which leaves en.txt at index 0, gone.txt at 1 and untyped.txt at 2,
    // the indexes used further down.
    bank->AddGenericAssetRef(Entry("Assets/Resources/notes/en.txt"));
    bank->AddGenericAssetRef(Entry("Assets/Resources/notes/gone.txt"));
    bank->AddGenericAssetRef(Entry("Assets/Resources/notes/untyped.txt", ""));
    ASSERT_EQ(bank->genericAssetCount(), 3) << "the same reference twice is one entry";
    // Swaps the first "/en." for "/fr.", so notes/en.txt becomes notes/fr.txt. The four characters
    // replaced include the slash and the dot, so "en" inside a longer name is left alone, and a
    // path such as notes/gone.txt passes unchanged.
    bank->m_fixPathFunc = [](std::string_view path) {
        std::string fixed(path);
        if (const size_t at = fixed.find("/en."); at != std::string::npos) {
            fixed.replace(at, 4, "/fr.");
        }
        return fixed;
    };

    shelf->SetActive(true);
    // Bound by reference, so the checks after the bank is disabled see its current handles and not
    // a copy.
    const auto& entries = bank->m_genericAssetRefList;
    ASSERT_TRUE(entries[0].isLoaded());
    EXPECT_EQ(TextOf(entries[0]), "bonjour") << "the language's file is loaded in place of the authored one";
    EXPECT_FALSE(entries[1].handleRef) << "an asset that does not exist gets no handle";
    EXPECT_FALSE(entries[2].handleRef);
    // One entry of three is loaded. isFullLoaded() leaves out the two that cannot be found and is
    // true, while isAllLoaded() counts them and is false.
    EXPECT_TRUE(bank->isFullLoaded()) << "what does not exist cannot be waited for";
    EXPECT_FALSE(bank->isAllLoaded());
    EXPECT_FALSE(bank->CheckResourcesExisted(entries[2])) << "without a type nothing is looked for";

    // Existence is asked again with each query. The added path makes gone.txt count, and as it has
    // no handle the answer turns false without any new load.
    existing.push_back("Assets/Resources/notes/gone.txt");
    EXPECT_FALSE(bank->isFullLoaded()) << "it has appeared and is not loaded";
    // With m_unloadWhenDisabled set, deactivating the object drops the handles again.
    shelf->SetActive(false);
    EXPECT_FALSE(entries[0].handleRef);
    EXPECT_TRUE(bank->isAllLoaded() == false && !bank->isLoading());
}

// Language is part of what makes two references the same. English and French share path and type
// but count apart, while the second French one is a repeat, so three additions leave two entries.
TEST_F(AssetBanks, AReferenceInAnotherLanguageIsAnEntryOfItsOwn)
{
    const Ref<GOU_GenericAssetBank> bank = SceneObject::Create("shelf")->AddComponent<GOU_GenericAssetBank>();
    const GOU_GenericAssetBank::GenericAssetRef english = Entry("Assets/Resources/notes/en.txt");
    GOU_GenericAssetBank::GenericAssetRef french = english;
    french.m_pathReference.language = Language::fr;
    for (const auto& entry : {english, french, french}) {
        bank->AddGenericAssetRef(entry);
    }
    EXPECT_EQ(bank->genericAssetCount(), 2);
}

TEST_F(AssetBanks, AnAssetsLoaderHoldsTheProjectsAssetItLoadedUntilItGoes)
{
    // The project's assets come from bundles alone; these stand in for the library.
    existing.emplace_back(kArt);
    // A new record is made on each call, so the synchronous and the asynchronous loader get one
    // each and both must be given back before the live count reaches 0.
    const auto record = [] { return AssetObject::New(Create<TextAsset>(ByteView()), {}); };
    std::vector<AssetCallback> waiting;
    ABMApi::slots().Func_Load = [&](std::string_view path, const Type*, AssetLoadFlag) {
        return path == kArt ? record() : nullptr;
    };
    ABMApi::slots().Func_LoadAsync = [&](std::string_view, const AssetCallback& callback, const Type*, AssetLoadFlag,
                                         std::optional<EnginePriority>) {
        waiting.push_back(callback);
        // The size is taken after the push, so the first request gets id 1, which the check of
        // asyncID() relies on.
        return ID64(std::ssize(waiting));
    };
    const Ref<GOU_AssetsLoader> now = Loader(false);
    const Ref<GOU_AssetsLoader> later = Loader(true);
    // This loader and the unnamed one would be served by the slot as well, so it is the loader's
    // own check of path type and name that holds them back.
    const Ref<GOU_AssetsLoader> outside = Loader(false, AssetPathType::Resources);
    const Ref<GOU_AssetsLoader> unnamed = Loader(false);
    unnamed->m_assetReference.path.clear();
    RunFrames(1);
    EXPECT_TRUE(now->loaded());
    EXPECT_EQ(later->asyncID(), ID64(1));
    EXPECT_FALSE(outside->loaded() || unnamed->loaded()) << "only the project's named assets are loaded";
    ASSERT_EQ(waiting.size(), 1U);
    // Delivers the record by hand. The slot merely stores the callback, so the load stays open
    // until this call.
    waiting[0](record());
    EXPECT_TRUE(later->loaded());

    for (const Ref<GOU_AssetsLoader>& each : {now, later, outside, unnamed}) {
        Destroy(each->sceneObject());
    }
    RunFrames(1);
    EXPECT_EQ(AssetObject::liveCount(), 0) << "every record is given back when its loader goes";
}

TEST_F(AssetBanks, ARecordTwoLoadersShareIsTheFirstsToGiveBackAndALoaderThatGoesEarlyCancelsItsLoad)
{
    existing.emplace_back(kArt);
    // `shared` is still in scope when the count reaches 0 at the end, so holding this handle does
    // not keep the record alive. What ends it is the first loader giving it back.
    const HandleRef<AssetObject> shared = AssetObject::New(Create<TextAsset>(ByteView()), {});
    ABMApi::slots().Func_Load = [&](std::string_view, const Type*, AssetLoadFlag) { return shared; };
    // Hands out id 7 and never calls back, so this loader is still waiting when it is destroyed.
    ABMApi::slots().Func_LoadAsync = [](std::string_view, const AssetCallback&, const Type*, AssetLoadFlag,
                                        std::optional<EnginePriority>) { return ID64(7); };
    std::vector<ID64> cancelled;
    AssetLoader::hooks().CancelAsyncLoadingHookFunc = [&](ID64& id) {
        // Calls with a zero id are left out, so the expected list holds just the 7 of the load
        // that was really pending.
        if (id != ID64::Zero) {
            cancelled.push_back(id);
        }
        return true;
    };
    const Ref<GOU_AssetsLoader> first = Loader(false);
    const Ref<GOU_AssetsLoader> second = Loader(false);
    const Ref<GOU_AssetsLoader> waiting = Loader(true);
    RunFrames(1);
    ASSERT_TRUE(first->loaded() && second->loaded());

    Destroy(second->sceneObject());
    Destroy(waiting->sceneObject());
    RunFrames(1);
    EXPECT_EQ(AssetObject::liveCount(), 1) << "the second loader does not own what it shares";
    EXPECT_EQ(cancelled, std::vector{ID64(7)});
    Destroy(first->sceneObject());
    RunFrames(1);
    EXPECT_EQ(AssetObject::liveCount(), 0);
    // The hook refers to the local `cancelled`, so it is taken out before that vector goes away.
    AssetLoader::hooks().CancelAsyncLoadingHookFunc = nullptr;
}

TEST_F(AssetBanks, TheStaticLoadPreloadsOnlyTemplatesAndEffectsAsynchronously)
{
    const Ref<SpawnPool> pool = SceneObjectPool::sharedInstance()->GetPool(PoolName::Default);
    AssetReferencePath crate = AssetReferencePath::CreateFromFullPath("Assets/Resources/Prefab/crate.prefab");
    // The preload depends on this type, which CreateFromFullPath derived from the path of the
    // template.
    ASSERT_EQ(crate.loaderType, LoaderType::Prefab);
    GOU_AssetsLoader::Load(crate, false);
    RunFrames(5);
    EXPECT_FALSE(AssetLoader::IsInPool(crate.path, pool)) << "a synchronous request loads nothing";
    GOU_AssetsLoader::Load(crate, true);
    RunFrames(5);
    EXPECT_TRUE(AssetLoader::IsInPool(crate.path, pool));
}

TEST_F(AssetBanks, TheEditorOnlyMarkerHidesItsObjectOnlyWhenPlayingInTheEditor)
{
    struct Case {
        bool editor, playing, hidden;
    };
    // Hiding needs both flags: playing outside the editor leaves the object active, and so does
    // the editor when it is not playing. The tag is expected in all three cases and before a frame
    // has run, the hiding after one.
    for (const Case& c : {Case{false, true, false}, Case{true, true, true}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.editor << " " << c.playing);
        options.application.profile.isEditor = c.editor;
        options.application.profile.isPlaying = c.playing;
        // The profile is changed before the restart so that the new run begins with it, and the
        // object is made afterwards so that it belongs to that run.
        Restart();
        const Ref<SceneObject> gizmo = SceneObject::Create("gizmo");
        gizmo->AddComponent<GOA_HideWhenEditorPlaying>();
        EXPECT_EQ(gizmo->tag(), "EditorOnly");
        RunFrames(1);
        EXPECT_EQ(gizmo->activeSelf(), !c.hidden);
    }
}

} // namespace
