#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/platform/KeyStore.h"
#include "engine/platform/OnlineServices.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/console/DebugConsole.h"
#include "engine/platform/standins/StandIns.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "engine/ui/console/DebugConsoleWindow.h"
#include "game/login/LoginContext.h"
#include "game/login/LoginPrefs.h"
#include "game/net/Networker.h"
#include "game/tools/console/ConsoleCommands.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/core/locale/LocalPrefs.h"
#include "support/engine/TestBundle.h"
#include "support/game/NetTest.h"
#include "support/kit/KitTest.h"

#include <array>
#include <string>

namespace TansyGame {
namespace {

using Engine::DebugConsole;

/// What a reflection call from the console hands over.
struct ConsoleProbe {
    ENGINE_STRUCT(ConsoleProbe);

    static void Take(int32_t number, std::string text) { calls.emplace_back(number, std::move(text)); }

    // Static because the console calls Take without an object. It outlives a test, which has to
    // clear it first.
    static inline std::vector<std::pair<int32_t, std::string>> calls;
};

ENGINE_REGISTER(ConsoleProbe)
{
    // The console finds the method by this text and the type's name, not by the C++ symbol.
    type.Method("Take", &ConsoleProbe::Take);
}

class Console : public Testing::KitTest {
protected:
    // Looks in the log file and in the captured log. A true result needs only one of them, a false
    // one means that the text is in neither.
    bool Logged(std::string_view text) { return LogFileText().find(text) != std::string::npos || log.Contains(text); }
};

using ConsoleOnline = Testing::NetTest;

TEST_F(ConsoleOnline, ADisconnectionFromTheConsoleKeepsTheAddressToConnectAgain)
{
    Networker& net = Networker::sharedInstance();
    // Copied before the disconnection, so that the later comparison is with the old address and
    // not with whatever the networker holds then.
    const std::string ip = net.ip();
    const int32_t port = net.port();
    ASSERT_TRUE(net.isConnected());
    ASSERT_FALSE(ip.empty());
    EXPECT_TRUE(DebugConsole::Run("net.disconnect"));
    EXPECT_FALSE(net.isConnected());
    EXPECT_EQ(net.ip(), ip);
    EXPECT_EQ(net.port(), port);
}

TEST_F(Console, SetlocaleNamesTheCategoryAndTheLocaleItWasGiven)
{
    struct Case {
        std::string_view line, logged;
    };
    // The category is logged in capitals and the spaces around the arguments are dropped. The
    // first text stops after the opening quote because the locale in force depends on the machine.
    // An unknown category gives an empty answer, yet the command still counts as run.
    for (const Case& c : {Case{"crt.setlocale lc_ctype NULL", "setlocale( LC_CTYPE, 'NULL' ) -> '"},
                          Case{"crt.setlocale  lc_unheard  en_US ", "setlocale( LC_UNHEARD, 'en_US' ) -> ''"}}) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(DebugConsole::Run(c.line));
        EXPECT_TRUE(Logged(c.logged));
    }
    // A query answers with the locale in force, never the empty text.
    EXPECT_FALSE(Logged("setlocale( LC_CTYPE, 'NULL' ) -> ''"));
}

TEST_F(Console, TheLoginAddressIsStoredOnlyWhenItHasAHostAndAPort)
{
    struct Case {
        std::string_view address;
        bool stored;
    };
    for (const Case& c : {Case{"host:8000", true}, Case{":8000", false}, Case{"host", false}, Case{"host:x", false},
                          Case{" 10.0.0.2 : 8001 ", true}}) {
        SCOPED_TRACE(c.address);
        // Clears the keys that an accepted address before this one has stored, which would make a
        // refused one look stored.
        LocalPrefs::DeleteAll();
        ConsoleCommands::game_loginip(c.address);
        EXPECT_EQ(LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_IP_Override), c.stored);
        EXPECT_EQ(LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_Port_Override), c.stored);
    }
    // These are the values of the last case, the only ones left after the clearing.
    EXPECT_EQ(LocalPrefs::GetString(LoginPrefs::PrefsKey_Login_IP_Override), "10.0.0.2");
    EXPECT_EQ(LocalPrefs::GetInt(LoginPrefs::PrefsKey_Login_Port_Override), 8001);

    LocalPrefs::DeleteAll();
    DebugConsole::Run("game.loginip host:8000");
    EXPECT_EQ(LocalPrefs::GetString(LoginPrefs::PrefsKey_Login_IP_Override), "host");
    EXPECT_EQ(LocalPrefs::GetInt(LoginPrefs::PrefsKey_Login_Port_Override), 8000);
    // The login takes it once, and then goes back to what it had.
    EXPECT_EQ(LoginPrefs::GetLoginIPAddressFromPrefs().ip, "host");
    // Reading the address removed the override, so it serves for a single login.
    EXPECT_FALSE(LocalPrefs::HasKey(LoginPrefs::PrefsKey_Login_IP_Override));
}

TEST_F(Console, AReflectionCallPassesTheParsedArgumentsInOrder)
{
    ConsoleProbe::calls.clear();
    // The quotes make "1 x" one console argument, which the command then splits into the number 1
    // and the text "x". The direct call below splits "2,y" at the comma in the same way.
    EXPECT_TRUE(DebugConsole::Run(R"(cs.rscall ConsoleProbe Take "1 x")"));
    ConsoleCommands::cs_rflx_static_call("ConsoleProbe", "Take", "2,y", "");
    EXPECT_EQ(ConsoleProbe::calls, (std::vector<std::pair<int32_t, std::string>>{{1, "x"}, {2, "y"}}));
    // Take returns nothing, and the command logs that as 'null'.
    EXPECT_TRUE(log.Contains(R"(RflxStaticCall( "ConsoleProbe", "Take", ..., "" ) -> 'null')"));

    // "null" stands for no value, and an empty text for no arguments at all.
    const std::vector<Value> values = ConsoleCommands::ParseArguments("true 7 2.5 null word");
    // Stops the test if the count is wrong, as the indexing below relies on it. "null" takes up a
    // place of its own, which is why "word" is at index 4.
    ASSERT_EQ(values.size(), 5U);
    EXPECT_TRUE(values[0].AsBool());
    EXPECT_EQ(values[1].AsInteger(), 7);
    EXPECT_EQ(values[2].AsReal(), 2.5);
    EXPECT_EQ(values[4].AsString(), "word");
    EXPECT_TRUE(ConsoleCommands::ParseArguments("").empty());
}

TEST_F(Console, PausingStopsTheGamesClockUntilItResumes)
{
    DebugConsole::Run("app.pause");
    // A scale of 0 stops game time. Resuming sets it to 1, which also leaves the shared clock
    // running for what comes after.
    EXPECT_EQ(Engine::Time::scale(), 0);
    DebugConsole::Run("app.resume");
    EXPECT_EQ(Engine::Time::scale(), 1);
    EXPECT_TRUE(Logged("Time.timeScale = 0") && Logged("Time.timeScale = 1"));
}

TEST_F(Console, TheBundleViewIsMadeOnceAndIsTheFirstOfItsNameUnderTheRoot)
{
    const std::string_view name = ConsoleCommands::kBundleViewName;
    EXPECT_TRUE(DebugConsole::Run("app.debug.bundles false"));
    // Hiding a view that was never shown must not make one.
    EXPECT_FALSE(Root::Child(name));
    EXPECT_TRUE(DebugConsole::Run("app.debug.bundles true"));
    const Ref<Transform> view = Root::Child(name);
    ASSERT_TRUE(view);
    // An object that takes the name afterwards is not the view, and showing again makes no other.
    const Ref<SceneObject> later = SceneObject::Create(name, Root::root());
    DebugConsole::Run("app.debug.bundles false");
    EXPECT_FALSE(view->sceneObject()->activeSelf());
    EXPECT_TRUE(later->activeSelf());
    DebugConsole::Run("app.debug.bundles true");
    EXPECT_TRUE(view->sceneObject()->activeSelf());
    // The two are the view and the later object. A second view would make it three.
    EXPECT_EQ(std::ranges::count(Root::root()->children(), name,
                                 [](const Ref<Transform>& child) { return child->sceneObject()->name(); }),
              2);
}

/// The monitor is made from its template the first time that it is shown, lasts through a change of scene, and shows
/// and hides its overlays that are enabled, with the canvas that holds them, and no other.
TEST_F(Console, TheMonitorIsMadeOnceOutlivesTheSceneAndShowsItsEnabledOverlaysOnly)
{
    // Apart from their names, the two nodes differ only in whether the overlay is enabled, so that
    // alone explains why one is shown and the other is not.
    const Testing::TestNode monitor{"Monitor", {{"ProfilerOverlay"}}, {}, false};
    const Testing::TestNode off{"Off", {{"ProfilerOverlay", R"({"enabled": false})"}}, {}, false};
    // The template has to be served under the path that the command loads it from, so the path is
    // built from the same constant.
    Testing::TestBundle()
        .Template("Assets/Resources/" + std::string(ConsoleCommands::kProfilerTemplate) + ".prefab",
                  {"MiniProfiler", {{"Canvas"}}, {monitor, off}})
        .UseAsBuiltIn();
    // Gives the active flags of the root, of "Monitor" and of "Off", in that order.
    const auto shown = [](const Ref<SceneObject>& made) {
        return std::array{made->activeSelf(), made->transform()->Find("Monitor")->sceneObject()->activeSelf(),
                          made->transform()->Find("Off")->sceneObject()->activeSelf()};
    };
    EXPECT_TRUE(DebugConsole::Run("app.debug.monitor true"));
    const Ref<SceneObject> made = Engine::Scenes::Find(ConsoleCommands::kProfilerName);
    ASSERT_TRUE(made);
    EXPECT_EQ(shown(made), (std::array{true, true, false}));

    // A single load replaces the open scene, and one frame lets it take effect. The reference
    // would then test false if the monitor had gone with the old scene.
    Engine::Scenes::Load("Next", "", Engine::SceneLoadMode::Single);
    RunFrames(1);
    ASSERT_TRUE(made) << "kept across the change of scene";
    DebugConsole::Run("app.debug.monitor false");
    EXPECT_EQ(shown(made), (std::array{false, false, false}));
    DebugConsole::Run("app.debug.monitor true");
    EXPECT_EQ(shown(made), (std::array{true, true, false}));
    // The template holds two overlays, so a second copy would give four. Inactive objects are
    // included because "Off" is not shown.
    EXPECT_EQ(Engine::Scenes::FindComponents<Engine::ProfilerOverlay>(Engine::Inactive::Include).size(), 2U)
        << "made once";
}

/// A tester selects an object by the name that its copy or window came from, walks to a child with "-" and back up with
/// "../" or "..\\"; an inactive copy is not found, and the scene's dump lists the active roots only.
TEST_F(Console, TheSelectionFindsCopiesByTheirNameAndWalksUpAndDown)
{
    const Ref<SceneObject> hud = SceneObject::Create("Hud(Clone)");
    const Ref<SceneObject> bar = SceneObject::Create("Bar", hud->transform());
    SceneObject::Create("Fill", bar->transform());
    const Ref<SceneObject> bag = SceneObject::Create("Bag [12]");
    SceneObject::Create("Gone(Clone)")->SetActive(false);
    struct Step {
        std::string_view path;
        Ref<SceneObject> selected;
    };
    // The steps depend on each other, as "-Bar" and the ways up start from the current selection.
    // "Hud" finds "Hud(Clone)" and "Bag" finds "Bag [12]". "Gone" finds nothing, because its
    // object is inactive, and leaves the bag selected.
    for (const Step& step : {Step{"Hud", hud}, Step{"-Bar", bar}, Step{"../", hud}, Step{"-Bar", bar},
                             Step{"..\\", hud}, Step{"Bag", bag}, Step{"Gone", bag}}) {
        SCOPED_TRACE(step.path);
        ConsoleCommands::app_debug_go_select(step.path);
        ASSERT_TRUE(ConsoleCommands::currentSelectGO());
        EXPECT_EQ(ConsoleCommands::currentSelectGO()->sceneObject(), step.selected);
    }
    EXPECT_EQ(log.Take("Target SceneObject can't be found at path: 'Gone'"), 1);

    log.Clear();
    ConsoleCommands::app_debug_dump_scene();
    // Each level is indented by four spaces below its parent.
    EXPECT_TRUE(Logged("\nHud(Clone)\n    Bar\n        Fill\n"));
    EXPECT_FALSE(Logged("Gone(Clone)"));
}

TEST_F(Console, TheSignInServicesAnswerWhatTheyKnowAndNoTokens)
{
    EXPECT_TRUE(DebugConsole::Run("app.social.fb.IsLoggedIn"));
    EXPECT_TRUE(Logged("app.social.fb.IsLoggedIn -> False"));
    EXPECT_TRUE(DebugConsole::Run("app.social.localUser"));
    EXPECT_TRUE(Logged(R"("platform": "Local")"));
    EXPECT_TRUE(Logged(R"("authenticated": false)"));
    // Without an account service, its commands do nothing.
    EXPECT_TRUE(DebugConsole::Run("app.service.auth.property.AccessToken"));
    EXPECT_FALSE(Logged("app.service.auth.property.AccessToken ->"));
    // The argument is parsed before the command runs, so a bad truth value makes the run fail even
    // though there is no account service.
    EXPECT_FALSE(DebugConsole::Run("app.service.auth.SignOut maybe"));
    EXPECT_EQ(log.Take("'maybe' is not a truth value"), 1);
}

/// A platform whose player has one friend, and that knows two other users.
class FriendlyPlatform final : public Engine::SocialPlatform {
public:
    std::string_view name() const override { return "Friendly"; }
    // Builds the user afresh from the two flags on each call, so a sign-in or a loading of friends
    // shows at the next call.
    LocalUser localUser() const override
    {
        LocalUser user;
        // Assigns the profile part only. The fields that LocalUser adds keep their defaults and
        // are filled in below.
        static_cast<UserProfile&>(user) = {.userName = "Ada", .id = "u1", .state = "Online"};
        user.authenticated = m_authenticated;
        // Until friends are loaded the list has no value, which is not the same as an empty list.
        if (m_hasFriends) {
            user.friends = std::vector<UserProfile>{{.userName = "Bo", .id = "u2", .isFriend = true}};
        }
        return user;
    }
    void Authenticate(std::function<void(bool, std::string_view)> done) override
    {
        m_authenticated = true;
        done(true, "welcome");
    }
    void LoadFriends(std::function<void(bool)> done) override
    {
        // Friends load only after a sign-in; before it the callback gets false.
        m_hasFriends = m_authenticated;
        done(m_hasFriends);
    }
    void LoadUsers(std::vector<std::string> ids,
                   std::function<void(const std::optional<std::vector<UserProfile>>&)> done) override
    {
        // Keeps the ids as they arrived, with repeats and unknown ones, so that the test can see
        // how the command split its argument.
        asked = ids;
        std::vector<UserProfile> known;
        for (const std::string& id : ids) {
            // An id that is not known is left out of the answer and does not make the request
            // fail.
            if (id == "u2" || id == "u3") {
                known.push_back({.userName = id == "u2" ? "Bo" : "Cy", .id = id, .isFriend = id == "u2"});
            }
        }
        done(known);
    }
    void ShowAchievementsUI() override { shown.emplace_back("achievements"); }
    void ShowLeaderboardUI() override { shown.emplace_back("leaderboard"); }

    std::vector<std::string> asked;
    std::vector<std::string> shown;

private:
    bool m_authenticated = false;
    bool m_hasFriends = false;
};

TEST_F(Console, TheSocialPlatformAnswersForItsLocalUserItsFriendsAndOtherUsers)
{
    // The offline platform refuses what it cannot do.
    EXPECT_TRUE(DebugConsole::Run("app.social.localUser.Authenticate"));
    EXPECT_EQ(log.Take("app.social.localUser.Authenticate -> (False, The platform is offline.)"), 1);
    EXPECT_TRUE(DebugConsole::Run("app.social.LoadUsers u2"));
    // The offline platform gives no answer to this one, so nothing is logged for it.
    EXPECT_EQ(log.Take("app.social.LoadUsers ->"), 0);

    const auto platform = std::make_shared<FriendlyPlatform>();
    // The test keeps its own pointer in order to read what the platform noted. The active platform
    // is global and is set back at the end.
    Engine::SocialPlatform::SetActive(platform);
    struct Case {
        std::string_view line;
        std::vector<std::string_view> logged;
    };
    // The order matters: loading friends fails before the sign-in and succeeds after it, and only
    // then does the local user list a friend.
    for (const Case& c : {
             Case{"app.social.localUser.LoadFriends", {"app.social.localUser.LoadFriends -> False"}},
             Case{"app.social.localUser.Authenticate", {"app.social.localUser.Authenticate -> (True, welcome)"}},
             Case{"app.social.localUser.LoadFriends", {"app.social.localUser.LoadFriends -> True"}},
             Case{"app.social.localUser",
                  {R"("userName": "Ada")", R"("state": "Online")", R"("platform": "Friendly")",
                   R"("authenticated": true)", R"("friends": [)", R"("userName": "Bo")", R"("isFriend": true)"}},
             Case{"app.social.LoadUsers \"u2|u3,,u4; u3\"", {R"("userName": "Bo")", R"("userName": "Cy")"}},
         }) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(DebugConsole::Run(c.line));
        for (const std::string_view text : c.logged) {
            EXPECT_TRUE(log.Contains(text)) << text;
        }
        // Without this, "Bo" from the local user's friends would satisfy the check of the next
        // case, which looks for the same name.
        log.Clear();
    }
    // The argument was split at bars, commas, semicolons and spaces. Empty pieces are dropped,
    // while the order and the second "u3" are kept.
    EXPECT_EQ(platform->asked, (std::vector<std::string>{"u2", "u3", "u4", "u3"}));

    EXPECT_TRUE(DebugConsole::Run("app.social.ShowAchievementsUI"));
    EXPECT_TRUE(DebugConsole::Run("app.social.ShowLeaderboardUI"));
    EXPECT_EQ(platform->shown, (std::vector<std::string>{"achievements", "leaderboard"}));
    Engine::SocialPlatform::SetActive(nullptr);
}

TEST_F(Console, TheSignInTellsWhatItKeptFromAnEarlierRunAndForgetsItOnceSignedOut)
{
    Engine::StandIns::Install();
    // The answer may come some frames later, so this runs the game until it is logged. Taking the
    // line out of the log matters, as otherwise the next call would stop waiting at the old
    // answer.
    const auto retrieve = [&](std::string_view expected) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(DebugConsole::Run("app.social.fb.Android.RetrieveLoginStatus"));
        EXPECT_TRUE(RunUntil([&] { return log.Contains("app.social.fb.Android.RetrieveLoginStatus -> "); }));
        EXPECT_EQ(log.Take(std::string("app.social.fb.Android.RetrieveLoginStatus -> ") + std::string(expected)), 1);
    };
    retrieve("Error: the sign-in service is not initialized");

    // Valid for this run only. After each further install the current service is fetched anew.
    auto& sdk = Engine::SocialSignIn::current();
    // Before Init the command reports an error; after it, with no token kept, a failure.
    sdk.Init([] {}, [](bool) {});
    retrieve("Failure: Access Token could not be retrieved");

    // A token kept by an earlier run is read when the service starts; the command names its user, never the token.
    Engine::Service<Engine::Preferences>().SetString(
        "SocialSignIn.token", Engine::Service<Engine::KeyStore>().Protect(
                                  R"({"token": "secret-token", "userId": "fb-7", "permissions": []})"));
    // Has to come after the token is stored, because the service reads it while starting.
    Engine::StandIns::Install();
    Engine::SocialSignIn::current().Init([] {}, [](bool) {});
    retrieve("Success: fb-7");
    EXPECT_FALSE(Logged("secret-token"));

    // Signed out, the next run starts signed out too.
    Engine::SocialSignIn::current().LogOut();
    Engine::StandIns::Install();
    Engine::SocialSignIn::current().Init([] {}, [](bool) {});
    retrieve("Failure: Access Token could not be retrieved");
}

/// A sign-in that grants whatever it is asked, at once, and notes how it was asked.
struct GrantingSignIn final : Engine::SocialSignIn {
    void LogInWithReadPermissions(std::vector<std::string> permissions,
                                  std::function<void(const LoginResult&)> done) override
    {
        Grant("read", std::move(permissions), done);
    }
    void LogInWithPublishPermissions(std::vector<std::string> permissions,
                                     std::function<void(const LoginResult&)> done) override
    {
        Grant("publish", std::move(permissions), done);
    }
    // Both ways of signing in end here and differ only in the word put before the permission. The
    // list must not be empty, since its first entry is read.
    void Grant(std::string kind, std::vector<std::string> permissions,
               const std::function<void(const LoginResult&)>& done)
    {
        // Read before the list is moved into the result on the next line, which leaves it without
        // its entries.
        asked = kind + ":" + permissions.front();
        done({.token = AccessToken{.token = "secret", .userId = "fb-9", .permissions = std::move(permissions)}});
    }
    std::string asked;
};

TEST_F(Console, EachSignInCommandAsksItsOwnPermission)
{
    auto owned = std::make_unique<GrantingSignIn>();
    // Taken before the ownership passes to the service. The object itself stays where it is, so
    // the reference remains good while it is installed.
    GrantingSignIn& sdk = *owned;
    Engine::SocialSignIn::Install(std::move(owned));
    struct Case {
        std::string_view command, asked;
    };
    for (const Case& c : {Case{"app.social.fb.LogInWithReadPermissions", "read:public_profile"},
                          Case{"app.social.fb.LogInWithPublishPermissions", "publish:publish_to_groups"}}) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(DebugConsole::Run(c.command));
        EXPECT_EQ(sdk.asked, c.asked);
        // The part after the colon: "read:public_profile" gives "public_profile", which the
        // command logs on the line below the user's id.
        const std::string granted = std::string(c.asked.substr(c.asked.find(':') + 1));
        EXPECT_EQ(log.Take(std::string(c.command) + " -> fb-9\n" + granted), 1);
    }
    // The granted token itself must not reach the log, only the user and the permissions.
    EXPECT_FALSE(Logged("secret"));
}

} // namespace
} // namespace TansyGame
