/*
 * Checks how files and folders are made, listed and removed, where project and persistent data are
 * rooted on each platform, and how assets are loaded. A load looks for a transferred copy first,
 * then in the package, then asks a hook, and falls back to resources only inside a scope. Paths
 * and caches are settled once per run, so tests change the options first and call Restart for them
 * to take effect. Most work inside the fixture's folder and read the log for what a return value
 * cannot tell.
 */
#include "engine/core/Application.h"
#include "engine/platform/Files.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/PersistentPath.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/base/runtime/text/Format.h"
#include "support/engine/TestBundle.h"
#include "support/kit/KitTest.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

namespace OrvenKit {
namespace {

namespace fs = std::filesystem;
namespace Loader = StreamingAssetsLoader;
using testing::ElementsAre;
using Where = Loader::AssetLocation::Type;

class KitFiles : public Testing::KitTest {
protected:
    // Pairs the text with the place it came from, since the same name may exist in several places
    // and the text alone would not prove which one won.
    static std::pair<std::string, Where> Load(std::string_view path, bool builtin = false)
    {
        Loader::AssetLocation location;
        std::string text = Loader::LoadText(path, builtin, location, true, true);
        return {text, location.type};
    }

    static std::pair<std::string, Where> From(Where where, std::string text) { return {text, where}; }
};

TEST_F(KitFiles, CreatesTheFoldersOfAPathButNotItsFile)
{
    // A backslash separates folders too, and a dot does not make a middle part a file. Only the
    // last part is left out, unless a slash follows it, as in the next line.
    EXPECT_TRUE(FileUtils::CreateDirectory(folder / "a.b\\c/file.txt"));
    EXPECT_TRUE(FileUtils::CreateDirectory(folder / "v1.0/"));
    // With the flag set, the last part is taken for a file even though it has no extension.
    EXPECT_TRUE(FileUtils::CreateDirectory(folder / "d/name", true));
    EXPECT_TRUE(fs::is_empty(folder / "a.b/c") && fs::is_directory(folder / "v1.0") && fs::is_empty(folder / "d"));

    // A folder cannot be made below a plain file, so this fails and is logged instead of thrown.
    EXPECT_FALSE(FileUtils::CreateDirectory(folder.Write("plain", "") + "/below"));
    EXPECT_EQ(log.Take("filesystem"), 1);
    for (const char* nothing : {"", "/", "\\/"}) {
        EXPECT_FALSE(FileUtils::CreateDirectory(nothing)) << "a path of separators names no folder: " << nothing;
    }
}

TEST_F(KitFiles, WalksAndRemovesTreesWithoutHiddenFoldersOrLinkTargets)
{
    for (const char* name : {"t/1", "t/a/2", "t/b/3", "t/b/.4", "t/.hidden/5", "outside/6"}) {
        folder.Write(name, "");
    }
    const std::string tree = folder / "t";
    // A folder's own files come before those of its subfolders, and here "b" is walked before "a".
    // The folder .hidden is skipped with all it holds, but the hidden file .4 is listed.
    EXPECT_THAT(FileUtils::GetFileList(tree, {}, true),
                ElementsAre(tree + "/1", tree + "/b/.4", tree + "/b/3", tree + "/a/2"));
    EXPECT_THAT(FileUtils::GetFileList(tree, {}, false), ElementsAre(tree + "/1"));
    EXPECT_THAT(FileUtils::GetDirectoryList(
                    tree, [](auto& path) { return !path.ends_with("a"); }, true),
                ElementsAre(tree + "/b"));
    EXPECT_THAT(FileUtils::GetFileList("", {}, true), ElementsAre());

    fs::create_directory_symlink(folder / "outside", tree + "/link");
    // The hidden folder is left alone, so the tree cannot go completely and the result is false.
    // The link's target must survive as well.
    EXPECT_FALSE(FileUtils::RemoveTree(tree, true));
    EXPECT_TRUE(fs::exists(tree + "/.hidden/5") && fs::exists(folder / "outside/6") && !fs::exists(tree + "/a"));
    EXPECT_TRUE(FileUtils::RemoveTree(folder / "outside", true));
    EXPECT_FALSE(fs::exists(folder / "outside"));
}

TEST_F(KitFiles, MovesEveryRootToTheTransferredCopyAndBack)
{
    const std::string packaged = "jar:file://" + folder / "package.zip!/assets";
    EXPECT_EQ(ProjectPath::ROOT(), packaged + "/FileRoot");

    // This version file marks the assets as transferred, and the roots move from the package to
    // the data folder.
    const std::string tag = folder.Write("data/StreamingAssets/AssetsVersion.json", "{}");
    ProjectPath::SetDbLocale("Asia");
    EXPECT_EQ(ProjectPath::LUA_DATABASE_ROOT(), folder / "data/StreamingAssets/Database/Asia");

    // A transfer once seen is remembered, so removing the file changes nothing until the version
    // is reset and looked up again.
    fs::remove(tag);
    EXPECT_TRUE(ProjectPath::hasAssetsTransferred());
    ProjectPath::ResetAssetsTransferredVersion();
    EXPECT_TRUE(log.Contains("ResetAssetsTransferredVersion: 1 -> -1"));
    EXPECT_EQ(ProjectPath::soundListFilePath(), packaged + "/Sound/Sound.xml");
    // A downloader app reads its configuration from the data folder even though no version file is
    // there.
    ProjectPath::SetIsDownloaderApp(true);
    EXPECT_EQ(ProjectPath::globalConfigPath(), folder / "data/StreamingAssets/Config");

    Restart();
    // After the restart no locale is set, so the initializer is asked for one when the path is
    // first needed.
    ProjectPath::SetDbLocaleTagLazyInitializer([] { return "Lazy"; });
    EXPECT_EQ(ProjectPath::LUA_DATABASE_ROOT(), packaged + "/Database/Lazy");
}

TEST_F(KitFiles, EachRootRelativeToTheAssetRootIsTheTailOfItsFullPath)
{
    ProjectPath::SetDbLocale("Asia");
    const std::pair<std::string, std::string> roots[] = {
        {ProjectPath::ROOT(), ProjectPath::LOCAL_ROOT()},
        {ProjectPath::LUAFILE_LUA_ROOT(), ProjectPath::LUAFILE_LUA_LOCAL_ROOT()},
        {ProjectPath::LUA_DATABASE_ROOT(), ProjectPath::LUA_DATABASE_LOCAL_ROOT()},
    };
    for (const auto& [full, relative] : roots) {
        // The relative form carries no leading slash, so exactly one has to be added between the
        // two.
        EXPECT_EQ(full, ProjectPath::GetAssetRoot() + "/" + relative);
    }
}

TEST_F(KitFiles, AnAndroidDeviceChoosesItsDataFolderOnceAndTheEditorTakesTheUsualOne)
{
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "editor" : "device");
        options.application.profile.platform = Platform::Android;
        options.application.profile.isEditor = editor;
        Restart();
        EXPECT_EQ(PersistentPath::persistentDataPath(), Application::info().dataDir);
        // Only a device has to choose and logs its choice; the editor takes the usual folder in
        // silence.
        EXPECT_EQ(log.Take("SelectPersistentDataPath = ") > 0, !editor);
        EXPECT_EQ(PersistentPath::persistentDataPath(), Application::info().dataDir);
        EXPECT_EQ(log.Take("SelectPersistentDataPath = "), 0) << "chosen once";
    }
}

TEST_F(KitFiles, AnAndroidDeviceTakesTheFirstOfItsStorageFoldersThatIsThere)
{
    const std::string device = folder / "device";
    options.application.profile.platform = Platform::Linux;
    Restart();
    EXPECT_EQ(PersistentPath::PersistentDataPathInternal(), Application::info().dataDir) << "elsewhere, the usual one";
    EXPECT_EQ(PersistentPath::PersistentDataPathExternal(), Application::info().dataDir);

    options.application.profile.platform = Platform::Android;
    Restart();
    // Puts the device's absolute folders below the test's own, so the cases can create them.
    PersistentPath::SetDeviceRoot(device);
    PersistentPath::SetPackageName("com.example");
    struct Case {
        const char* madeNow;
        const char* internal;
        const char* external;
    };
    // Each case makes one more of the device's folders, from the least wanted up.
    for (const Case& c :
         {Case{"", "", ""}, Case{"mnt/sdcard/Android/data", "", "mnt/sdcard/Android/data"},
          Case{"storage/sdcard1/Android/data", "", "storage/sdcard1/Android/data"},
          Case{"storage/sdcard0/Android/data", "", "storage/sdcard0/Android/data"},
          Case{"data/data", "data/data", "storage/sdcard0/Android/data"},
          Case{"storage/emulated/0/Android/data", "storage/emulated/0/Android/data", "storage/sdcard0/Android/data"}}) {
        SCOPED_TRACE(c.madeNow);
        fs::create_directories(device + "/" + c.madeNow + "/com.example");
        const auto chosen = [&](std::string_view parent) {
            return parent.empty() ? std::string() : device + "/" + std::string(parent) + "/com.example/files";
        };
        EXPECT_EQ(PersistentPath::PersistentDataPathInternal(), chosen(c.internal));
        EXPECT_EQ(PersistentPath::PersistentDataPathExternal(), chosen(c.external));
    }
}

TEST_F(KitFiles, ProbesFoldersAndNamesSiblingProjects)
{
    // The leading slash is cut off because the parts are joined below the root. Only the last part
    // may be created, so the missing "no" further down yields an empty path.
    EXPECT_EQ(PersistentPath::AssemblyPersistentDataPath({folder.path().substr(1), "files"}), folder / "files");
    // The write probe must not leave its file behind.
    EXPECT_TRUE(fs::is_empty(folder / "files"));
    EXPECT_EQ(PersistentPath::AssemblyPersistentDataPath({folder.path().substr(1), "no", "files"}), "");
    EXPECT_FALSE(PersistentPath::IsDirectoryWritable(folder / "no"));
    // A folder that is there but takes no file, whoever asks, is no candidate: the process's own under /proc.
    EXPECT_EQ(PersistentPath::AssemblyPersistentDataPath({"proc", "self"}), "");
    EXPECT_EQ(log.Take(StringUtils::Format(PersistentPath::kNotWritableLine, "/proc/self")), 1);

    EXPECT_EQ(ProjectPath::RemoveProjectNameTag("p_remote_build"), "p");
    // The build tag is taken off before the remote one, so with the two the other way round only
    // the last is removed.
    EXPECT_EQ(ProjectPath::RemoveProjectNameTag("p_build_remote"), "p_build");
    EXPECT_TRUE(ProjectPath::IsMainProject() && ProjectPath::GetMainProjectPath().empty());
    options.application.profile.isEditor = true;
    Restart();
    EXPECT_EQ(ProjectPath::GetBuildProjectPath(), fs::current_path().string() + "_build");
}

TEST_F(KitFiles, PrefersTheCopyToThePackageAndThePackageToTheHooks)
{
    // The package holds a byte order mark, which must not reach the text, a folder entry, and an
    // empty file.
    RestartWithPackage({{"Global.cfg", "\xEF\xBB\xBFpackaged"}, {"Sub/", ""}, {"Sub/Deep.txt", "dé"}, {"empty", ""}});
    Loader::SetFindPackageFileHook([](std::string_view path) {
        return path == "missing" ? Loader::PackageFile()
                                 : Loader::PackageFile{100, std::make_shared<std::istringstream>("short")};
    });
    EXPECT_EQ(Load("Global.cfg"), From(Where::BuiltinPackage, "packaged"));
    // Names in the package are found whatever their case.
    EXPECT_EQ(Load("sub/deep.TXT"), From(Where::BuiltinPackage, "dé"));
    EXPECT_EQ(Load("sub/"), From(Where::ExternalPackage, "short")) << "the package's folders are no files";
    // Read without UTF-8, each of the two bytes of the accented letter becomes a question mark.
    EXPECT_EQ(Loader::LoadText("Sub/Deep.txt", false), "d??");
    EXPECT_EQ(Load("other"), From(Where::ExternalPackage, "short"));
    // An empty file gives empty bytes, which differs from the missing result of a file that is
    // nowhere.
    EXPECT_EQ(Loader::LoadBytes("empty"), Bytes());
    EXPECT_EQ(Loader::LoadBytes("missing"), std::nullopt);

    folder.Write("data/StreamingAssets/Global.cfg", "copied");
    EXPECT_EQ(Load("Global.cfg"), From(Where::PersistentFile, "copied"));
    EXPECT_EQ(Load("Global.cfg", true), From(Where::BuiltinPackage, "packaged"));
    // A run that plays has no edit-mode hooks to set up, and says so once, however many files it reads.
    constexpr std::string_view kNoEditModeHooks = "StreamingAssetsLoader.LazyInit is skipped for playing mode.";
    EXPECT_EQ(log.Take(kNoEditModeHooks), 1);

    Restart();
    Loader::SetEnableFullCache(false);
    // The file lies in a subfolder, which only the full cache covers. The restart also dropped the
    // hook, which would have answered otherwise.
    EXPECT_EQ(Loader::LoadBytes("Sub/Deep.txt"), std::nullopt);
    EXPECT_EQ(Load("Global.cfg", true), From(Where::BuiltinPackage, "packaged"))
        << "a file at the top is read without the full cache";
    Loader::SetEnableFullCache(true);
    EXPECT_NE(Loader::LoadBytes("Sub/Deep.txt"), std::nullopt);
    EXPECT_EQ(log.Take(kNoEditModeHooks), 1) << "a new run says so again";
}

TEST_F(KitFiles, NeverLoadsFromOutsideTheAssetRoot)
{
    // Makes the asset folder exist, so that "../secret" really leads to the file written next and
    // is turned down for lying outside.
    folder.Write("data/StreamingAssets/inside", "");
    EXPECT_EQ(Loader::LoadBytes(folder.Write("data/secret", "x")), std::nullopt);
    EXPECT_EQ(Loader::LoadBytes("../secret"), std::nullopt);
    EXPECT_EQ(log.Take("StreamingAssetsLoader load failed"), 2);
}

TEST_F(KitFiles, FallsBackToResourcesOnlyInsideTheScopeOnTheMainThread)
{
    options.application.profile.platform = Platform::Linux;
    RestartWithPackage({{"Loose.txt", "loose"}});
    Testing::TestBundle().Text("Assets/Resources/Default/__builtin__/Env.txt", "built in").UseAsBuiltIn();
    // On this platform the package is a folder of loose files, so the place is a file and not a
    // package.
    EXPECT_EQ(Load("Loose.txt"), From(Where::BuiltinFile, "loose"));
    EXPECT_EQ(Load("Env.cfg"), From(Where::Unknown, ""));
    EXPECT_EQ(log.Take("StreamingAssetsLoader load failed: Env.cfg, builtin = True"), 1);

    // Named, so that it lasts to the end of the test; a temporary would end the scope at once.
    const Loader::FallbackToBuiltinResources fallback;
    EXPECT_EQ(Load("Env.cfg"), From(Where::BuiltinResources, "built in"));
    std::thread([] {
        // The worker opens a scope of its own, so what stops the load is the thread and not a
        // missing scope.
        const Loader::FallbackToBuiltinResources onWorker;
        EXPECT_EQ(Loader::LoadBytes("Env.cfg", false), std::nullopt);
    }).join();
    EXPECT_EQ(log.Take("in background thread"), 1);
}

TEST_F(KitFiles, SurvivesADamagedPackageButQuitsWithoutOne)
{
    folder.Write("package.zip", "not an archive");
    // A package that cannot be read counts as holding nothing: the error is logged and the run
    // goes on.
    EXPECT_EQ(Loader::LoadBytes("a"), std::nullopt);
    EXPECT_EQ(log.Take("ZipError"), 1);

    // Having no package at all is fatal, and the first load asks the application to exit with -1.
    options.application.packagePath.clear();
    Restart();
    Loader::LoadBytes("a");
    EXPECT_EQ(log.Take("ctor fail"), 1);
    EXPECT_EQ(Application::exitCode(), -1);
}

TEST(KitStreams, AStreamThatFailsMidwayIsAnErrorAndNotAShortRead)
{
    // Gives four bytes, and then the disk fails.
    class Failing : public std::streambuf {
    protected:
        int_type underflow() override
        {
            // The first call hands out the four bytes and the second throws. An istream catches
            // that and only marks itself bad, so the reader has to turn the mark into an
            // exception.
            if (std::exchange(m_given, true)) {
                throw std::runtime_error("read error");
            }
            setg(m_bytes.data(), m_bytes.data(), m_bytes.data() + m_bytes.size());
            return traits_type::to_int_type(m_bytes[0]);
        }

    private:
        std::array<char, 4> m_bytes{'a', 'b', 'c', 'd'};
        bool m_given = false;
    };
    Failing failing;
    std::istream stream(&failing);
    EXPECT_THROW(Loader::ReadBytesFromStream(stream, 100), std::ios::failure);
    std::istringstream whole("abcd");
    // The stream ends before the 100 bytes asked for, but it ends cleanly, so the four bytes are a
    // valid result.
    const Bytes bytes = Loader::ReadBytesFromStream(whole, 100);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abcd");
}

} // namespace
} // namespace OrvenKit
