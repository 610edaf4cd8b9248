/*
 * Keeps one shared, locked record of the device's description and the posting address, and sends
 * numbered beacons from copies of it. Setup fills the record and Reload renews just its address.
 * RPost, for which Post is a shortcut, drops an action that was accepted before, then either sends
 * by the engine's request on the main thread or hands the work to a worker and waits up to the
 * timeout. A std::exception on the way becomes a result with status 0. Before the setup, a thread
 * other than the main one finds an empty address, and so posts nothing unless it brings its own.
 */
#include "launcher/net/WebGameProgressor.h"

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "engine/platform/Json.h"
#include "engine/platform/Md5.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/base/runtime/threads/MainThread.h"
#include "kit/base/runtime/threads/RunState.h"
#include "kit/base/runtime/time/DateTime.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/locale/Locale.h"
#include "launcher/device/DeviceRankInfo.h"
#include "launcher/env/ApplicationWorkingEnv.h"

#include <future>

namespace OrvenKit::WebGameProgressor {

namespace {

constexpr int32_t kMegabytesPerGibibyte = 1024;
// Being 64 bits wide, it widens the product with the memory size: 4096 MB is 4294967296 bytes, too
// many for 32 bits.
constexpr int64_t kBytesPerMegabyte = 1024 * 1024;
constexpr float kMainThreadWaitSeconds = 5;

struct WebGameProgressorState {
    bool isSetUp = false;
    WebGamePost device;
    std::string features;
    std::string url;
};

RunState<WebGameProgressorState> g_state;

/// Other threads get the language that the main thread last saw.
WebGameProgressorState CurrentState()
{
    if (Dispatcher::IsMainThread()) {
        // The lock is a temporary that is released at the end of this initializer, before Setup
        // takes the lock for itself.
        if (const bool isSetUp = g_state.Lock()->isSetUp; !isSetUp) {
            Setup();
        }
        const Language language = Locale::curLanguage();
        g_state.Lock()->device.language = language;
    }
    // A copy, so that a slow post neither holds the lock nor sees a later change.
    return *g_state.Lock();
}

void TakeAddress(bool forceReload)
{
    const auto env = Launcher::ApplicationWorkingEnv::TryGetCurrent(forceReload);
    // Without an environment the address becomes empty, which RPost takes as nowhere to post.
    const std::string url = env ? env->webURL : "";
    g_state.Lock()->url = url;
    ULogFile::sharedInstance().Log("WebGameProgressor URL list:\n{0}\n", url);
}

void DescribeDevice()
{
    const DeviceProfile& profile = Application::profile();
    const std::string rank = DeviceRankInfo::GetDeviceRank(profile.deviceModel, profile.graphicsDeviceName);
    const int32_t level =
        rank.empty() ? DeviceRankInfo::Default_DeviceLevelValue : DeviceRankInfo::LevelNameToValue(rank);

    const auto state = g_state.Lock();
    WebGamePost& device = state->device;
    device.DeviceId = profile.deviceId;
    // Commas and semicolons become blanks here, so "Model 7,2" is sent as "model 7 2". The
    // features text below keeps the model as it was.
    device.DeviceModel = Text::Replace(Text::Replace(Text::ToLower(profile.deviceModel), ",", " "), ";", " ");
    device.Version = Application::info().version;
    device.CPUCount = profile.processorCount;
    // The division rounds down: 7680 MB counts as 7.
    device.RAMSize = profile.systemMemoryMb / kMegabytesPerGibibyte;
    device.Rank = level;

    // The engine reads no compressed texture format.
    state->features =
        StringUtils::Format("<model={0},platform={1},cpu={2},gpu={3},ram={4},rank={5}><astc=0,crunched=0>",
                            profile.deviceModel, profile.platform, profile.processorCount, profile.graphicsDeviceName,
                            StringUtils::FormatMemorySize(profile.systemMemoryMb * kBytesPerMegabyte), rank);
}

bool WasAccepted(int32_t action)
{
    // The read may come after this call has given up on it.
    const auto last = std::make_shared<std::atomic<int32_t>>(0);
    Utils::CallOnMainThread([last] { *last = LocalPrefs::GetInt(WebGamePost::kLastActionKey); },
                            kMainThreadWaitSeconds);
    // With 30 stored, 20 and 30 count as accepted and 31 does not. If the read did not come in
    // time the value is still 0, so the action is posted rather than lost.
    return *last > 0 && *last >= action;
}

PostResult Send(const WebGamePost& post, const std::string& url, int32_t action, const PostOptions& options)
{
    try {
        return post.PostOrThrow(url, action, options);
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().Log("WebGameProgressor.RPost( url: \"{0}\", action: {1} ) raise an exception: {2}",
                                       url, action, error.what());
        return {};
    }
}

/// Status 0 when the worker is not done in time.
PostResult OnWorker(std::function<PostResult()> send, float timeout)
{
    // The worker's lambda shares the task, which therefore outlives this call when the wait ends
    // early. The future of a packaged_task does not block when it is destroyed, unlike one from
    // std::async.
    const auto task = std::make_shared<std::packaged_task<PostResult()>>(std::move(send));
    std::future<PostResult> result = task->get_future();
    Dispatcher::RunOnWorker([task] { (*task)(); });
    const bool isDone =
        timeout > 0 && result.wait_for(std::chrono::duration<float>(timeout)) == std::future_status::ready;
    return isDone ? result.get() : PostResult();
}

} // namespace

void Setup(std::source_location where)
{
    LogFile& log = ULogFile::sharedInstance();
    log.Log("WebGameProgressor.Setup\n\tWebGameProgressor[{0}] : ({1})\n\t{2}\n", where.function_name(), where.line(),
            where.file_name());
    // The flag is set before anything is gathered and stays set if that fails, so CurrentState
    // does not try again by itself. A repeated Setup gathers everything anew but keeps the account
    // type.
    if (const bool wasSetUp = std::exchange(g_state.Lock()->isSetUp, true); wasSetUp) {
        log.Log("WebGameProgressor has been already initialized. Now reset the content.");
    }
    Utils::PCall([] {
        WebGamePost::LoadSettings();
        DescribeDevice();
        TakeAddress(false);
    });
}

void Reload()
{
    TakeAddress(true);
}

void Post(int32_t action, std::string_view urlOverwrite, bool record, bool useEngineWebRequest)
{
    RPost(action, 0, urlOverwrite, record, useEngineWebRequest);
}

PostResult RPost(int32_t action, float timeout, std::string_view urlOverwrite, bool record, bool useEngineWebRequest,
                 PostCallback asyncCallback)
{
    // The cheap tests come first, because WasAccepted may have to wait for the main thread. Code
    // 0, unrecorded actions and posts from the editor are not held back.
    const bool isSkipped = action != 0 && record && !Application::profile().isEditor && WasAccepted(action);
    if (UDebug::enabled()) {
        ULogFile::sharedInstance().Log(isSkipped ? "WebGameProgressor.Post skip: {0}" : "WebGameProgressor.Post: {0}",
                                       action);
    }
    const WebGameProgressorState state = CurrentState();
    const std::string url(urlOverwrite.empty() ? state.url : urlOverwrite);
    if (isSkipped || url.empty()) {
        return {};
    }

    // The cast drops the fraction: with 2.5 the request is given 2 seconds, while OnWorker still
    // waits for 2.5.
    const PostOptions options{.record = record,
                              .timeout = static_cast<int32_t>(timeout),
                              .useEngineWebRequest = useEngineWebRequest && Dispatcher::IsMainThread(),
                              .asyncCallback = std::move(asyncCallback)};
    // Captures copies, since the worker may still be sending after RPost has returned.
    const auto send = [post = state.device, url, action, options] { return Send(post, url, action, options); };
    if (options.useEngineWebRequest) {
        return send();
    }
    PostResult result = OnWorker(send, timeout);
    // After a wait that timed out, the status passed on here is 0.
    WebGamePost::RecordAction(record, result.status, action);
    return result;
}

std::string URLDefault()
{
    return WebGamePost::URLDefault();
}

void SetAccountType(int32_t accountType)
{
    g_state.Lock()->device.AccountType = accountType;
}

std::string GetDeviceUniqueIdentifier()
{
    return Application::profile().deviceId;
}

std::string GetTemplateJSON(int32_t action)
{
    const WebGameProgressorState state = CurrentState();
    const std::string mix = ApplicationStreamingAssetsLoader::Config::global()["beacons"]["mix"].StringOr("");
    const int64_t fileTime = DateTime::UtcNow().ticks() - DateTime(1601, 1, 1).ticks();
    // The parts are joined without separators, so their order matters to whoever recomputes the
    // hash. The model is the cleaned one, and the time is the same number that is written under
    // "time".
    const std::string signedText =
        StringUtils::Format("{0}{1}{2}{3}{4}", state.device.DeviceId, state.device.DeviceModel, action, fileTime, mix);

    Value json = Value::Map{{"__meta", Value::Map{{"url", state.url}, {"mix", mix}}},
                            {"sign", Md5::Hex(signedText)},
                            {"features", state.features},
                            {"time", fileTime}};
    const Value beacon = state.device.ToJson(action);
    for (const auto& [key, value] : beacon.AsMap()) {
        if (key != "language") {
            json.Set(key, value);
        }
    }
    return Json::Write(json, Json::Style::Indented);
}

} // namespace OrvenKit::WebGameProgressor
