/*
 * Drains the shared report queue one post at a time. The Upload functions may add reports and then
 * start Run, which moves the front report into m_sending, builds its signed form, waits for the
 * post and leaves the outcome to Settle: a report that arrived is confirmed, a failed one goes to
 * m_unsent. Finish closes an upload, whether Run reached its end or Stop cut it short, by putting
 * unsent reports back, telling the listeners and resetting the counters. A listener may call Stop
 * from inside a progress call, so Run looks at m_sending again after telling them.
 */
#include "launcher/debug/GOU_CrashReportUploader.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/platform/CrashReports.h"
#include "engine/platform/Md5.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "launcher/device/SoftID.h"

#include <chrono>
#include <filesystem>

using namespace Engine;
using namespace OrvenKit;
using Launcher::LogReportHelper::Item;
namespace Reports = Launcher::LogReportHelper;

ENGINE_REGISTER(GOU_CrashReportUploader)
{
    type.Field("m_customURL", &GOU_CrashReportUploader::m_customURL);
    type.Method("Upload", &GOU_CrashReportUploader::Upload);
    type.Method("UploadAll", &GOU_CrashReportUploader::UploadAll);
    type.Method("UploadOne", &GOU_CrashReportUploader::UploadOne);
    type.Method("Stop", &GOU_CrashReportUploader::Stop);
    type.Method("progress", &GOU_CrashReportUploader::progress);
    type.Method("reportCount", &GOU_CrashReportUploader::reportCount);
    type.Method("isUploading", &GOU_CrashReportUploader::isUploading);
}

namespace {

// Without a colon, which Windows forbids in file names, and from year down to second, so that one
// device's names of one kind sort by time.
constexpr std::string_view kDateFormat = "yyyyMMdd-HHmmss";

/// Where the LAN's debug-log service takes posts, for the log lines.
std::string DebugEndpoint()
{
    const std::string& host = Reports::endpoints().development;
    return host.empty() ? std::string() : host + std::string(Reports::kDevPath);
}

// Changes A to Z only, whatever the locale; the bytes of other UTF-8 letters pass through as they
// are.
std::string AsciiLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

int64_t FileTimeNow()
{
    return DateTime::UtcNow().ToFileTime();
}

} // namespace

// Queries.

float GOU_CrashReportUploader::progress()
{
    // Without an instance the answer is the same -1 that an idle uploader gives.
    return valid() ? sharedInstance()->m_progress : -1;
}

bool GOU_CrashReportUploader::isUploading()
{
    // m_progress stays at 0 or above until the end of Finish, so this still holds after Finish has
    // let go of m_uploader.
    return valid() && (sharedInstance()->m_uploader.isRunning() || sharedInstance()->m_progress >= 0);
}

int32_t GOU_CrashReportUploader::crashReportCount()
{
    int32_t count = 0;
    for (const CrashReport& report : CrashReports::All()) {
        // Reports without text are left out, so the count can be lower than the number of reports
        // the platform lists.
        count += report.text.empty() ? 0 : 1;
    }
    return count;
}

std::string GOU_CrashReportUploader::Md5String(std::string_view str)
{
    return Md5::Hex(str);
}

std::string GOU_CrashReportUploader::Key()
{
    return ApplicationStreamingAssetsLoader::Config::global()["debug_log"]["key"].StringOr("");
}

// The form.

std::string GOU_CrashReportUploader::FileNameOf(const Item& item, std::string_view uid)
{
    const std::string date = item.date.ToString(kDateFormat);
    if (item.type == Reports::kCrashType) {
        return AsciiLower(fmt::format("crash_{}_{}.txt", uid, date));
    }
    // Only the last extension goes: "logs/Battle.Old.txt" gives "battle.old". A crash's name is
    // lowered as a whole, device id included, but here just the stem is.
    const std::string name =
        item.path.empty() ? std::string("temp") : AsciiLower(std::filesystem::path(item.path).stem().string());
    return fmt::format("log_{}_{}_{}.txt", uid, date, name);
}

HttpOptions GOU_CrashReportUploader::BuildRequest(const Item& item, int64_t fileTime) const
{
    // The first address that is set wins: the uploader's own, then the report's, then the general
    // one.
    std::string url = !m_customURL.empty() ? m_customURL : !item.url.empty() ? item.url : Reports::GetURL();
    if (url.empty()) {
        throw std::runtime_error("there is no debug-log service to post to");
    }
    const std::string& uid = SoftID::id();
    const std::string time = std::to_string(fileTime);
    HttpForm form;
    form.AddField("uid", uid);
    form.AddField("time", time);
    // The digest covers id, key and time joined by underscores, and must use the very strings sent
    // as "uid" and "time", or the service cannot arrive at the same token. The key itself is not a
    // field of the form.
    form.AddField("token", Md5String(fmt::format("{}_{}_{}", uid, Key(), time)));
    const bool isCrash = item.type == Reports::kCrashType;
    form.AddFile(isCrash ? "CrashReport" : "PlainText", FileNameOf(item, uid), AsBytes(item.content));
    HttpOptions options = form.PostTo(std::move(url));
    options.timeoutSeconds = kRequestSeconds;
    return options;
}

// Starting and stopping.

void GOU_CrashReportUploader::StartUnlessRunning()
{
    // With an empty queue no routine starts, so the listeners hear nothing and stay registered
    // until an upload that does run has ended.
    if (Reports::Count() > 0 && !m_uploader.isRunning()) {
        m_uploader = StartRoutine(Run());
    }
}

void GOU_CrashReportUploader::Upload()
{
    ULogFile::sharedInstance().Log("CrashReportUploader.Upload: {0}\n{1}", Reports::Count(), DebugEndpoint());
    StartUnlessRunning();
}

void GOU_CrashReportUploader::UploadAll()
{
    Reports::PushAllLogs();
    ULogFile::sharedInstance().Log("CrashReportUploader.UploadAll: count = {0}\n{1}", Reports::Count(),
                                   DebugEndpoint());
    StartUnlessRunning();
}

void GOU_CrashReportUploader::UploadOne(std::string msg)
{
    if (msg.empty()) {
        return;
    }
    ULogFile::sharedInstance().Log("CrashReportUploader.UploadOne:\n{0}\n{1}", msg, DebugEndpoint());
    const DateTime now = DateTime::Now();
    Reports::PushCustomReport(now.ToFileTime(), "Log", {}, std::move(msg), now);
    StartUnlessRunning();
}

void GOU_CrashReportUploader::Stop()
{
    // A stopped routine does not reach its own Finish, so it is called here. When nothing runs, no
    // final progress is told.
    if (m_uploader.isRunning()) {
        m_uploader.Stop();
        Finish();
    }
}

void GOU_CrashReportUploader::Tell(float progress, bool succeeded)
{
    Guard([&] { progressCallback.Raise(progress, succeeded); });
}

// The upload.

Routine GOU_CrashReportUploader::Run()
{
    // Held by reference, since reports pushed between the waits below must show up in this loop.
    std::deque<Item>& queue = Reports::GetReportQueue();
    m_progress = 0;
    m_doneCount = 0;
    m_sentCount = 0;
    m_totalCount = static_cast<int32_t>(queue.size());
    ULogFile::sharedInstance().Log("CrashReportUploader begin: total = {0}", m_totalCount);
    Tell(0, false);
    while (!queue.empty()) {
        // What was queued meanwhile belongs to this upload too.
        m_totalCount = std::max(m_totalCount, m_doneCount + static_cast<int32_t>(queue.size()));
        // Taken over before anything can fail or a listener can call Stop, so that Finish finds
        // the report here and can queue it again.
        m_sending.emplace(std::move(queue.front()));
        queue.pop_front();
        std::optional<HttpOptions> options;
        try {
            m_sending->fileName = FileNameOf(m_sending->item, SoftID::id());
            options = BuildRequest(m_sending->item, FileTimeNow());
        } catch (const std::exception& error) {
            ULogFile::sharedInstance().LogException(error);
        }
        ++m_doneCount;
        // Counts reports taken up, not delivered, as it is told before the post. With three queued
        // the first gives 1/3; if two more come in during its post, the total becomes max(3, 1 +
        // 4) = 5 and the second gives 2/5. The last one gives (1, false), and the outcome follows
        // from Finish.
        m_progress = static_cast<float>(m_doneCount) / static_cast<float>(m_totalCount);
        Tell(m_progress, false);
        if (!m_sending) {
            // A listener stopped the upload, which has kept the report.
            co_return;
        }
        // The form could not be built, so there is nothing to wait for. The report counts as done
        // but not as sent, which makes the upload end without success. The wait spreads a row of
        // such reports over several frames.
        if (!options) {
            m_sending.reset();
            co_await EndOfFrame();
            continue;
        }
        m_sending->sentAt = std::chrono::steady_clock::now();
        m_sending->request.emplace(std::move(*options));
        // The condition reads m_sending at each check, so Stop has to stop this routine before
        // Finish empties m_sending.
        co_await Until([this] { return m_sending->request->isDone(); });
        Settle();
    }
    Finish();
}

void GOU_CrashReportUploader::Settle()
{
    Sending& sending = *m_sending;
    const HttpResponse& response = sending.request->response();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sending.sentAt)
            .count();
    if (response.succeeded()) {
        ULogFile::sharedInstance().Log("EngineWebRequest '{0}': result = {1}, elapsed = {2}ms", sending.fileName,
                                       response.text(), elapsed);
        Reports::ConfirmUploaded(sending.item);
        ++m_sentCount;
    } else {
        const std::string error =
            response.error.empty() ? std::string(Engine::ToString(response.result)) : response.error;
        ULogFile::sharedInstance().Log("EngineWebRequest '{0}': error = {1}, elapsed = {2}ms", sending.fileName,
                                       fmt::format("{} ({})", error, response.status), elapsed);
        // Added at the back, so failed reports keep the order in which they were taken.
        m_unsent.push_back(std::move(sending.item));
    }
    // Comes last, because `sending` and `response` both refer into m_sending.
    m_sending.reset();
}

void GOU_CrashReportUploader::Finish()
{
    // Nothing is lost: what did not arrive waits, in its order, before what was queued since.
    std::deque<Item>& queue = Reports::GetReportQueue();
    // m_sending is empty when Run came to its own end. It is filled after a stop: with a request
    // if the post had begun, without one if a listener stopped the upload during the progress call
    // before it.
    if (m_sending && m_sending->request) {
        // Stopped with its post under way: an answer that is already in counts, so that a report the service took is
        // not sent again; without one the report waits, though the service may have it.
        m_sending->request->Abort();
        Settle();
    } else if (m_sending) {
        m_unsent.push_back(std::move(m_sending->item));
        m_sending.reset();
    }
    // With A and C unsent and D queued since, the queue becomes A, C, D. The moved-from entries
    // still stand in m_unsent, so empty() on the next line still tells whether something was left
    // over; clearing must wait until then.
    queue.insert(queue.begin(), std::make_move_iterator(m_unsent.begin()), std::make_move_iterator(m_unsent.end()));
    // The counts catch what m_unsent does not show. If one of three reports could not be built,
    // m_unsent is empty and 3 are done, but only 2 were sent. After a stop with reports still
    // queued, done is below the total.
    const bool succeeded = m_unsent.empty() && m_sentCount == m_totalCount && m_doneCount == m_totalCount;
    m_unsent.clear();
    Tell(1, succeeded);
    m_uploader = {};
    ULogFile::sharedInstance().Log(succeeded ? "CrashReportUploader: uploading is done. count = {0}/{1}"
                                             : "CrashReportUploader: uploading is canceled. count = {0}/{1}",
                                   m_doneCount, m_totalCount);
    // Only after the final call, which the listeners still have to hear; the next upload needs
    // them added anew.
    progressCallback.Clear();
    m_totalCount = 0;
    // Back to the idle value that progress() and isUploading() go by. The counters are reset after
    // the log line above has read them.
    m_progress = -1;
    m_doneCount = 0;
    m_sentCount = 0;
}
