#include "devserver/http/ContentServer.h"
#include "engine/core/Bytes.h"
#include "engine/platform/Files.h"
#include "engine/platform/Zip.h"
#include "engine/platform/console/DebugConsole.h"
#include "game/tools/console/ConsoleCommands.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/patch/InstalledFiles.h"
#include "launcher/bundles/BundleInfoList.h"
#include "support/kit/KitTest.h"

#include <filesystem>
#include <string>
#include <vector>

namespace TansyGame {
namespace {

using DevServer::HttpFault;

constexpr std::string_view kListed = R"({"files": ["a", "b"], "size": [4, 6]})";

/// A build machine that serves the expansion package "pkg_t": its list, its archive and its bundles one by one.
class ConsoleDownloads : public Testing::KitTest {
protected:
    ConsoleDownloads()
    {
        RestartWithPackage({{"Global.cfg", R"({"buildbot": {"pkgDownloadURL": ")" + server.Url() + R"("}})"}});
        Serve("file.bin", std::string(1000, 'x'));
        ServeThePackage();
    }

    void ServeThePackage()
    {
        Serve("pkg_t/BundleInfo.json", kListed);
        Serve("pkg_t/a.ab", "aaaa");
        Serve("pkg_t/b.ab", "bbbbbb");
        ServeArchive({{"pkg_t/a.ab", "aaaa"}, {"pkg_t/b.ab", "bbbbbb"}});
    }

    void Serve(const std::string& name, std::string_view content)
    {
        std::filesystem::create_directories(std::filesystem::path(root / name).parent_path());
        Files::WriteText(root / name, content);
    }

    void ServeArchive(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        ZipWriter zip;
        for (const auto& [name, content] : entries) {
            zip.AddText(name, content);
        }
        zip.Save(root / "pkg_t.zip");
    }

    static std::string Installed(std::string_view name)
    {
        const std::string path =
            ProjectPath::persistentDataPath() + "/StreamingAssets/AssetBundles/" + std::string(name);
        return Files::Exists(path) ? Files::ReadText(path) : "<none>";
    }

    /// The start-up waits; the job runs until it lets go.
    void Download(std::string_view line)
    {
        ConsoleCommands::SetWaitingForExpkgsStatus(1);
        Engine::DebugConsole::Run(line);
        ASSERT_TRUE(RunUntil([] { return ConsoleCommands::downloadTaskCurrentId() == 0; }, 30));
        EXPECT_EQ(ConsoleCommands::waitingForExpkgsStatus(), 0);
    }

    std::string Address() const { return server.Url(); }

    Testing::TempDir root;
    DevServer::ContentServer server{root.path()};
};

TEST_F(ConsoleDownloads, AFileArrivesWholeOrNotAtAll)
{
    const std::string target = folder / "got.bin";
    EXPECT_EQ(ConsoleCommands::DownloadFile(server.Url("file.bin"), target), 1000);
    EXPECT_EQ(Files::ReadText(target), std::string(1000, 'x'));

    // A cut transfer is a failure, and leaves what was there.
    server.AddFault({.kind = HttpFault::Kind::Cut, .pathPart = "file.bin", .afterBytes = 300});
    Files::WriteText(target, "before");
    EXPECT_LT(ConsoleCommands::DownloadFile(server.Url("file.bin"), target), 0);
    EXPECT_EQ(Files::ReadText(target), "before");
    EXPECT_FALSE(Files::Exists(folder / "got._tmp"));

    // Without its kind, with nothing in it, or with nothing there, the answer is no file.
    server.Route("/untyped", [](const DevServer::WebRequest&) { return DevServer::WebReply{.body = "12345"}; });
    EXPECT_EQ(ConsoleCommands::DownloadFile(server.Url("untyped"), target), -1);
    Serve("empty.bin", "");
    EXPECT_EQ(ConsoleCommands::DownloadFile(server.Url("empty.bin"), target), -1);
    EXPECT_EQ(ConsoleCommands::DownloadFile(server.Url("missing.bin"), target), -1);
    EXPECT_EQ(Files::ReadText(target), "before");

    // An answer that brings another length than the one it states is cut too: here its chunks bring 3 bytes of the 13
    // it states.
    server.Route("/chunked", [](const DevServer::WebRequest&) {
        return DevServer::WebReply{
            .body = "3\r\nabc\r\n0\r\n\r\n",
            .headers = {{"Content-Type", "application/octet-stream"}, {"Transfer-Encoding", "chunked"}}};
    });
    EXPECT_LT(ConsoleCommands::DownloadFile(server.Url("chunked"), target), 0);
    EXPECT_EQ(Files::ReadText(target), "before");
}

TEST_F(ConsoleDownloads, AFileGoesIntoTheDataFolderOnly)
{
    for (const std::string_view savePath : {"../outside", "a/../../outside"}) {
        ConsoleCommands::app_download_file(server.Url("file.bin"), savePath);
        EXPECT_EQ(log.Take("Download file refused"), 1);
    }
    for (const std::string& address : {server.Url() + "/", server.Url() + "/.."}) {
        ConsoleCommands::app_download_file(address, "");
        EXPECT_EQ(log.Take("Download file refused"), 1);
    }

    // The address needs no scheme, which is always plain HTTP.
    ConsoleCommands::app_download_file(server.Url("file.bin").substr(7), "\\saved/here/");
    const std::string saved = ProjectPath::persistentDataPath() + "/saved/here/file.bin";
    ASSERT_TRUE(RunUntil([&] { return Files::Exists(saved); }, 10));
    EXPECT_EQ(Files::Size(saved), 1000U);
}

TEST_F(ConsoleDownloads, APackageIsUnpackedAndMarkedOnceEveryBundleCameWhole)
{
    Download("app.download.pkgn " + Address() + " t");
    EXPECT_EQ(log.Take("app.download.pkg_t finished: totalCount = 2/2"), 1);
    EXPECT_EQ(Installed("a.ab") + Installed("b.ab"), "aaaabbbbbb");
    EXPECT_EQ(Installed("pkg_t.zip"), "<none>");
    EXPECT_TRUE(LocalPrefs::HasKey("HasDevPkg_t"));

    // A bundle of the wrong size leaves the package unmarked, so that the next start fetches it again.
    ServeArchive({{"pkg_t/a.ab", "aaaa"}, {"pkg_t/b.ab", "short"}});
    Download("app.download.pkgn " + Address() + " t");
    EXPECT_EQ(log.Take("Unzip file failed: 'b.ab'"), 1);
    EXPECT_EQ(log.Take("finished: totalCount = 1/2"), 1);
    EXPECT_FALSE(LocalPrefs::HasKey("HasDevPkg_t"));
}

// A bundle that the list gives a hash is unpacked from its entry under the hashed name, and kept under it.
TEST_F(ConsoleDownloads, AHashedBundleComesFromItsHashedEntry)
{
    // As once the package's files have been unpacked, so that what the job writes is recorded for the next start.
    Files::WriteText(ProjectPath::assetsTransferredTagFilePath(), "{}");
    const std::string hash(32, 'c');
    Serve("pkg_t/BundleInfo.json", R"({"files": ["a", "b"], "size": [4, 6], "hash": [")" + hash + R"(", ""]})");
    ServeArchive({{"pkg_t/a_" + hash + ".ab", "aaaa"}, {"pkg_t/b.ab", "bbbbbb"}});
    Download("app.download.pkgn " + Address() + " t");
    EXPECT_EQ(log.Take("app.download.pkg_t finished: totalCount = 2/2"), 1);
    EXPECT_EQ(Installed("a_" + hash + ".ab") + Installed("b.ab"), "aaaabbbbbb");
    EXPECT_TRUE(LocalPrefs::HasKey("HasDevPkg_t"));
    // The next start's check keeps both, each under the name it was written by.
    EXPECT_TRUE(InstalledFiles::Vouches("AssetBundles/a_" + hash + ".ab", Engine::AsBytes("aaaa")));
    EXPECT_TRUE(InstalledFiles::Vouches("AssetBundles/b.ab", Engine::AsBytes("bbbbbb")));
}

// One package job at a time: another asked for meanwhile is refused, and the first goes on.
TEST_F(ConsoleDownloads, ASecondPackageWaitsForTheFirstToEnd)
{
    ConsoleCommands::SetWaitingForExpkgsStatus(1);
    Engine::DebugConsole::Run("app.download.pkgn " + Address() + " t");
    ASSERT_NE(ConsoleCommands::downloadTaskCurrentId(), 0);
    Download("app.download.pkgn " + Address() + " t");
    EXPECT_EQ(log.Take("Application is downloading already."), 1);
    EXPECT_EQ(log.Take("app.download.pkg_t finished: totalCount = 2/2"), 1);
}

// A lone question mark asks the build machine for the whole archive; two ask for it bundle by bundle.
TEST_F(ConsoleDownloads, OneQuestionMarkFetchesTheArchiveFromTheBuildMachine)
{
    Download("app.download.pkgn ? t");
    EXPECT_EQ(log.Take("app.download.pkg_t finished: totalCount = 2/2"), 1);
    std::vector<std::string> asked;
    for (const DevServer::WebRequest& request : server.TakeRequests()) {
        asked.push_back(request.path);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"/pkg_t/BundleInfo.json", "/pkg_t.zip"}));
}

TEST_F(ConsoleDownloads, WhatTheBuildMachineSendsIsTakenWithinBounds)
{
    std::string files;
    std::string sizes;
    for (size_t i = 0; i <= Launcher::BundleInfoList::kMaxBundles; ++i) {
        files += (i == 0 ? "\"b" : ", \"b") + std::to_string(i) + "\"";
        sizes += i == 0 ? "1" : ", 1";
    }
    const std::string manyBundles = R"({"files": [)" + files + R"(], "size": [)" + sizes + "]}";
    struct Case {
        std::string name;
        std::string served;
        std::string content;
        bool bundleByBundle;
        std::string_view logged;
    };
    const Case cases[] = {
        {"a list longer than any", "pkg_t/BundleInfo.json", std::string((16 << 20) + 1, ' '), false,
         "is longer than the 16777216 bytes that are taken of it at most"},
        {"more bundles than a list may name", "pkg_t/BundleInfo.json", manyBundles, false,
         "names 100001 bundles, more than the 100000"},
        {"a size below 0", "pkg_t/BundleInfo.json", R"({"files": ["a"], "size": [-4]})", false,
         "gives 'a' a size of -4 bytes"},
        // The archive holds its bundles' 10 bytes, and a kilobyte an entry and a megabyte in all around them.
        {"an archive longer than its bundles", "pkg_t.zip", std::string((1 << 20) + 2 * 1024 + 11, 'z'), false,
         "is longer than the 1050634 bytes"},
        {"a bundle longer than listed", "pkg_t/b.ab", "bbbbbbb", true, "is longer than the 6 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(c.served, c.content);
        Download("app.download.pkgn " + (c.bundleByBundle ? std::string("??") : Address()) + " t");
        EXPECT_EQ(log.Take(c.logged), 1);
        EXPECT_GE(log.Take("app.download.pkg_t"), 1);
        log.Take("Unzip file failed");
        EXPECT_FALSE(LocalPrefs::HasKey("HasDevPkg_t"));
        ServeThePackage();
    }
}

TEST_F(ConsoleDownloads, EveryEndOfAPackageJobLetsTheStartUpGoOn)
{
    // No list of bundles.
    Download("app.download.pkgn " + Address() + " nothing");
    EXPECT_EQ(log.Take("app.download.pkg_nothing failed:"), 1);

    // No archive.
    std::filesystem::remove(root / "pkg_t.zip");
    Download("app.download.pkgn " + Address() + " t");
    EXPECT_EQ(log.Take("app.download.pkg_t failed:"), 1);
    EXPECT_FALSE(LocalPrefs::HasKey("HasDevPkg_t"));

    // No build machine to ask.
    RestartWithPackage({{"Global.cfg", "{}"}});
    Download("app.download.pkgx ?");
    EXPECT_EQ(log.Take("app.download.pkg_launcher_ex failed:"), 1);

    // Nothing running.
    ConsoleCommands::SetWaitingForExpkgsStatus(-1);
    Engine::DebugConsole::Run("app.download.cancel");
    EXPECT_EQ(ConsoleCommands::waitingForExpkgsStatus(), 0);
}

// An archive that arrives but cannot be kept, here for a folder in its place, is said not to have come, and nothing is
// unpacked from it.
TEST_F(ConsoleDownloads, AnArchiveThatCannotBeKeptIsSaidNotToHaveCome)
{
    const std::filesystem::path inTheWay =
        std::filesystem::path(ProjectPath::persistentDataPath()) / "StreamingAssets/AssetBundles/pkg_t.zip";
    std::filesystem::create_directories(inTheWay);
    Files::WriteText(inTheWay / "kept", "");
    Download("app.download.pkgn " + Address() + " t");
    EXPECT_EQ(log.Take("cannot rename"), 1);
    EXPECT_EQ(log.Take("app.download.pkg_t failed: '" + Address() + "/pkg_t.zip' could not be fetched."), 1);
    EXPECT_EQ(log.Take("app.download.pkg_t finished"), 0);
    EXPECT_FALSE(LocalPrefs::HasKey("HasDevPkg_t"));
}

// Bundle by bundle, debug mode says how far the list has come: a list of one is all done with its first.
TEST_F(ConsoleDownloads, BundleByBundleDebugModeSaysHowFarTheListHasCome)
{
    UDebug::SetEnable(true, false);
    Serve("pkg_t/BundleInfo.json", R"({"files": ["a"], "size": [4]})");
    Download("app.download.pkgn ?? t");
    EXPECT_EQ(log.Take("[ 100% ]download file from: '" + Address() + "/pkg_t/a.ab', size = 4 B, matched = yes"), 1);
    EXPECT_TRUE(LocalPrefs::HasKey("HasDevPkg_t"));
}

TEST_F(ConsoleDownloads, BundleByBundleFromTheLastAndMarkedOnlyWhenAllMatch)
{
    Download("app.download.pkgn ?? t");
    EXPECT_EQ(log.Take("app.download.pkg_t finished: totalCount = 2/2"), 1);
    EXPECT_TRUE(LocalPrefs::HasKey("HasDevPkg_t"));
    std::vector<std::string> asked;
    for (const DevServer::WebRequest& request : server.TakeRequests()) {
        asked.push_back(request.path);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"/pkg_t/BundleInfo.json", "/pkg_t/b.ab", "/pkg_t/a.ab"}));

    server.AddFault({.kind = HttpFault::Kind::Cut, .pathPart = "a.ab", .afterBytes = 2});
    Download("app.download.pkgn ?? t");
    EXPECT_FALSE(LocalPrefs::HasKey("HasDevPkg_t"));
}

} // namespace
} // namespace TansyGame
