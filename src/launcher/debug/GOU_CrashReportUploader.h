#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/platform/net/Http.h"
#include "kit/base/runtime/singletons/BehaviourSingleton.h"
#include "launcher/debug/LogReportHelper.h"

#include <chrono>
#include <deque>
#include <optional>
#include <string>

/// Posts the queued reports of crashes and logs to the debug-log service, one multipart form each: the device's id, the
/// time as a UTC file time, a token signed with the service's key, and the report as a file. It drains the queue across
/// frames on the main thread.
///
/// A report whose post fails goes back to the queue for the next upload, and an upload tells of success only when every
/// report it counted arrived. Reports queued while it runs are counted and sent by it. A stop while a post is under way
/// keeps the report unless the service has already answered that it took it.
class GOU_CrashReportUploader final : public OrvenKit::BehaviourSingleton<GOU_CrashReportUploader> {
    ENGINE_TYPE(GOU_CrashReportUploader, OrvenKit::BehaviourSingleton<GOU_CrashReportUploader>);

public:
    /// How long one post may take before it counts as failed, so that a silent server cannot hold the queue.
    static constexpr float kRequestSeconds = 30;

    /// Each starts an upload unless one runs or the queue is empty.
    void Upload();
    /// Queues every crash report and log file first.
    void UploadAll();
    /// Queues one message first; an empty one is ignored.
    void UploadOne(std::string msg);
    /// Ends a running upload as canceled; what it has not sent stays queued.
    void Stop();

    /// Done over total while an upload runs, else -1.
    static float progress();
    static int32_t reportCount() { return Launcher::LogReportHelper::Count(); }
    static int32_t crashReportCount();
    static bool isUploading();
    static std::string Md5String(std::string_view str);

    /// The signed form of one report, to its endpoint. Throws when the report cannot be sent.
    Engine::HttpOptions BuildRequest(const Launcher::LogReportHelper::Item& item, int64_t fileTime) const;
    /// "crash_<uid>_<date>.txt" or "log_<uid>_<date>_<name>.txt", with the report's local date.
    static std::string FileNameOf(const Launcher::LogReportHelper::Item& item, std::string_view uid);

    /// Told (progress, succeeded): (0, false) at the start, after each report, and (1, succeeded) at the end. Its
    /// listeners are dropped when the upload ends.
    Engine::Event<float, bool> progressCallback;
    /// When set, every report goes here.
    std::string m_customURL;

protected:
    void OnDisabled() override { Stop(); }

private:
    Engine::Routine Run();
    void StartUnlessRunning();
    void Tell(float progress, bool succeeded);
    /// Logs the answer to the post under way, and confirms its report or keeps it for the next upload.
    void Settle();
    void Finish();
    /// The sixteen characters shared with the service, from the configuration.
    static std::string Key();

    Engine::RoutineHandle m_uploader;
    float m_progress = -1;
    int32_t m_doneCount = 0;
    int32_t m_totalCount = 0;
    int32_t m_sentCount = 0;
    /// The report taken from the queue, and its post once made: held here rather than in the routine, so that a stop
    /// still hears an answer that came in before it.
    struct Sending {
        Launcher::LogReportHelper::Item item;
        std::string fileName;
        std::chrono::steady_clock::time_point sentAt;
        std::optional<Engine::HttpRequest> request;
    };

    /// Reports to queue again when the upload ends: those whose post failed, and the one under way when it is stopped
    /// without an answer.
    std::deque<Launcher::LogReportHelper::Item> m_unsent;
    std::optional<Sending> m_sending;
};
