#include "launcher/net/SimpleDownloader.h"

#include "engine/platform/net/Http.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DeferredActionQueue.h"

namespace OrvenKit::SimpleDownloader {

namespace {

void Conclude(const std::string& url, const HttpResponse& response, const Callback& callback, int32_t retry)
{
    LogFile& log = ULogFile::sharedInstance();
    if (response.succeeded()) {
        log.GLog(GroupName, "EngineWebRequest( '{0}' ) -> result = 'Success'", url);
        Utils::PCall(callback, url, response.body);
        return;
    }
    log.GLog(GroupName, "EngineWebRequest( '{0}' ) -> result = '{1}', error = '{2}', retry = {3}", url,
             ToString(response.result), response.error, retry);
    if (retry > 0) {
        DownloadFileAsync(url, callback, retry - 1);
    } else {
        Utils::PCall(callback, url, std::nullopt);
    }
}

} // namespace

Shared<HttpRequest> StartDownloadFile(const std::string& url, int32_t timeout)
{
    ULogFile::sharedInstance().GLog(GroupName, "EngineWebRequest.Get( '{0}' ), timeout = {1}", url, timeout);
    return MakeShared<HttpRequest>(HttpOptions{.url = url, .timeoutSeconds = static_cast<float>(std::max(timeout, 0))});
}

void DownloadFileAsync(const std::string& url, Callback callback, int32_t retry)
{
    const Shared<HttpRequest> request = StartDownloadFile(url, kAttemptSeconds);
    DeferredActionQueue::PostTask([request, callback = std::move(callback), retry] {
        if (!request->isDone()) {
            return false;
        }
        Conclude(request->options().url, request->response(), callback, retry);
        return true;
    });
}

} // namespace OrvenKit::SimpleDownloader
