#include "devserver/http/ContentServer.h"
#include "devserver/http/HttpListener.h"
#include "engine/assets/Resources.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/Value.h"
#include "engine/platform/Java.h"
#include "engine/platform/Json.h"
#include "engine/platform/standins/StandIns.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "support/engine/EngineTest.h"
#include "support/engine/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

/// The stand-ins' server, which answers the Java side's "echo" and "bare" calls and keeps every request that it hears.
class StandInServices : public Testing::EngineTest {
protected:
    StandInServices()
    {
        // The request is kept before its method is looked at, so calls that end in a 404 are
        // counted too.
        m_server.Route("/services/java", [this](const DevServer::WebRequest& request) {
            Hear(request);
            const std::optional<Value> call = Json::TryParse(request.body);
            // A body that is not JSON leaves the method empty and falls through to the 404. The
            // echo branch can therefore read the call without checking it again.
            const std::string method = call ? (*call)["method"].StringOr("") : "";
            if (method == "echo") {
                return DevServer::WebReply{.body = Json::Write(Value::Map{{"value", (*call)["args"][0]}})};
            }
            // An answer, but not one that says what the method gave.
            if (method == "bare") {
                return DevServer::WebReply{.body = "[1]"};
            }
            return DevServer::WebReply{.status = 404, .body = "no such method"};
        });
        m_server.Route("/services/event", [this](const DevServer::WebRequest& request) {
            Hear(request);
            return DevServer::WebReply{.body = "ok"};
        });
    }

    // Every access to the list goes through this method or heard(), both under the lock, because a
    // request may come in while the test is reading.
    void Hear(const DevServer::WebRequest& request)
    {
        const std::lock_guard lock(m_mutex);
        m_heard.push_back(request);
    }

    // Gives a copy, so the caller can go through it after the lock is released while further
    // requests are added.
    std::vector<DevServer::WebRequest> heard()
    {
        const std::lock_guard lock(m_mutex);
        return m_heard;
    }

    // Must stay above the server, whose initializer reads this folder's path.
    Testing::TempDir m_root;
    DevServer::ContentServer m_server{m_root.path()};

private:
    std::mutex m_mutex;
    std::vector<DevServer::WebRequest> m_heard;
};

} // namespace

TEST_F(StandInServices, TheJavaSideAsksTheServerOnceThereIsOneAndGivesWhatTheMethodGave)
{
    EXPECT_FALSE(Java::current().isAvailable());
    EXPECT_EQ(Java::current().CallStatic("com/brightmoor/A", "echo", {Value("hi")}), std::nullopt)
        << "this machine has no Java side to make the call";
    StandIns::Install();
    // This reference is kept while the server's address is set below, so the address has to take
    // effect on an object already in hand.
    Java& java = Java::current();
    EXPECT_FALSE(java.isAvailable());
    EXPECT_EQ(java.CallStatic("com/brightmoor/A", "echo", {Value("hi")}), std::nullopt);
    EXPECT_TRUE(heard().empty());

    // Named with a final slash, as a configuration may write it.
    StandIns::SetServerUrl(m_server.Url() + "/");
    EXPECT_TRUE(java.isAvailable());
    struct Case {
        std::string_view method;
        std::optional<Value> answer;
    };
    // Three kinds of reply: one with a value gives that value, one in JSON without a value gives
    // nothing, and a 404 gives nothing.
    for (const Case& c : {Case{"echo", Value("hi")}, Case{"bare", std::nullopt}, Case{"missing", std::nullopt}}) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(java.CallStatic("com/brightmoor/A", c.method, {Value("hi")}), c.answer);
    }
    const std::vector<DevServer::WebRequest> calls = heard();
    // One request for each case: a failed answer is not asked for again, and the calls made before
    // there was an address were not saved up and sent later. The check also guards the indexing
    // below.
    ASSERT_EQ(calls.size(), 3u);
    const std::optional<Value> first = Json::TryParse(calls[0].body);
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["class"].StringOr(""), "com/brightmoor/A");
    EXPECT_EQ((*first)["method"].StringOr(""), "echo");
    EXPECT_EQ(calls[0].Header("content-type"), "application/json");
}

TEST_F(StandInServices, AReportReachesTheServerWithEachOfItsPartsAndWithoutOneNoServerAnswers)
{
    std::optional<int32_t> status;
    StandIns::Fetch("/services/event", Value::Map{{"a", Value(1)}},
                    [&](int32_t answered, const std::string&) { status = answered; });
    // No frame is run between the fetch and this check, so the callback must have been called
    // before Fetch returned.
    EXPECT_EQ(status, 0) << "told at once that no server answered";

    StandIns::SetServerUrl(m_server.Url());
    StandIns::Report("analytics", "log", "level_up", "level", Value(7));
    // Report hands back nothing to wait on, so the test runs until the request is heard. Stopping
    // on failure matters, as front() of an empty list is undefined.
    ASSERT_TRUE(RunUntil([&] { return !heard().empty(); }));
    // Copied, not bound to a reference: heard() returns a temporary list that is gone at the end
    // of this statement.
    const DevServer::WebRequest report = heard().front();
    EXPECT_EQ(report.Header("content-type"), "application/json");
    const std::optional<Value> event = Json::TryParse(report.body);
    ASSERT_TRUE(event);
    // The last value is compared as the number 7, so it must keep its type on the way through
    // JSON.
    for (const auto& [part, value] :
         {std::pair{"service", Value("analytics")}, std::pair{"op", Value("log")}, std::pair{"name", Value("level_up")},
          std::pair{"param", Value("level")}, std::pair{"value", Value(7)}}) {
        EXPECT_EQ((*event)[part], value) << part;
    }
}

TEST_F(StandInServices, APagesNodeIsFoundNearestFirst)
{
    const auto node = [](std::string_view name, Ref<Transform> parent = nullptr) {
        return SceneObject::Create(name, std::move(parent))->transform();
    };
    // The first in the order of a walk down each branch lies deeper than the nearest.
    const Ref<Transform> page = node("page");
    // The tree is page > A > B > Button and page > C > Button. Going down A first would meet the
    // Button three levels below the page, while the one under C is only two levels down and must
    // win.
    const Ref<Transform> deepParent = node("B", node("A", page));
    const Ref<Transform> deep = node("Button", deepParent);
    const Ref<Transform> near = node("Button", node("C", page));
    EXPECT_EQ(StandIns::FindNode(page, "Button"), near);
    // Starting from B, the nearer Button is out of reach because it hangs under C, so the deep one
    // is found.
    EXPECT_EQ(StandIns::FindNode(deepParent, "Button"), deep);
    EXPECT_FALSE(StandIns::FindNode(page, "page")) << "below the root only";
    EXPECT_FALSE(StandIns::FindNode(page, "Missing"));
}

TEST_F(StandInServices, APageComesInTheDevicesLanguageNamedForItselfAndOutlastsTheNextScene)
{
    /// Gives a template for the one page, and notes every path it is asked for.
    struct Pages final : ResourceProvider {
        Ref<Object> Load(std::string_view path, const Type& type) override
        {
            // Noted before the choice below, so that paths the base provider answers are listed as
            // well. The text is copied out of the view.
            asked.emplace_back(path);
            return path.ends_with("/ReviewPage") ? Ref<Object>(page) : ResourceProvider::Load(path, type);
        }

        Ref<SceneObject> page = SceneObject::CreateTemplate("Page");
        std::vector<std::string> asked;
    };
    struct Case {
        SystemLanguage language;
        std::string_view path;
    };
    // All three Chinese settings share the zh folder, while French, which is neither Chinese nor
    // English, takes the en one.
    for (const Case& c : {Case{SystemLanguage::English, "Default/UI/Services/en/ReviewPage"},
                          Case{SystemLanguage::French, "Default/UI/Services/en/ReviewPage"},
                          Case{SystemLanguage::Chinese, "Default/UI/Services/zh/ReviewPage"},
                          Case{SystemLanguage::ChineseSimplified, "Default/UI/Services/zh/ReviewPage"},
                          Case{SystemLanguage::ChineseTraditional, "Default/UI/Services/zh/ReviewPage"}}) {
        SCOPED_TRACE(c.path);
        // The language belongs to the options that a run starts from, so it is set before the
        // restart. The provider is installed after it, for the new run.
        options.application.profile.language = c.language;
        Restart();
        auto provider = std::make_unique<Pages>();
        // Moving the pointer hands over ownership but leaves the object where it is, so this
        // reference still reaches the list of paths after the provider is given away.
        const Pages& pages = *provider;
        Resources::SetProvider(std::move(provider));
        const Ref<SceneObject> page = StandIns::OpenPage("ReviewPage");
        ASSERT_TRUE(page);
        EXPECT_EQ(pages.asked.back(), c.path);
        // The name comes from the page that was asked for, in brackets, and not from the template,
        // which is called "Page".
        EXPECT_EQ(page->name(), "[ReviewPage]");
        Scenes::Load("Lobby", "Levels/Lobby", SceneLoadMode::Single);
        EXPECT_TRUE(page) << "a page stays over the scene that follows";
        // This path does not end in "/ReviewPage", so it goes on to the base provider, and a page
        // without a template comes back as an empty Ref.
        EXPECT_FALSE(StandIns::OpenPage("MissingPage"));
    }
}
