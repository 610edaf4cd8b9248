#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/net/HttpServer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/patch/AssetsVersionManifest.h"
#include "launcher/debug/BootDiagnostics.h"
#include "launcher/debug/GOU_RemoteFileReceiver.h"
#include "launcher/debug/RemoteConsoleServer.h"
#include "launcher/debug/SceneObjectRoutes.h"
#include "support/kit/KitTest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

using namespace Launcher;
using GOUtility::GOU_RemoteFileReceiver;
using GOUtility::RemoteFileMessage;

namespace {

using DevelopmentAids = Testing::KitTest;

std::vector<uint8_t> Message(std::string_view path, std::string_view command, std::string_view content,
                             std::optional<int32_t> dataSize = {})
{
    std::vector<uint8_t> bytes(4);
    const auto put = [&bytes](const void* data, size_t size) {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    };
    for (const std::string_view text : {path, command}) {
        const auto count = static_cast<int16_t>(text.size());
        put(&count, 2);
        put(text.data(), text.size());
    }
    const int32_t size = dataSize.value_or(static_cast<int32_t>(content.size()));
    put(&size, 4);
    put(content.data(), content.size());
    const auto total = static_cast<int32_t>(bytes.size());
    std::memcpy(bytes.data(), &total, 4);
    return bytes;
}

/// Connects to the loopback port and sends the pieces, with a pause between them; gives what came back.
std::string SendInPieces(int32_t port, const std::vector<std::string>& pieces)
{
    const int descriptor = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(descriptor);
        return "no connection";
    }
    for (const std::string& piece : pieces) {
        send(descriptor, piece.data(), piece.size(), MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    shutdown(descriptor, SHUT_WR);
    std::string answer;
    char buffer[4096];
    for (ssize_t count = 0; (count = recv(descriptor, buffer, sizeof buffer, 0)) > 0;) {
        answer.append(buffer, static_cast<size_t>(count));
    }
    close(descriptor);
    return answer;
}

std::string AsText(const std::vector<uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

TEST_F(DevelopmentAids, TheFileReceiverCarriesOutEachCommand)
{
    const std::string root = ProjectPath::persistentDataPath();
    const auto handle = [&root](const std::vector<uint8_t>& bytes) {
        const std::optional<RemoteFileMessage> message = RemoteFileMessage::Parse(bytes);
        ASSERT_TRUE(message);
        GOU_RemoteFileReceiver::Handle(*message, root);
    };
    handle(Message("a/b/c/deep.txt", "write", "three levels"));
    EXPECT_EQ(Files::ReadText(root + "/a/b/c/deep.txt"), "three levels");
    handle(Message("a\\b\\c\\deep.txt", "", ""));
    EXPECT_EQ(Files::ReadText(root + "/a/b/c/deep.txt"), "");
    // Content that is not of the size that its message names, short or long, is written nowhere.
    handle(Message("a/b/c/deep.txt", "anything", "x", 2));
    EXPECT_EQ(Files::ReadText(root + "/a/b/c/deep.txt"), "");
    handle(Message("a/b/c/deep.txt", "write", "xyz", 2));
    EXPECT_EQ(Files::ReadText(root + "/a/b/c/deep.txt"), "");
    handle(Message("a/b/c/deep.txt", "PING", ""));
    handle(Message("a/b/c/deep.txt", "DELETE", ""));
    EXPECT_FALSE(Files::Exists(root + "/a/b/c/deep.txt"));
    handle(Message("a/b/c/deep.txt", "info", ""));
    EXPECT_EQ(log.Count("Target file does not exist"), 1);
    handle(Message("gone.txt", "remove", ""));
    EXPECT_EQ(log.Count("has been saved"), 2);

    for (const char* outside : {"../escaped.txt", "a/../../escaped.txt", "/tmp/escaped.txt"}) {
        handle(Message(outside, "write", "no"));
        EXPECT_FALSE(Files::Exists(std::filesystem::path(root).parent_path() / "escaped.txt")) << outside;
    }
    EXPECT_EQ(log.Take("refused a path outside"), 3);
}

TEST_F(DevelopmentAids, AFilePushedOverTheInstalledOnesIsRecordedAmongThemAndNoOtherIs)
{
    const std::string root = ProjectPath::persistentDataPath();
    Files::WriteText(ProjectPath::assetsTransferredTagFilePath(), AssetsVersionManifest().ToJson());
    for (const char* path : {"StreamingAssets/Database/t.lua", "elsewhere.txt"}) {
        GOU_RemoteFileReceiver::Handle(*RemoteFileMessage::Parse(Message(path, "write", "pushed")), root);
    }
    const auto installed =
        AssetsVersionManifest::FromJson(Files::ReadText(ProjectPath::assetsTransferredTagFilePath()));
    EXPECT_EQ(installed.totalFileCount(), 1);
    EXPECT_TRUE(installed.Find("Database/t.lua"));
}

TEST_F(DevelopmentAids, AMessageNeedsAPlausibleLength)
{
    std::vector<uint8_t> bytes = Message("a.txt", "", "data");
    EXPECT_TRUE(RemoteFileMessage::Parse(bytes));
    for (const int32_t length : {-1, 0, 11, RemoteFileMessage::kLongest + 1, static_cast<int32_t>(bytes.size()) + 1}) {
        std::vector<uint8_t> bad = bytes;
        std::memcpy(bad.data(), &length, 4);
        EXPECT_FALSE(RemoteFileMessage::Parse(bad)) << length;
    }
}

TEST_F(DevelopmentAids, TheFileReceiverTakesMessagesInPiecesAndClosesOnNonsense)
{
    const Ref<GOU_RemoteFileReceiver> receiver =
        SceneObject::Create("Receiver")->AddComponent<GOU_RemoteFileReceiver>();
    receiver->SetEnabled(false);
    receiver->Port = 0;
    receiver->SetEnabled(true);
    ASSERT_NE(receiver->livePort(), 0);
    const std::string message = AsText(Message("pushed/file.bin", "write", std::string(5000, 'z')));
    EXPECT_EQ(SendInPieces(receiver->livePort(), {message.substr(0, 3), message.substr(3, 2000), message.substr(2003)}),
              "");
    const std::string root = ProjectPath::persistentDataPath();
    EXPECT_EQ(Files::ReadText(root + "/pushed/file.bin"), std::string(5000, 'z'));

    // A length that no message has closes the connection at once, and the receiver goes on.
    int32_t huge = INT32_MAX;
    EXPECT_EQ(SendInPieces(receiver->livePort(), {std::string(reinterpret_cast<const char*>(&huge), 4)}), "");
    EXPECT_EQ(log.Take("refused a message"), 1);
    EXPECT_EQ(SendInPieces(receiver->livePort(), {AsText(Message("pushed/file.bin", "delete", ""))}), "");
    EXPECT_FALSE(Files::Exists(root + "/pushed/file.bin"));

    receiver->SetEnabled(false);
    EXPECT_EQ(receiver->status(), "None");
    EXPECT_EQ(receiver->livePort(), 0);
}

TEST_F(DevelopmentAids, TheConsoleRoutesServeObjectsLogsAndFiles)
{
    HttpServer server;
    SceneObjectRoutes::AddTo(server);
    const auto get = [&server](const std::string& path) { return server.Answer("GET " + path + " HTTP/1.1\r\n\r\n"); };
    const auto body = [](const std::string& answer) { return answer.substr(answer.find("\r\n\r\n") + 4); };

    SceneObject::Create(R"(Quote " and \ slash)");
    SceneObject::Create("Hidden")->SetActive(false);
    Scenes::KeepAcrossLoads(SceneObject::Create("Kept"));
    const std::string list = get("/object/list.json");
    EXPECT_NE(list.find("application/json"), std::string::npos);
    const Value names = Json::Parse(body(list));
    ASSERT_TRUE(names.isList());
    bool found = false;
    bool kept = false;
    for (const Value& name : names.AsList()) {
        found |= name.AsString() == R"(Quote " and \ slash)";
        kept |= name.AsString() == "Kept";
        EXPECT_NE(name.AsString(), "Hidden");
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(kept) << "the objects of the scene that is never unloaded are listed too";

    ULogFile::sharedInstance().GLog("Battle", "a battle line");
    ULogFile::sharedInstance().Flush();
    EXPECT_NE(body(get("/console/outlog=Battle")).find("a battle line"), std::string::npos);
    EXPECT_EQ(get("/console/outlog=Nothing").substr(0, 12), "HTTP/1.1 404");
    log.Take("Nothing");

    const std::string root = ProjectPath::persistentDataPath();
    Files::WriteText(root + "/a b.txt", "spaced");
    EXPECT_EQ(body(get("/file/persistent_data=a%20b.txt")), "spaced");
    EXPECT_EQ(get("/file/persistent_data=..%2Fescaped.txt").substr(0, 12), "HTTP/1.1 404");
    EXPECT_EQ(log.Take("Refused a file outside"), 1);
    Files::WriteText(root + "/folder/inside.txt", "");
    EXPECT_EQ(get("/file/persistent_data=folder").substr(0, 12), "HTTP/1.1 404") << "a folder is no file";
    EXPECT_EQ(server.Answer("POST /object/list.json HTTP/1.1\r\n\r\n").substr(0, 12), "HTTP/1.1 405");
    EXPECT_EQ(body(server.Answer("HEAD /file/persistent_data=a%20b.txt HTTP/1.1\r\n\r\n")), "");
}

TEST_F(DevelopmentAids, TheConsoleAnswersOverTheLoopbackAndStopsAtOnce)
{
    const Ref<RemoteConsoleServer> console = SceneObject::Create("Console")->AddComponent<RemoteConsoleServer>();
    console->SetEnabled(false);
    console->Port = 0;
    console->SetEnabled(true);
    ASSERT_NE(console->livePort(), 0);
    Files::WriteText(ProjectPath::persistentDataPath() + "/served.txt", "over the wire");
    const std::string answer =
        SendInPieces(console->livePort(), {"GET /file/persistent_data=served.txt HTTP/1.1\r\n\r\n"});
    EXPECT_NE(answer.find("over the wire"), std::string::npos);
    console->SetEnabled(false);
    EXPECT_EQ(console->livePort(), 0);
}

TEST_F(DevelopmentAids, AConsoleWhosePortIsTakenWarnsAndServesNothingTillItIsGivenAnother)
{
    const auto onPort = [](int32_t port) {
        const Ref<RemoteConsoleServer> console = SceneObject::Create("Console")->AddComponent<RemoteConsoleServer>();
        console->SetEnabled(false);
        console->Port = port;
        console->SetEnabled(true);
        return console;
    };
    const Ref<RemoteConsoleServer> first = onPort(0);
    const int32_t taken = first->livePort();
    ASSERT_NE(taken, 0);
    const Ref<RemoteConsoleServer> second = onPort(taken);
    EXPECT_EQ(second->livePort(), 0);
    EXPECT_EQ(log.Take("Remote console: port " + std::to_string(taken) + ": "), 1);
    Files::WriteText(ProjectPath::persistentDataPath() + "/served.txt", "over the wire");
    const std::string request = "GET /file/persistent_data=served.txt HTTP/1.1\r\n\r\n";
    EXPECT_NE(SendInPieces(taken, {request}).find("over the wire"), std::string::npos) << "the first still serves";

    second->SetEnabled(false);
    second->Port = 0;
    second->SetEnabled(true);
    ASSERT_NE(second->livePort(), 0);
    EXPECT_NE(second->livePort(), taken);
    EXPECT_NE(SendInPieces(second->livePort(), {request}).find("over the wire"), std::string::npos);
}

} // namespace

namespace {

bool HasUnderRoot(std::string_view name)
{
    for (const Ref<Transform>& child : Root::root()->children()) {
        if (child->sceneObject()->name() == name && child->sceneObject()->activeInHierarchy()) {
            return true;
        }
    }
    return false;
}

TEST_F(DevelopmentAids, AReleaseBuildGetsTheAidsOnlyWhenATesterAsks)
{
    BootDiagnostics::InitDebugger();
    EXPECT_FALSE(HasUnderRoot(BootDiagnostics::kConsoleHostName));
    EXPECT_FALSE(HasUnderRoot(RemoteConsoleServer::kHostName));

    // Once by either stored switch, which goes at once.
    for (const std::string_view key : {BootDiagnostics::kDebugModeKey, BootDiagnostics::kEnableConsoleKey}) {
        SCOPED_TRACE(key);
        LocalPrefs::SetInt(key, 1);
        Restart();
        BootDiagnostics::InitDebugger();
        EXPECT_TRUE(HasUnderRoot(BootDiagnostics::kConsoleHostName));
        EXPECT_TRUE(HasUnderRoot(RemoteConsoleServer::kHostName));
        EXPECT_TRUE(UDebug::enabled());
        EXPECT_FALSE(LocalPrefs::HasKey(key));
        Restart();
        BootDiagnostics::InitDebugger();
        EXPECT_FALSE(HasUnderRoot(RemoteConsoleServer::kHostName));
    }

    // At every start while the file is there.
    Files::WriteText(ProjectPath::persistentDataPath() + "/dbgmode", "");
    for (int run = 0; run < 2; ++run) {
        Restart();
        BootDiagnostics::InitDebugger();
        EXPECT_TRUE(HasUnderRoot(RemoteConsoleServer::kHostName)) << run;
    }
    EXPECT_FALSE(BootDiagnostics::ActiveInGameConsole(false)->enabled());
    EXPECT_FALSE(UDebug::enabled());
    log.Take("port");
}

TEST_F(DevelopmentAids, ADebugBuildGetsTheConsolesUnaskedOutsideTheEditor)
{
    options.application.profile.isDebugBuild = true;
    for (const bool isEditor : {false, true}) {
        SCOPED_TRACE(isEditor);
        options.application.profile.isEditor = isEditor;
        Restart();
        BootDiagnostics::InitDebugger();
        EXPECT_EQ(HasUnderRoot(RemoteConsoleServer::kHostName), !isEditor);
        EXPECT_EQ(HasUnderRoot(BootDiagnostics::kConsoleHostName), !isEditor);
    }
    log.Take("port");
}

} // namespace
