// Answers every request of the services that the development server stands in for with the input: its first byte
// chooses the status, the rest is the body. Whatever the server says, each account operation completes, what the
// account service then holds can be asked for, a call of the Java side returns and a video's load is told. A sign-in
// that gives a token for a minute or more is authorized at once.

#include "devserver/http/HttpListener.h"
#include "engine/platform/Java.h"
#include "engine/platform/Json.h"
#include "engine/platform/OnlineServices.h"
#include "engine/platform/standins/StandIns.h"
#include "support/engine/TestRun.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

using Engine::AccountService;

namespace {

/// Far longer than a loopback request takes, even on a loaded machine.
constexpr auto kLongestWait = std::chrono::seconds(20);

std::mutex g_mutex;
DevServer::WebReply g_reply;

DevServer::WebReply Reply(const DevServer::WebRequest&)
{
    const std::scoped_lock lock(g_mutex);
    return g_reply;
}

constexpr int64_t kMinute = 60;

/// Whether a sign-in answered so must leave the player authorized.
bool GivesLastingToken(int32_t status, std::string_view body)
{
    const std::optional<Engine::Value> reply = Engine::Json::TryParse(body);
    return status == 200 && reply && reply->isMap() && !(*reply)["accessToken"].StringOr("").empty() &&
           (*reply)["expiresIn"].IntegerOr(0) >= kMinute;
}

/// Waits for the operation, then runs the frame that tells its events.
template <class Task>
void Finish(Testing::TestRun& run, const Task& task)
{
    if (!task) {
        std::abort();
    }
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    while (!task->isCompleted()) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::abort();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    run.RunFrames(1);
}

/// Asks for a video, and waits until the service tells how the load went.
void LoadVideo(Testing::TestRun& run)
{
    Engine::Adverts& adverts = Engine::Adverts::current();
    // Told on any thread.
    std::atomic<bool> isTold = false;
    adverts.SetListener([&isTold](const Engine::Adverts::Notice& notice) {
        if (notice.name == "OnRewardVideoLoaded" || notice.name == "OnRewardVideoLoadFailed") {
            isTold = true;
        }
    });
    adverts.LoadRewardVideo(adverts.IsRewardVideoReady("fuzz") ? "other" : "fuzz");
    if (!run.RunUntil([&isTold] { return isTold.load(); }, static_cast<double>(kLongestWait.count()))) {
        std::abort();
    }
    adverts.SetListener({});
}

void Ask(const AccountService& service)
{
    service.isSignedIn();
    service.isAuthorized();
    service.isExpired();
    service.playerId();
    service.playerName();
    service.playerInfo();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Testing::TestRun run;
    static DevServer::HttpListener server(0, &Reply);
    [[maybe_unused]] static const bool isInstalled = [] {
        Engine::StandIns::Install();
        Engine::StandIns::SetServerUrl("http://127.0.0.1:" + std::to_string(server.port()));
        return true;
    }();
    run.log.Clear();
    if (size == 0) {
        return 0;
    }
    const DevServer::WebReply reply{.status = data[0] % 2 == 0 ? 200 : 400 + data[0] % 100,
                                    .body = std::string(reinterpret_cast<const char*>(data + 1), size - 1)};
    {
        const std::scoped_lock lock(g_mutex);
        g_reply = reply;
    }
    AccountService& service = AccountService::current();
    service.SignOut(true);
    Finish(run, service.SignInAnonymously({}));
    Ask(service);
    if (GivesLastingToken(reply.status, reply.body) && !service.isAuthorized()) {
        std::abort();
    }
    if (service.isSignedIn()) {
        Finish(run, service.GetPlayerName(false));
        Finish(run, service.GetPlayerInfo());
        Ask(service);
        service.SignOut(false);
    }
    Finish(run, service.GenerateSignInCode("fuzz"));
    Finish(run, service.SignInWithCode(false));
    Ask(service);

    Engine::Java::current().CallStatic("fuzz.Class", "method", {Engine::Value(1)});
    LoadVideo(run);
    return 0;
}
