/*
 * Boots the launcher over packages built in memory and checks what the runtime bundle checker
 * loads, reports and leaves behind. Tests of whole runs fill the fixture's file table, then call
 * Check, which installs the package, sets the request key and runs the hook in a routine until it
 * ends. Their outcome is read from the log, the camera and the bundles still loaded. One test
 * polls the routine itself to watch the bundle count, and the last three call the checker's static
 * functions directly.
 */
#include "engine/assets/Bundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Files.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/locale/LocalPrefs.h"
#include "launcher/LauncherTest.h"
#include "launcher/debug/RuntimeAssetBundleChecker.h"

namespace Launcher {
namespace {

using Checker = RuntimeAssetBundleChecker;

/// Runs the boot's hook, as the boot entry does.
class CheckHost final : public Behaviour {
    ENGINE_TYPE(CheckHost, Behaviour);

public:
    bool done = false;

    // The flag is set only after the awaited hook has returned, so a poll that sees it true knows
    // the whole check is over. The hook gets this component's own object, which is where Check
    // looks for the added checker.
    Routine Run(Ref<Camera> camera)
    {
        co_await Checker::ProcessDebugPhase(sceneObject(), camera);
        done = true;
    }
};

ENGINE_REGISTER(CheckHost) {}

std::string Bytes(const Testing::TestBundle& bundle)
{
    return std::string(AsText(bundle.bytes()));
}

// The asset path comes from the id: Plain("a") holds Assets/a.txt with the text "a", and the log
// checks look for that path.
Testing::TestBundle Plain(const std::string& id)
{
    Testing::TestBundle bundle(id);
    bundle.Text("Assets/" + id + ".txt", id);
    return bundle;
}

class AssetBundleCheckerTest : public Testing::LauncherTest {
protected:
    /// Boots with the package as it is, runs the hook to its end and returns whether it added a checker.
    bool Check(bool requested = true)
    {
        // Files and options have to be set before Check is called, since the package is installed
        // here, ahead of the request.
        Install();
        LocalPrefs::SetInt(Checker::kRequestKey, requested ? 1 : 0);
        const Ref<SceneObject> owner = SceneObject::Create("Boot");
        camera = owner->AddComponent<Camera>();
        const Ref<CheckHost> host = owner->AddComponent<CheckHost>();
        host->StartRoutine(host->Run(camera));
        // Latched on each poll, because the checker is gone again by the time the hook ends and a
        // single look afterwards would miss it.
        bool added = false;
        EXPECT_TRUE(RunUntil([&] {
            added = added || owner->GetComponent<Checker>();
            return host->done;
        }));
        EXPECT_FALSE(owner->GetComponent<Checker>());
        return added;
    }

    // Replaced by each Check, so a test can read afterwards how the run left it.
    Ref<Camera> camera;
};

TEST_F(AssetBundleCheckerTest, DoesNothingUnlessAskedAndAnswersEachRequestOnce)
{
    files["AssetBundles/AssetBundleManifest.json"] = R"({"assets": {"Assets/a.txt": "a"}, "bundles": {"a": {}}})";
    files["AssetBundles/a.ab"] = Bytes(Plain("a"));
    EXPECT_FALSE(Check(false));
    EXPECT_EQ(log.Count("AssetBundleManifest"), 0);

    EXPECT_TRUE(Check());
    // The default of 1 makes a missing key fail too: the run has to leave a stored 0 behind.
    EXPECT_EQ(LocalPrefs::GetInt(Checker::kRequestKey, 1), 0);
    EXPECT_EQ(log.Count("Load AssetBundleManifest"), 1);
    EXPECT_EQ(log.Count("AssetBundle.LoadAsset: 'Assets/a.txt'"), 1);
    EXPECT_EQ(log.Count("RuntimeAssetBundleChecker done."), 1);
}

TEST_F(AssetBundleCheckerTest, ChecksEveryBundleAndSkipsThoseThatCannotBeLoaded)
{
    // The bounds are centre and size: centre (0, 2, 0) and half size (3, 4, 0) give the radius 5.
    // Twice that back from the centre, away from the origin, is y = 2 - 10 = -8, with the clip
    // planes at 10 - 5 and 10 + 5.
    Testing::TestNode tree{"Tree", {{"MeshRenderer", R"({"localBounds": [[0, 2, 0], [6, 8, 0]]})"}}};
    files["AssetBundles/AssetBundleManifest.json"] = R"({
        "assets": {"Assets/a.txt": "a", "Assets/tree.prefab": "a", "Assets/b.txt": "b", "Assets/c.txt": "c",
                   "Assets/w.txt": "w", "Assets/map.scene": "map"},
        "bundles": {"a": {"deps": ["b"]}, "b": {}, "c": {"deps": ["gone", "b"]}, "gone": {}, "w": {},
                    "map": {"etype": 14}}})";
    files["AssetBundles/a.ab"] = Bytes(Plain("a").Template("Assets/tree.prefab", tree));
    files["AssetBundles/b.ab"] = Bytes(Plain("b"));
    files["AssetBundles/c.ab"] = Bytes(Plain("c"));
    // The scene's bundle does exist, so its absence from the log means it was skipped, not that
    // its file was not found.
    files["AssetBundles/map.ab"] = Bytes(Plain("map"));
    // The writable copy of the package wins over the package itself.
    Files::Write(ProjectPath::persistentDataPath_StreamingAssets() + "/AssetBundles/w.ab", Plain("w").bytes());
    // Loading this text as a bundle could not yield Assets/w.txt, so finding that asset in the log
    // proves which copy was read.
    files["AssetBundles/w.ab"] = "not a bundle";

    ASSERT_TRUE(Check());
    EXPECT_EQ(log.Count("AssetBundle.LoadAsset: 'Assets/a.txt'"), 1);
    EXPECT_EQ(log.Count("Instantiate prefab: 'Assets/tree.prefab'"), 1);
    EXPECT_EQ(log.Count("AssetBundle.LoadAsset: 'Assets/b.txt'"), 1);
    EXPECT_EQ(log.Count("AssetBundle.LoadAsset: 'Assets/w.txt'"), 1);
    EXPECT_EQ(log.Take("AssetBundle not found at path: '"), 2) << "as the dependency of c and as an input of its own";
    // The file of c is present and its other dependency b loads; the one missing dependency is
    // enough to keep its asset from being loaded.
    EXPECT_EQ(log.Count("AssetBundle.LoadAsset: 'Assets/c.txt'"), 0);
    EXPECT_EQ(log.Count("map.ab"), 0) << "scenes are not loaded";
    EXPECT_EQ(log.Count("AssetBundle.LoadFromFile: '"), 4);
    EXPECT_EQ(log.Count("[00]% AssetBundle.LoadAsset"), 2);

    // The template was shown before a perspective camera that holds its bounding sphere (radius 5) exactly: the camera
    // turned from the origin towards the centre and stepped back to twice the radius for its view of 60 degrees.
    EXPECT_FALSE(camera->orthographic());
    EXPECT_NEAR(Length(camera->transform()->position() - Vector3(0, -8, 0)), 0, 1e-4);
    EXPECT_NEAR(camera->nearClip(), 5, 1e-4);
    EXPECT_NEAR(camera->farClip(), 15, 1e-4);
    EXPECT_TRUE(Bundle::All().empty());
}

TEST_F(AssetBundleCheckerTest, OnAndroidCopiesWhatItReadsOutOfThePackage)
{
    // Has to precede Check, which boots with these options. The manifest is then read from a copy
    // that goes under StreamingAssets, the bundle from one in a separate cache folder that is
    // emptied when the run ends.
    options.application.profile.platform = Platform::Android;
    files["AssetBundles/AssetBundleManifest.json"] = R"({"assets": {"Assets/a.txt": "a"}, "bundles": {"a": {}}})";
    files["AssetBundles/a.ab"] = Bytes(Plain("a"));
    ASSERT_TRUE(Check());
    EXPECT_EQ(log.Count("Load AssetBundleManifest: " + ProjectPath::persistentDataPath() +
                        "/StreamingAssets/AssetBundles/AssetBundleManifest.json"),
              1);
    EXPECT_EQ(log.Count("AssetBundle.LoadFromFile: '" + ProjectPath::persistentDataPath() + "/__ab_tmp_cache__/a.ab'"),
              1);
    EXPECT_EQ(log.Count("AssetBundle.LoadAsset: 'Assets/a.txt'"), 1);
    EXPECT_FALSE(Files::Exists(ProjectPath::persistentDataPath() + "/__ab_tmp_cache__/a.ab")) << "cleared at the end";
}

TEST_F(AssetBundleCheckerTest, ABundleNamedWithItsFileHashIsFoundByIt)
{
    const std::string hash = "0123456789abcdef0123456789abcdef";
    files["AssetBundles/AssetBundleManifest.json"] = R"({"assets": {"Assets/h.txt": "h"},
        "bundles": {"h": {"flags": 262144, "fileHash": ")" +
                                                     hash + R"("}}})";
    // There is no plain h.ab, so the asset can be loaded only if the name is put together from the
    // id, an underscore and the manifest's fileHash.
    files["AssetBundles/h_" + hash + ".ab"] = Bytes(Plain("h"));
    ASSERT_TRUE(Check());
    EXPECT_EQ(log.Count("AssetBundle.LoadAsset: 'Assets/h.txt'"), 1);
}

TEST_F(AssetBundleCheckerTest, TheDebugManifestGoesAssetByAsset)
{
    files["AssetBundles/AssetBundleManifest_Debug.json"] = R"({
        "assets": {"Assets/a.txt": "a"}, "bundles": {"a": {"path": "Assets/a"}}})";
    // With both manifests present only the debug one may be read. This one names a bundle x, which
    // would show up in the log if it were used as well.
    files["AssetBundles/AssetBundleManifest.json"] = R"({"assets": {}, "bundles": {"x": {}}})";
    // The extra asset is in the bundle but not in the manifest, so it shows that the debug run
    // follows the manifest's list and not the bundle's contents.
    files["AssetBundles/a.ab"] = Bytes(Plain("a").Text("Assets/unlisted.txt", "?"));
    ASSERT_TRUE(Check());
    EXPECT_EQ(log.Count("Load AssetBundleManifest"), 1);
    EXPECT_EQ(log.Count("AssetBundle.LoadAsset: 'Assets/a.txt'"), 1);
    EXPECT_EQ(log.Count("Assets/unlisted.txt"), 0);
    EXPECT_EQ(log.Count("'x'"), 0);
}

TEST_F(AssetBundleCheckerTest, KeepsNoMoreThanTwoHundredBundlesLoaded)
{
    std::string bundles;
    for (int i = 0; i < 203; ++i) {
        const std::string id = "b" + std::to_string(i);
        // The comma goes before each entry but the first, giving "b0": {}, "b1": {} and so on, as
        // JSON allows no trailing comma.
        bundles += (i ? ", \"" : "\"") + id + "\": {}";
        files["AssetBundles/" + id + ".ab"] = Bytes(Plain(id));
    }
    files["AssetBundles/AssetBundleManifest.json"] = R"({"assets": {}, "bundles": {)" + bundles + "}}";
    Install();
    LocalPrefs::SetInt(Checker::kRequestKey, 1);
    const Ref<CheckHost> host = SceneObject::Create("Boot")->AddComponent<CheckHost>();
    // Started by hand instead of through Check, because the bundle count has to be sampled while
    // the routine runs. The bundles hold only text, so there is no template to show and no camera
    // is needed.
    host->StartRoutine(host->Run(nullptr));
    // The highest count seen at a poll; a peak that comes and goes between two polls is not
    // recorded.
    size_t most = 0;
    ASSERT_TRUE(RunUntil([&] {
        most = std::max(most, Bundle::All().size());
        return host->done;
    }));
    // The 201st is unloaded with all the others before its frame ends.
    EXPECT_EQ(most, Checker::MaxAssetBundle);
    EXPECT_EQ(log.Count("AssetBundle.LoadFromFile: '"), 203);
}

TEST_F(AssetBundleCheckerTest, ReportsBrokenAssetsAndShowsOnlyTemplates)
{
    EXPECT_FALSE(Checker::CheckAsset("Assets/none.mat", AssetType::Material, nullptr));
    // A material created without a shader, as opposed to the missing asset above, is reported by
    // its path.
    EXPECT_FALSE(Checker::CheckAsset("Assets/m.mat", AssetType::Material, Create<Material>()));
    EXPECT_EQ(log.Take("Material's shader is missing: 'Assets/m.mat'."), 1);
    // A shader that stands for one that failed is missing too.
    for (const std::string_view name : {"Hidden/InternalErrorShader", "Hidden/Built-in/InternalErrorShader"}) {
        const Ref<Material> material = Create<Material>(
            Shader::FromText(fmt::format("@name {}\n@fragment\nvoid main() {{ outColor = vec4(1); }}", name)));
        EXPECT_FALSE(Checker::CheckAsset("Assets/e.mat", AssetType::Material, material));
        EXPECT_EQ(log.Take("Material's shader is missing: 'Assets/e.mat'."), 1) << name;
    }
    // What is neither a scene object nor data is unloaded once checked.
    const Ref<TextAsset> text = Plain("t").Open()->Load<TextAsset>("Assets/t.txt");
    // Makes sure the reference was alive before the check, so that its turning false afterwards
    // can only come from the unloading.
    ASSERT_TRUE(text);
    Checker::CheckAsset("Assets/t.txt", AssetType::Text, text);
    EXPECT_FALSE(text);

    const Ref<SceneObject> prefab =
        Testing::TestBundle("p").Template("Assets/p.prefab", {"P"}).Open()->Load<SceneObject>("Assets/p.prefab");
    const Ref<SceneObject> instance = Checker::CheckAsset("Assets/p.prefab", AssetType::Prefab, prefab);
    ASSERT_TRUE(instance);
    EXPECT_NE(instance, prefab);
    // The same prefab passed as text yields no instance: the given asset type decides, not the
    // object's own class.
    EXPECT_FALSE(Checker::CheckAsset("Assets/p.prefab", AssetType::Text, prefab));
}

// Renderers without content sit at their objects' places: at the origin and at (6, 8), a sphere of radius 5 round
// (3, 4). At the default field of view of 60 degrees, a camera 10 away sees it whole between 5 and 15.
TEST_F(AssetBundleCheckerTest, TheCameraTakesInTheSphereRoundEveryRendererOfTheObject)
{
    const Ref<SceneObject> shown = SceneObject::Create("Shown");
    shown->AddComponent<MeshRenderer>();
    const Ref<SceneObject> part = SceneObject::Create("Part", shown->transform());
    part->transform()->SetPosition({6, 8, 0});
    part->AddComponent<MeshRenderer>();
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // The camera starts 20 from the sphere's centre, where the planes would be 15 and 25. Getting
    // 5 and 15 shows that it was moved to the fitting distance, radius / sin(30°) = 10.
    camera->transform()->SetPosition({3, 4, -20});
    Checker::FitAllRenderersBoundingSphereInView(shown, camera);
    EXPECT_FALSE(camera->orthographic());
    EXPECT_NEAR(camera->nearClip(), 5, 1e-4);
    EXPECT_NEAR(camera->farClip(), 15, 1e-4);
}

TEST_F(AssetBundleCheckerTest, WritesWholeFilesOrReportsFailure)
{
    const std::string file = ProjectPath::persistentDataPath() + "/copy.ab";
    // An older file at the target must be replaced, and no .tmp file may stay beside it.
    Files::WriteText(file, "old");
    const uint8_t bytes[] = {'n', 'e', 'w'};
    EXPECT_TRUE(Checker::_write_bytes_to_file(file, bytes));
    EXPECT_EQ(Files::ReadText(file), "new");
    EXPECT_FALSE(Files::Exists(file + ".tmp"));

    const std::string folder = ProjectPath::persistentDataPath() + "/busy";
    // The file inside makes the target a folder that is not empty, which a file cannot replace.
    // The call then has to return false and log the path once.
    Files::WriteText(folder + "/inside", "x");
    EXPECT_FALSE(Checker::_write_bytes_to_file(folder, bytes));
    EXPECT_EQ(log.Take("busy"), 1);
}

} // namespace
} // namespace Launcher
