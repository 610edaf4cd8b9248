#pragma once

#include "devserver/http/ContentServer.h"
#include "launcher/Launcher.h"
#include "support/engine/TestBundle.h"
#include "support/kit/KitTest.h"

namespace Testing {

/// A package with the launcher's settings, whose addresses all lead to `server`. That accepts beacons.
class LauncherTest : public KitTest {
protected:
    LauncherTest()
    {
        server.Route("/gather/dot", [](const DevServer::WebRequest&) { return DevServer::WebReply{.body = "ok"}; });
        files["Locale.cfg"] = R"({"current": {"region": "Universal", "language": "en", "languagesMask": "zh-en-th"},
            "regions": {"Universal": {"languages": ["zh", "en", "th"], "default_language": "en"}}})";
        files["SimpleText.csv"] = "zh,en\n你好,Hello…\n";
        SetGlobalCfg();
        Install();
    }

    void SetGlobalCfg(const std::string& moreBeaconSettings = "")
    {
        const std::string beacons = server.Url("gather/dot");
        files["Global.cfg"] = R"({"envs": {"cdn": ")" + server.Url() + R"(", "current": "Auto",
            "internal": {"name": "I"}, "dev": {"name": "D"}, "prod": {"name": "P", "webURL": ")" +
                              beacons + R"("}}, "beacons": {"mix": "salt", "internalURL": ")" + beacons + '"' +
                              moreBeaconSettings + "}}";
    }

    /// Starts again with `files` as the package.
    void Install() { RestartWithPackage(files); }

    TempDir served;
    DevServer::ContentServer server{served.path()};
    std::map<std::string, std::string> files;
};

} // namespace Testing
