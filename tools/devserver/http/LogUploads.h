#pragma once

#include "devserver/http/ContentServer.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace DevServer {

/// Takes the logs and crash reports that clients post to the debug-log service. A post is signed with the MD5 of
/// "uid_key_time", the key being the one in the package's configuration. Each file is kept under its uid.
class LogUploads {
public:
    struct Upload {
        std::string uid;
        /// "CrashReport" or "PlainText".
        std::string part;
        std::string file;
        size_t bytes = 0;
    };

    /// `folder` takes the files, one folder per uid.
    LogUploads(std::string key, std::filesystem::path folder);

    /// Serves both the development and the production paths.
    void Serve(ContentServer& server);
    WebReply Answer(const WebRequest& request);

    /// Those accepted, oldest first.
    std::vector<Upload> uploads() const;

private:
    const std::string m_key;
    const std::filesystem::path m_folder;
    mutable std::mutex m_mutex;
    std::vector<Upload> m_uploads;
};

} // namespace DevServer
