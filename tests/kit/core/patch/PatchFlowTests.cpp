/*
 * Runs the whole patch flow against a local content server and compares the disk, the requests and
 * the log with what they should be. Patch packs kShipped as the application's version 1 and
 * publishes kPatched as version 2; Start then boots the application anew and drives the flow to
 * its end. The folders of installed and cached files outlive a Start, so a test builds on what its
 * earlier runs left. Fetched empties the server's list of requests, so it has to be called between
 * two starts whose requests are to be told apart.
 */
#include "devserver/http/ContentServer.h"
#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Md5.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/native/NativeAPI.h"
#include "kit/core/native/UnzipHelper.h"
#include "kit/core/patch/InstalledFiles.h"
#include "kit/core/patch/PatchSystem.h"
#include "support/kit/KitTest.h"

#include <sys/stat.h>

#include <set>

namespace OrvenKit {
namespace {

namespace fs = std::filesystem;
using DevServer::HttpFault;
using Status = PatchSystem::Status;
using FileSet = std::map<std::string, std::string>;
using Names = std::multiset<std::string>;

// The names decide what becomes of a file that the patch no longer lists: LuaRoot/old.lua has to
// go, old.txt has to stay. Locale.cfg, same.lua and same.ab are alike in both sets, so a normal
// patch does not download them.
const FileSet kShipped{{"Locale.cfg", "{}"},
                       {"Database/same.lua", "same"},
                       {"Database/t.lua", "old table"},
                       {"LuaRoot/old.lua", "withdrawn"},
                       {"old.txt", "withdrawn, but stays"},
                       {"AssetBundles/same.ab", "same bundle"},
                       {"AssetBundles/ui.ab", "old bundle"}};
// The last name has a blank, a percent sign, a character outside ASCII and a number sign, which a
// URL cannot carry as they are, and its content is empty.
const FileSet kPatched{{"Locale.cfg", "{}"},
                       {"Database/same.lua", "same"},
                       {"Database/t.lua", "new table"},
                       {"AssetBundles/same.ab", "same bundle"},
                       {"AssetBundles/ui.ab", std::string(1000, 'u')},
                       {"PreloadBundles/unscanned.ab", "not scanned"},
                       {"New folder/100% 新#", ""}};

// Takes a folder as it is at this instant. A root that is not there gives an empty set, since
// errors end the walk instead of throwing, and a file that cannot be read is left out.
FileSet Read(const fs::path& root)
{
    FileSet files;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(root, error), end; entry != end; entry.increment(error)) {
        if (const auto bytes = entry->is_regular_file(error) ? Files::TryRead(entry->path()) : std::nullopt) {
            files[entry->path().lexically_relative(root)] = AsText(*bytes);
        }
    }
    return files;
}

AssetsVersionManifest ManifestOf(const FileSet& files, int32_t version, std::string platform)
{
    AssetsVersionManifest manifest;
    manifest.version = version;
    manifest.platform = std::move(platform);
    for (const auto& [name, content] : files) {
        manifest.UpdateAssetInfo(name, Md5::Hex(content), static_cast<int32_t>(content.size()));
    }
    return manifest;
}

void Unpack(const std::string& package, const std::string& out, std::mutex&, const PatchSystem::UIApi::SpaceCheck& fits)
{
    using namespace NativeCore::UnzipHelper;
    ASSERT_TRUE(fits(1, 1));
    // The files need ten mebibytes to spare besides their own size.
    const int64_t free = NativeAPI::GetDiskFreeSpace(out);
    ASSERT_FALSE(fits(1, free));
    // 20 << 20 is 20 MiB: ten for the reserve and ten of slack, should the free space shrink after
    // it was measured.
    ASSERT_TRUE(fits(1, free - (20 << 20)));
    // Bundles stay in the package, which is why a patched installation has no same.ab. The
    // manifest is held back and written last, so that a run killed midway leaves no manifest for
    // files that are not out yet.
    Unzip(package, out,
          {.srcDirs = {"assets"}, .excludeDirs = {"*.ab", "*/AssetsVersion.json"}, .useSubUnzipPath = true});
    UnzipFile(ZipOpen(package), "assets/AssetsVersion.json", out, true);
}

class Patch : public Testing::KitTest {
protected:
    Patch()
    {
        options.drivenFrameSeconds = 0.5;
        options.application.contentUrl = server.Url();
        Ship();
    }

    void Ship()
    {
        FileSet package = kShipped;
        package["AssetsVersion.json"] = ManifestOf(kShipped, 1, platform).ToJson();
        RestartWithPackage(package);
        Publish(kPatched, 2);
    }

    void Publish(const FileSet& files, int32_t version, std::string_view appVersion = "1.0.0")
    {
        const AssetsVersionManifest manifest = ManifestOf(files, version, platform);
        for (const auto& asset : manifest.assets()) {
            // Files lie under names with their hash, so what an older version published stays
            // beside the new: same.lua with "same" and same.lua with "SAME" are two files here.
            folder.Write("server/files/" + asset.ToString(), files.at(asset.plainPath()));
        }
        folder.Write("server/files/AssetsVersion_" + std::to_string(version) + ".json", manifest.ToJson());
        const Value entry =
            Value::Map{{"appVersion", appVersion}, {"resVersion", version}, {"downloadURLs", server.Url("files")}};
        folder.Write("server/Patches/RemoteVersioning.json",
                     Json::Write(Value::Map{{platform, Value::Map{{"Universal", Value::Map{{"zh", entry}}}}}}));
    }

    /// Starts the application anew and runs the flow. `onStep` is called at each frame and each line that is shown.
    Status Start(const std::function<void()>& onStep = [] {})
    {
        Restart();
        // As the boot does before the game patches, so that the disk's room is measured.
        NativeAPI::Setup();
        const auto ui = MakeShared<PatchSystem::UIApi>();
        ui->Android_UnpackFromAPK = Unpack;
        ui->SetText = [&](std::string_view text, bool) {
            lastText = text;
            onStep();
        };
        ui->AppendRawText = [&](std::string_view text, bool) { shownSize = text; };
        ui->SetProgress = [&](float value) { shownProgress = value; };
        const auto system = SceneObject::Create("Updater")->AddComponent<PatchSystem>();
        const RoutineHandle flow = system->StartRoutine(system->StartTask(ui));
        // The comma runs onStep before the flow is asked whether it still runs, so a step sees the
        // last frame too. If the limit is reached, the check fails and the status so far is
        // returned.
        EXPECT_TRUE(RunUntil([&] { return onStep(), !flow.isRunning(); }, 10'000));
        return system->status;
    }

    /// The content files that the server was asked for, without their hashes and extensions.
    Names Fetched()
    {
        Names names;
        // A name is kept as often as it was asked for, so that repeated attempts can be counted.
        // Folder, extension and hash come off in turn, which leaves ui of the bundle
        // AssetBundles/ui.ab.
        for (const DevServer::WebRequest& request : server.TakeRequests()) {
            if (!request.path.ends_with(".json")) {
                const std::string name = fs::path(request.path).stem();
                names.emplace(AssetsVersionManifest::DetachSuffixHash32(name));
            }
        }
        return names;
    }

    int32_t InstalledVersion() const
    {
        return AssetsVersionManifest::FromJson(Files::ReadText(installed / "AssetsVersion.json")).version;
    }

    /// After the two installed files of which the package holds the same copy of one and only the patch server the
    /// other were spoilt: a start names both as damaged, takes the one from the package, fetches the other, and
    /// leaves the patch whole.
    void ExpectBothMended()
    {
        // In these tests Finished is the status where the announced version was installed already
        // and a file had to be fetched all the same; a start that takes a new version, or has
        // nothing to fetch, gives Successed.
        EXPECT_EQ(Start(), Status::Finished);
        EXPECT_EQ(log.Take("The installed file 'Locale.cfg' is damaged") +
                      log.Take("The installed file 'Database/t.lua' is damaged"),
                  2);
        // Locale.cfg is the same in both sets, so the package can supply it, while of t.lua the
        // package has the old table only.
        EXPECT_EQ(Fetched(), Names{"t"});
        ExpectPatched();
    }

    void ExpectPatched() const
    {
        FileSet expected = kPatched;
        // The bundle that did not change is read from the package, so it is listed in the manifest
        // but has no copy in the folder.
        expected.erase("AssetBundles/same.ab");
        expected["old.txt"] = kShipped.at("old.txt");
        FileSet files = Read(installed);
        const auto manifest = AssetsVersionManifest::FromJson(files.extract("AssetsVersion.json").mapped());
        EXPECT_EQ(files, expected);
        EXPECT_EQ(manifest.version, 2);
        for (const auto& [name, content] : kPatched) {
            EXPECT_EQ(manifest.Find(name)->md5, Md5::Hex(content)) << name;
        }
    }

    DevServer::ContentServer server{folder / "server"};
    std::string platform = "Android";
    const fs::path installed = ProjectPath::persistentDataPath_StreamingAssets();
    const fs::path cache = fs::path(options.application.dataDir) / "__download_cache__";
    std::string lastText;
    /// What the line that announces the download adds to it, and where the bar stood last.
    std::string shownSize;
    float shownProgress = -1;
};

TEST_F(Patch, TheVersionsListLiesUnderTheContentServerHoweverItsAddressEndsAndScriptsAreStrictInAnyCase)
{
    options.application.contentUrl = server.Url() + "/";
    Restart();
    EXPECT_EQ(PatchSystem::Default_RemoteVersioningURL(),
              server.Url() + "/Patches/" + std::string(AssetsVersionManifest::RemoteVersioningFileName));
    for (const auto& [path, strict] :
         {std::pair{"LuaRoot/a.lua", true}, {"game/luaroot/a.lua", true}, {"Art/a.png", false}}) {
        EXPECT_EQ(PatchSystem::IsStrictDirectory(path), strict) << path;
    }
}

TEST_F(Patch, FetchesOnlyWhatChanged)
{
    EXPECT_EQ(Start(), Status::Successed);
    EXPECT_EQ(lastText, "版本补丁更新完成");
    EXPECT_EQ(Fetched(), (Names{"t", "ui", "unscanned", "100% 新#"}));
    // 9 bytes of the new table, 1000 of the bundle, 11 of the unscanned one and 0 of the empty
    // file.
    EXPECT_EQ(shownSize, "1020 B");
    EXPECT_EQ(shownProgress, 1);
    ExpectPatched();
    EXPECT_TRUE(fs::is_empty(cache));

    EXPECT_EQ(Start(), Status::Successed);
    // The one request is for the announcement: once its version is installed, not even the
    // manifest is asked for.
    EXPECT_EQ(server.TakeRequests().size(), 1U);

    FileSet next = kPatched;
    // As long as the text before it, so the hash alone shows the change.
    next["Database/same.lua"] = "SAME";
    Publish(next, 3);
    EXPECT_EQ(Start(), Status::Successed);
    EXPECT_EQ(Fetched(), Names{"same"});
    EXPECT_EQ(InstalledVersion(), 3);

    // A file that scans pass over is fetched when the copy that lies in its place is not the one listed.
    next["PreloadBundles/unscanned.ab"] = "not scanned, changed";
    Publish(next, 4);
    EXPECT_EQ(Start(), Status::Successed);
    EXPECT_EQ(Fetched(), Names{"unscanned"});
    EXPECT_EQ(Files::ReadText(installed / "PreloadBundles/unscanned.ab"), "not scanned, changed");
}

TEST_F(Patch, TheSizeShownIsWhatIsLeftToFetch)
{
    // 300 of the bundle's 1000 bytes came before the last run was cut.
    const AssetsVersionManifest patched = ManifestOf(kPatched, 2, platform);
    // The cache names a partial file as the server names the whole one, hash included, so a part
    // of some other content would lie under another name.
    Files::WriteText(cache / patched.Find("AssetBundles/ui.ab")->ToString(),
                     kPatched.at("AssetBundles/ui.ab").substr(0, 300));
    EXPECT_EQ(Start(), Status::Successed);
    EXPECT_EQ(shownSize, "720 B");
    ExpectPatched();
}

TEST_F(Patch, ResumesACutAndRefusesWrongBytes)
{
    server.AddFault({.kind = HttpFault::Kind::ErrorStatus, .pathPart = "RemoteVersioning", .times = 2});
    server.AddFault({.kind = HttpFault::Kind::Cut, .pathPart = "/ui_", .afterBytes = 300});
    // Three attempts make a round. The first three wrong answers fail a round, which gives the one
    // line in the log; the fourth spoils the first attempt of the next round, and the second
    // attempt succeeds.
    server.AddFault({.kind = HttpFault::Kind::WrongBytes, .pathPart = "/t_", .times = 4});
    EXPECT_EQ(Start(), Status::Successed);
    EXPECT_EQ(log.Take("Failed to download versions with error 'Failed to download 1 files.'"), 1);
    // The announcement came at the third attempt, so no failure of it is told.
    EXPECT_EQ(log.Count("RemoteVersioning.json' failed"), 0);
    ExpectPatched();

    std::string ranges;
    for (const DevServer::WebRequest& request : server.TakeRequests()) {
        ranges += Text::Contains(request.path, "/ui_") ? request.Header("range") + ";" : "";
    }
    // Two requests for the bundle: the first without a range, the second from byte 300, so what
    // came before the cut is kept.
    EXPECT_EQ(ranges, ";bytes=300-;");
}

TEST_F(Patch, AFileThatNeverArrivesLeavesTheOldVersion)
{
    server.AddFault({.kind = HttpFault::Kind::WrongBytes, .pathPart = "/t_", .times = HttpFault::kAlways});
    EXPECT_EQ(Start(), Status::Break);
    EXPECT_TRUE(Application::isQuitRequested());
    EXPECT_EQ(log.Take("Failed to download versions") + log.Take("Download file from"), 4);
    EXPECT_EQ(Files::ReadText(installed / "Database/t.lua"), "old table");
    EXPECT_EQ(InstalledVersion(), 1);
    // Three rounds of three attempts.
    EXPECT_EQ(Fetched().count("t"), 9U);

    server.ClearFaults();
    EXPECT_EQ(Start(), Status::Successed);
    // What did arrive in the failed run was kept, so the bundles are not fetched again.
    EXPECT_EQ(Fetched(), Names{"t"});
    ExpectPatched();
}

/// A killed process leaves the disk as it is at that moment. So every state that a run passes through is kept, and a
/// new run is started from each.
TEST_F(Patch, ARunKilledAtAnyStepIsCompletedByTheNext)
{
    for (const auto& [device, name] :
         {std::pair{Platform::Android, "Android"}, {Platform::Linux, "StandaloneLinux64"}}) {
        SCOPED_TRACE(name);
        options.application.profile.platform = device;
        platform = name;
        // The first platform's patch still lies here, and with it nothing would be left to do for
        // the second.
        fs::remove_all(installed);
        Ship();
        server.AddFault({.kind = HttpFault::Kind::Cut, .pathPart = "/ui_", .times = 2, .afterBytes = 300});

        // A set keeps a state once, however many frames pass through it. The two cuts below 1000
        // bytes put states with a partial bundle among them, and they are spent when this first
        // run ends.
        std::set<std::pair<FileSet, FileSet>> states;
        ASSERT_EQ(Start([&] { states.emplace(Read(installed), Read(cache)); }), Status::Successed);
        EXPECT_GE(states.size(), 9U);
        for (const auto& [installedFiles, cachedFiles] : states) {
            for (const auto& [root, files] : {std::pair{installed, installedFiles}, {cache, cachedFiles}}) {
                fs::remove_all(root);
                for (const auto& [path, content] : files) {
                    Files::WriteText(root / path, content);
                }
            }
            EXPECT_EQ(Start(), Status::Successed);
            ExpectPatched();
        }
    }
}

TEST_F(Patch, DamageIsRepaired)
{
    Start();
    Fetched();
    // As long as the 9 bytes of the new table, so its size does not give the damage away.
    Files::WriteText(installed / "Database/t.lua", "bad table");
    PatchSystem::EnableSelfValidation();
    EXPECT_EQ(Start(), Status::Finished);
    EXPECT_EQ(log.Take("The installed file 'Database/t.lua' is damaged: it has 9 bytes"), 1);
    EXPECT_EQ(Fetched(), Names{"t"});
    EXPECT_EQ(Start(), Status::Successed);

    Files::WriteText(installed / "AssetsVersion.json", R"({"version": 2, "ass)");
    EXPECT_EQ(Start(), Status::Successed);
    EXPECT_EQ(log.Take("JsonError") + log.Take("The record of the installed files, AssetsVersion.json, is damaged"), 2);
    // A broken record costs no download: the files themselves are still good, and ExpectPatched
    // wants the record back at version 2.
    EXPECT_EQ(Fetched(), Names{});
    ExpectPatched();

    // Nothing but the manifest is left, so the scan finds nothing.
    fs::remove_all(installed);
    Files::WriteText(installed / "AssetsVersion.json", ManifestOf(kShipped, 1, platform).ToJson());
    EXPECT_EQ(Start(), Status::Successed);
    // Seven files are listed and same.ab comes from the package, which leaves six, even though the
    // package has the same Locale.cfg and same.lua too.
    EXPECT_EQ(Fetched().size(), 6U);
}

TEST_F(Patch, ADamagedFileIsTakenFromThePackageOrFetchedAgain)
{
    ASSERT_EQ(Start(), Status::Successed);
    Fetched();
    const auto emptied = [](std::string) { return std::string(); };
    const auto halved = [](std::string text) { return text.substr(0, text.size() / 2); };
    // Keeps the length and changes a single bit: 0x20 turns the brace that opens Locale.cfg into a
    // square bracket and the first letter of the new table into a capital.
    const auto flipped = [](std::string text) { return text.replace(0, 1, 1, static_cast<char>(text[0] ^ 0x20)); };
    for (const std::function<std::string(std::string)>& damage :
         std::initializer_list<std::function<std::string(std::string)>>{emptied, halved, flipped}) {
        Files::WriteText(installed / "Locale.cfg", damage(kPatched.at("Locale.cfg")));
        Files::WriteText(installed / "Database/t.lua", damage(kPatched.at("Database/t.lua")));
        ExpectBothMended();
    }
    Files::WriteText(installed / "Locale.cfg", "{");
    EXPECT_EQ(Start(), Status::Successed);
    EXPECT_EQ(log.Take("The installed file 'Locale.cfg' is damaged"), 1);
    EXPECT_EQ(Fetched(), Names{});
    ExpectPatched();

    // A file that another writer recorded as it wrote it is no damage.
    Files::WriteText(installed / "Locale.cfg", R"({"written": "elsewhere"})");
    InstalledFiles::Record({"Locale.cfg", "absent.txt"});
    EXPECT_EQ(Start(), Status::Successed);
    EXPECT_EQ(Files::ReadText(installed / "Locale.cfg"), R"({"written": "elsewhere"})");
    EXPECT_EQ(AssetsVersionManifest::FromJson(Files::ReadText(installed / "AssetsVersion.json")).Find("absent.txt"),
              nullptr);
    Files::WriteText(installed / "Locale.cfg", kPatched.at("Locale.cfg"));
    InstalledFiles::Record({"Locale.cfg"});

    // Without the server, the damaged copy is gone, so that the package's older one is read; the next start fetches it.
    server.AddFault(
        {.kind = HttpFault::Kind::ErrorStatus, .pathPart = "RemoteVersioning", .times = HttpFault::kAlways});
    Files::WriteText(installed / "Database/t.lua", "damaged");
    EXPECT_EQ(Start(), Status::Break);
    EXPECT_EQ(log.Take("The installed file 'Database/t.lua' is damaged"), 1);
    EXPECT_GE(log.Take("RemoteVersioning"), 1);
    EXPECT_FALSE(fs::exists(installed / "Database/t.lua"));
    server.ClearFaults();
    EXPECT_EQ(Start(), Status::Finished);
    EXPECT_EQ(Fetched(), Names{"t"});
    ExpectPatched();
}

TEST_F(Patch, WhatCannotBeReadAsAFileInAFilesPlaceIsDamageAndIsReplaced)
{
    ASSERT_EQ(Start(), Status::Successed);
    Fetched();
    const auto folder = [](const fs::path& path) { Files::WriteText(path / "inside.txt", "x"); };
    // Opening a pipe that nobody writes to blocks, so the flow has to find out what lies there
    // before it reads.
    const auto pipe = [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); };
    // The link's target is its own name, so following it never ends at a file and the system gives
    // an error.
    const auto loop = [](const fs::path& path) { fs::create_symlink(path.filename(), path); };
    for (const auto& [kind, put] : std::initializer_list<std::pair<std::string_view, std::function<void(fs::path)>>>{
             {"a folder", folder}, {"a pipe", pipe}, {"a link to itself", loop}}) {
        SCOPED_TRACE(kind);
        for (const fs::path name : {"Locale.cfg", "Database/t.lua"}) {
            fs::remove(installed / name);
            put(installed / name);
        }
        ExpectBothMended();
    }
}

TEST_F(Patch, AnUnusableAnswerChangesNothing)
{
    const std::string hash = Md5::Hex("x");
    // In turn: no JSON, no list of files, an entry without a hash, a path that leads out of the
    // folder, and an entry that would overwrite the manifest itself.
    for (const std::string& manifest :
         {std::string("<html>"), std::string(R"({"version": 2})"), std::string(R"({"assets": [{"name": "unhashed"}]})"),
          R"({"assets": [{"name": "../escaped", "md5": ")" + hash + R"("}]})",
          R"({"assets": [{"name": "AssetsVersion.json", "md5": ")" + hash + R"("}]})"}) {
        folder.Write("server/files/AssetsVersion_2.json", manifest);
        EXPECT_EQ(Start(), Status::Break) << manifest;
        EXPECT_EQ(lastText, "下载最新版本补丁清单结束");
        EXPECT_EQ(log.Take("[Downloader]"), 1);
    }
    Publish(kPatched, 2, "1.0.1");
    EXPECT_EQ(Start(), Status::Break);
    // As many failures as the announcement has attempts; the failure is told once, not three
    // times.
    server.AddFault({.times = 3});
    EXPECT_EQ(Start(), Status::Break);
    EXPECT_EQ(lastText, "获取最新补丁版本信息结束");
    EXPECT_EQ(log.Count("RemoteVersioning.json' failed: ProtocolError"), 1);
    // Not even the package was unpacked: that waits until a usable manifest has come.
    EXPECT_FALSE(fs::exists(installed));
}

TEST_F(Patch, AnAnswerLongerThanAnyRealOneIsNotReadNorAskedForAgain)
{
    struct Case {
        std::string path;
        uint64_t most;
        std::string_view shown;
    };
    const Case cases[] = {
        {"/Patches/RemoteVersioning.json", uint64_t{1} << 20, "获取最新补丁版本信息结束"},
        {"/files/AssetsVersion_2.json", AssetsVersionManifest::kMaxTextBytes, "下载最新版本补丁清单结束"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string body(c.most + 1, ' ');
        // The reply refers to body, so the route has to be taken away before body goes out of
        // scope at the end of the round.
        server.Route(c.path, [&body](const DevServer::WebRequest&) { return DevServer::WebReply{.body = body}; });
        EXPECT_EQ(Start(), Status::Break);
        EXPECT_EQ(lastText, c.shown);
        EXPECT_EQ(std::ranges::count(server.TakeRequests(), c.path, &DevServer::WebRequest::path), 1);
        EXPECT_EQ(log.Take("' is longer than the " + std::to_string(c.most) + " bytes that are taken of it at most"),
                  1);
        server.Route(c.path, {});
    }
    EXPECT_FALSE(fs::exists(installed));
}

} // namespace
} // namespace OrvenKit
