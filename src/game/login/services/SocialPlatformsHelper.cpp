/*
 * Answers which social platforms and sign-in types can be used, switches the engine's active
 * platform, and offers console commands to try the platform and the Facebook sign-in by hand. The
 * availability answers, the current type and the init flags live in one shared State. IsSupported
 * is the gate: SetCurrent, Active and both flag methods refuse a type it turns down before they
 * change the current type, the platform or a flag. Active switches the engine's platform and then
 * records the type through SetCurrent, while SetCurrent alone leaves the engine's platform as it
 * was. The console commands go round that gate and call the engine's services directly.
 */
#include "game/login/services/SocialPlatformsHelper.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/core/types/Type.h"
#include "engine/platform/Json.h"
#include "engine/platform/OnlineServices.h"
#include "engine/platform/console/DebugConsole.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/core/services/EngineAPIWrapper.h"

#include <map>

namespace TansyGame {

using namespace OrvenKit;

namespace {

/// The page of the social sign-in service, which its client registers.
constexpr std::string_view kSignInEntry = "Engine.StandIns.SocialSignInPage";

/// The client is there, and its service answers.
bool HasSocialSignIn()
{
    // The lookup comes first, so the service is not asked at all when the client's page is not
    // registered.
    return Engine::Types::Find(kSignInEntry) && Engine::SocialSignIn::current().isAvailable();
}

// Everything the static methods share. The accessors hand out references into it, so an answer
// settled through one caller holds for all the others.
struct State {
    SocialPlatformType active = SocialPlatformType::Unknown;
    // Keyed by the number of the SocialPlatformType; bit 0 of the value is the init flag. A type
    // without a record counts as not initialised.
    std::map<int32_t, int32_t> initRecords;

    // False means not in the build: isAvailable then answers false without running a check.
    SdkAvailability apple{false};
    SdkAvailability google{false};
    SdkAvailability weChatBrenn{false};
    SdkAvailability weChatQuess{false};
    SdkAvailability googlePlay{false};
    // The one SDK here with a check. In the editor it stops before the client is looked up. The
    // first answer sticks, so asking before the client has registered its page would leave
    // Facebook off for the whole run.
    SdkAvailability facebook{true, [] { return !EngineUtils::isEditor() && HasSocialSignIn(); }};
};

State& socialPlatformsHelperState()
{
    return Engine::Service<State>();
}

/// A platform that a sign-in brings: it behaves as the offline one, under its own name.
class NamedPlatform final : public Engine::SocialPlatform {
public:
    // Keeps only a view of the name, so the text must outlive the platform; the callers of
    // Activate pass string literals.
    explicit NamedPlatform(std::string_view name) : m_name(name)
    {
        ULogFile::sharedInstance().Log("Initializing the {0} instance.", m_name);
    }

    std::string_view name() const override { return m_name; }

private:
    std::string_view m_name;
};

// Makes the platform of that name the engine's active one. Instances are kept by name, so
// switching away and back reuses the same object and the "Initializing" line is logged once per
// name. The map keys are views too, and rely on the same long-lived literals.
void Activate(std::string_view name)
{
    struct Instances {
        std::map<std::string_view, std::shared_ptr<NamedPlatform>> byName;
    };
    // Taken by reference, so that filling an empty slot below also stores the new platform in the
    // map for the next call.
    auto& instance = Engine::Service<Instances>().byName[name];
    if (!instance) {
        instance = std::make_shared<NamedPlatform>(name);
    }
    ULogFile::sharedInstance().Log("Activating {0}.", name);
    Engine::SocialPlatform::SetActive(instance);
    // Reads the name back from the engine instead of repeating the argument, so the log shows what
    // is really active after the switch.
    ULogFile::sharedInstance().Log("{0} activated: {1}", name, Engine::SocialPlatform::active()->name());
}

} // namespace

namespace {

/// The console's commands of the social platform, "app.social", and of the Facebook sign-in, "app.social.fb". They log
/// what the platform or the SDK answers, and never a token.
struct SocialCommands {
    static void Log(std::string_view command, const auto& value)
    {
        ULogFile::sharedInstance().Log("{0} -> {1}", command, value);
    }

    static Engine::Value ProfileToJson(const Engine::SocialPlatform::UserProfile& user)
    {
        return Engine::Value::Map{
            {"userName", user.userName}, {"id", user.id}, {"isFriend", user.isFriend}, {"state", user.state}};
    }

    static std::string Printed(const Engine::Value& dump)
    {
        return Engine::Json::Write(dump, Engine::Json::Style::Indented);
    }

    // Dumps the local user as a profile plus the fields that only the local user has. The
    // "friends" key is left out when there is no list, which sets it apart from an empty list.
    static void LocalUser()
    {
        const auto& platform = Engine::SocialPlatform::active();
        const Engine::SocialPlatform::LocalUser user = platform->localUser();
        Engine::Value dump = ProfileToJson(user);
        dump.Set("platform", std::string(platform->name()));
        dump.Set("authenticated", user.authenticated);
        dump.Set("underage", user.underage);
        if (user.friends) {
            Engine::Value::List friends;
            std::ranges::transform(*user.friends, std::back_inserter(friends), ProfileToJson);
            dump.Set("friends", std::move(friends));
        }
        Log("app.social.localUser", Printed(dump));
    }

    static void Authenticate()
    {
        Engine::SocialPlatform::active()->Authenticate([](bool success, std::string_view message) {
            ULogFile::sharedInstance().Log("app.social.localUser.Authenticate -> ({0}, {1})", success, message);
        });
    }

    static void LoadFriends()
    {
        Engine::SocialPlatform::active()->LoadFriends(
            [](bool success) { Log("app.social.localUser.LoadFriends", success); });
    }

    static void LoadUsers(std::string_view userIds)
    {
        // The length 6 is needed because the separators include a null character, at which a plain
        // literal would end. Empty pieces are dropped, so "a, b|c" gives "a", "b" and "c" although
        // a comma and a space stand side by side.
        std::vector<std::string> ids =
            Engine::Text::SplitAny(userIds, std::string_view("|,; \0\n", 6), Engine::Text::EmptyPieces::Drop);
        Engine::SocialPlatform::active()->LoadUsers(
            std::move(ids), [](const std::optional<std::vector<Engine::SocialPlatform::UserProfile>>& users) {
                // An absent answer is treated as an empty list, so it logs nothing; otherwise each
                // user gets an entry of its own.
                for (const auto& user : users ? *users : std::vector<Engine::SocialPlatform::UserProfile>{}) {
                    Log("app.social.LoadUsers", Printed(ProfileToJson(user)));
                }
            });
    }

    static void ShowAchievementsUI() { Engine::SocialPlatform::active()->ShowAchievementsUI(); }
    static void ShowLeaderboardUI() { Engine::SocialPlatform::active()->ShowLeaderboardUI(); }

    static void IsInitialized() { Log("app.social.fb.IsInitialized", Engine::SocialSignIn::current().isInitialized()); }
    static void IsLoggedIn() { Log("app.social.fb.IsLoggedIn", Engine::SocialSignIn::current().isLoggedIn()); }

    // Starts the Facebook SDK, or returns without a log line when it is already initialised. It
    // leaves the flag that CheckSDKInitFlag reads untouched.
    static void Init()
    {
        Engine::SocialSignIn& sdk = Engine::SocialSignIn::current();
        if (sdk.isInitialized()) {
            return;
        }
        sdk.Init(
            [] {
                // The callback asks the service for its state, because being called does not by
                // itself mean success. ActivateApp is called only once the SDK reports itself
                // initialised.
                Engine::SocialSignIn& done = Engine::SocialSignIn::current();
                if (done.isInitialized()) {
                    ULogFile::sharedInstance().Log("app.social.fb.Init -> Facebook SDK correctly initializated.");
                    done.ActivateApp();
                } else {
                    ULogFile::sharedInstance().LogError("app.social.fb.Init -> Failed to Initialize the Facebook SDK.");
                }
            },
            [](bool) {});
    }

    // Does nothing, and logs nothing, unless the SDK is initialised and someone is logged in. The
    // logged value is read after the call, so true means that the login is really gone.
    static void LogOut()
    {
        Engine::SocialSignIn& sdk = Engine::SocialSignIn::current();
        if (sdk.isInitialized() && sdk.isLoggedIn()) {
            sdk.LogOut();
            Log("app.social.fb.LogOut", !sdk.isLoggedIn());
        }
    }

    /// Logs the user id of the sign-in, then each granted permission on a line of its own.
    static std::function<void(const Engine::SocialSignIn::LoginResult&)> LogLogIn(std::string_view command)
    {
        // The callback keeps a view of the command and may run after this method has returned, so
        // the command must be a literal or live as long.
        return [command](const Engine::SocialSignIn::LoginResult& result) {
            // Without a token the text stays empty and the line ends after the arrow. With user id
            // "42" and one permission "public_profile" it becomes "42", a line break, then
            // "public_profile".
            std::string text = result.token ? result.token->userId : "";
            for (const std::string& granted : result.token ? result.token->permissions : std::vector<std::string>{}) {
                text += "\n" + granted;
            }
            Log(command, text);
        };
    }

    static void LogInWithReadPermissions()
    {
        Engine::SocialSignIn::current().LogInWithReadPermissions({"public_profile"},
                                                                 LogLogIn("app.social.fb.LogInWithReadPermissions"));
    }
    static void LogInWithPublishPermissions()
    {
        Engine::SocialSignIn::current().LogInWithPublishPermissions(
            {"publish_to_groups"}, LogLogIn("app.social.fb.LogInWithPublishPermissions"));
    }

    /// The error and the raw answer stand as the service gave them, null for none.
    static Engine::Value ResultToJson(const Engine::SocialSignIn::Result& result)
    {
        Engine::Value dump = Engine::Value::Map{
            {"Error", result.error.empty() ? Engine::Value() : Engine::Value(result.error)},
            {"RawResult", result.rawResult.empty() ? Engine::Value() : Engine::Value(result.rawResult)}};
        // From here on a key appears only when it has something to say, so a missing "Cancelled"
        // means that the request was not cancelled.
        if (result.cancelled) {
            dump.Set("Cancelled", true);
        }
        if (!result.errorDictionary.empty()) {
            Engine::Value errors = Engine::Value::Map{};
            for (const auto& [key, text] : result.errorDictionary) {
                errors.Set(key, text);
            }
            dump.Set("ErrorDictionary", std::move(errors));
        }
        // The type is tested before the size, so an answer that is not a map is left out just as
        // an empty one is.
        if (result.resultDictionary.isMap() && result.resultDictionary.size() > 0) {
            dump.Set("ResultDictionary", result.resultDictionary);
        }
        return dump;
    }

    // The text fields are written even when empty. The friend ids and the birthday are optional,
    // and their keys are missing when the service gave none.
    static Engine::Value FacebookProfileToJson(const Engine::SocialSignIn::Profile& profile)
    {
        Engine::Value dump = Engine::Value::Map{
            {"UserID", profile.userId},     {"FirstName", profile.firstName}, {"MiddleName", profile.middleName},
            {"LastName", profile.lastName}, {"Name", profile.name},           {"Email", profile.email},
            {"ImageURL", profile.imageUrl}, {"LinkURL", profile.linkUrl},     {"AgeRange", profile.ageRange},
            {"Hometown", profile.hometown}, {"Location", profile.location},   {"Gender", profile.gender}};
        if (profile.friendIds) {
            Engine::Value friends = Engine::Value::List{};
            for (const std::string& id : *profile.friendIds) {
                friends.Add(id);
            }
            dump.Set("FriendIDs", std::move(friends));
        }
        if (profile.birthday) {
            dump.Set("Birthday", *profile.birthday);
        }
        return dump;
    }

    static void ShareLink(std::string_view url)
    {
        Engine::SocialSignIn::current().ShareLink(url, [](const Engine::SocialSignIn::ShareResult& result) {
            Engine::Value dump = ResultToJson(result);
            dump.Set("PostId", result.postId);
            Log("app.social.fb.ShareLink", Printed(dump));
        });
    }

    static void AppId() { Log("app.social.fb.AppId", Engine::SocialSignIn::current().appId()); }
    /// Whether there is one: the token itself is a secret.
    static void ClientToken() { Log("app.social.fb.ClientToken", Engine::SocialSignIn::current().hasClientToken()); }
    static void GraphApiVersion()
    {
        Log("app.social.fb.GraphApiVersion", Engine::SocialSignIn::current().graphApiVersion());
    }
    static void LimitAppEventUsage()
    {
        Log("app.social.fb.LimitAppEventUsage", Engine::SocialSignIn::current().limitAppEventUsage());
    }

    static void ClearAppLink() { Engine::SocialSignIn::current().ClearAppLink(); }

    // The common result fields are logged even when no profile came, so a failed request still
    // shows its error.
    static void CurrentProfile()
    {
        Engine::SocialSignIn::current().CurrentProfile([](const Engine::SocialSignIn::ProfileResult& result) {
            Engine::Value dump = ResultToJson(result);
            if (result.profile) {
                dump.Set("CurrentProfile", FacebookProfileToJson(*result.profile));
            }
            Log("app.social.fb.CurrentProfile", Printed(dump));
        });
    }

    static void GetAppLink()
    {
        Engine::SocialSignIn::current().GetAppLink([](const Engine::SocialSignIn::AppLinkResult& result) {
            Engine::Value dump = ResultToJson(result);
            dump.Set("Url", result.url);
            dump.Set("TargetUrl", result.targetUrl);
            dump.Set("Ref", result.ref);
            Log("app.social.fb.GetAppLink", Printed(dump));
        });
    }

    static void RetrieveLoginStatus()
    {
        Engine::SocialSignIn::current().RetrieveLoginStatus([](const Engine::SocialSignIn::LoginResult& result) {
            constexpr std::string_view kCommand = "app.social.fb.Android.RetrieveLoginStatus";
            // The error is tested before the token, so an answer that carries both is reported as
            // an error. A missing token without an error gets its own message.
            if (!result.error.empty()) {
                Log(kCommand, "Error: " + result.error);
            } else if (!result.token) {
                Log(kCommand, "Failure: Access Token could not be retrieved");
            } else {
                Log(kCommand, "Success: " + result.token->userId);
            }
        });
    }
};

} // namespace

// Ties each command name to its handler. LoadUsers and ShareLink take one text argument, the
// others none. The handlers that log repeat their command name in the text, so a renamed command
// has to be changed in both places.
ENGINE_CONSOLE_COMMANDS(SocialCommands)
{
    using S = SocialCommands;
    console.Add("app.social.localUser", "", &S::LocalUser);
    console.Add("app.social.localUser.Authenticate", "", &S::Authenticate);
    console.Add("app.social.localUser.LoadFriends", "", &S::LoadFriends);
    console.Add("app.social.LoadUsers", "", &S::LoadUsers);
    console.Add("app.social.ShowAchievementsUI", "", &S::ShowAchievementsUI);
    console.Add("app.social.ShowLeaderboardUI", "", &S::ShowLeaderboardUI);
    console.Add("app.social.fb.IsInitialized", "", &S::IsInitialized);
    console.Add("app.social.fb.IsLoggedIn", "", &S::IsLoggedIn);
    console.Add("app.social.fb.Init", "", &S::Init);
    console.Add("app.social.fb.LogOut", "", &S::LogOut);
    console.Add("app.social.fb.LogInWithReadPermissions", "", &S::LogInWithReadPermissions);
    console.Add("app.social.fb.LogInWithPublishPermissions", "", &S::LogInWithPublishPermissions);
    console.Add("app.social.fb.Android.RetrieveLoginStatus", "", &S::RetrieveLoginStatus);
    console.Add("app.social.fb.ShareLink", "", &S::ShareLink);
    console.Add("app.social.fb.AppId", "", &S::AppId);
    console.Add("app.social.fb.ClientToken", "", &S::ClientToken);
    console.Add("app.social.fb.GraphApiVersion", "", &S::GraphApiVersion);
    console.Add("app.social.fb.LimitAppEventUsage", "", &S::LimitAppEventUsage);
    console.Add("app.social.fb.ClearAppLink", "", &S::ClearAppLink);
    console.Add("app.social.fb.CurrentProfile", "", &S::CurrentProfile);
    console.Add("app.social.fb.GetAppLink", "", &S::GetAppLink);
}

// Settles the answer on the first call and then repeats it. An SDK in the build without a check
// counts as available.
bool SdkAvailability::isAvailable()
{
    if (!m_sdk) {
        m_checked = false;
    } else if (!m_checked) {
        // A check that throws leaves the SDK off.
        m_checked = false;
        // Should the check throw, the exception leaves this call with m_checked already false, so
        // the next call skips the check and answers false.
        m_checked = !m_check || m_check();
    }
    // Every path to this line has filled m_checked, so it can be read. When the check says false,
    // m_sdk turns false as well, and later calls take the first branch without running the check
    // again.
    m_sdk = *m_checked;
    return m_sdk;
}

SdkAvailability& AuthenticationProvidersSDK::Apple()
{
    return socialPlatformsHelperState().apple;
}

SdkAvailability& AuthenticationProvidersSDK::Google()
{
    return socialPlatformsHelperState().google;
}

SdkAvailability& AuthenticationProvidersSDK::WeChat_Brenn()
{
    return socialPlatformsHelperState().weChatBrenn;
}

SdkAvailability& AuthenticationProvidersSDK::WeChat_Quess()
{
    return socialPlatformsHelperState().weChatQuess;
}

SdkAvailability& SocialPlatformsHelper::GooglePlaySDK()
{
    return socialPlatformsHelperState().googlePlay;
}

SdkAvailability& SocialPlatformsHelper::FacebookSDK()
{
    return socialPlatformsHelperState().facebook;
}

// Asked anew on each call, unlike the SDKs above, whose first answer is kept.
bool SocialPlatformsHelper::WeChatSDK_isAvailable()
{
    return EngineAPIWrapper::Application::isWXMiniProgram();
}

bool SocialPlatformsHelper::IsSupported(SocialPlatformType type)
{
    switch (type) {
    // These two need no SDK. Accepting Unknown lets Active(Unknown) bring back the offline
    // platform.
    case SocialPlatformType::Unknown:
    case SocialPlatformType::Local:
        return true;
    case SocialPlatformType::GooglePlay:
        return GooglePlaySDK().isAvailable();
    case SocialPlatformType::Facebook:
        return FacebookSDK().isAvailable();
    case SocialPlatformType::WeChat:
        return WeChatSDK_isAvailable();
    default:
        return false;
    }
}

// Sign-in types are judged apart from platforms, but Google Play, Facebook and WeChat use the same
// answers in both overloads. WeChat_Quess and WeChat_Brenn have switches of their own and do not
// follow the mini program test.
bool SocialPlatformsHelper::IsSupported(AuthenticationType type)
{
    switch (type) {
    case AuthenticationType::Local:
    case AuthenticationType::Password:
    case AuthenticationType::Anonymous:
        return true;
    case AuthenticationType::Google:
        return AuthenticationProvidersSDK::Google().isAvailable();
    case AuthenticationType::GooglePlay:
        return GooglePlaySDK().isAvailable();
    case AuthenticationType::Apple:
        return AuthenticationProvidersSDK::Apple().isAvailable();
    case AuthenticationType::Facebook:
        return FacebookSDK().isAvailable();
    case AuthenticationType::WeChat:
        return WeChatSDK_isAvailable();
    case AuthenticationType::WeChat_Quess:
        return AuthenticationProvidersSDK::WeChat_Quess().isAvailable();
    case AuthenticationType::WeChat_Brenn:
        return AuthenticationProvidersSDK::WeChat_Brenn().isAvailable();
    default:
        return false;
    }
}

SocialPlatformType SocialPlatformsHelper::current()
{
    return socialPlatformsHelperState().active;
}

// The current type starts as Unknown, so SetCurrent(Unknown) on a fresh state returns false, as
// does any repeated call.
bool SocialPlatformsHelper::SetCurrent(SocialPlatformType type)
{
    if (!IsSupported(type) || IsCurrent(type)) {
        return false;
    }
    // Logged before the assignment, while current() still gives the old type.
    ULogFile::sharedInstance().GLog(LogGroupName, "Set SocialPlatform type: '{0}' -> '{1}'",
                                    Engine::EnumName(current()), Engine::EnumName(type));
    socialPlatformsHelperState().active = type;
    return true;
}

bool SocialPlatformsHelper::Active(SocialPlatformType type)
{
    if (!IsSupported(type)) {
        return false;
    }
    switch (type) {
    case SocialPlatformType::Unknown:
    case SocialPlatformType::Local:
        Engine::SocialPlatform::SetActive(nullptr);
        // Clearing the platform must leave the offline one active. If it does not, the recorded
        // type stays as it was and the caller gets false.
        if (!Engine::SocialPlatform::active()->isOffline()) {
            return false;
        }
        break;
    case SocialPlatformType::GooglePlay:
        return false;
    case SocialPlatformType::AppleGameCenter:
        Activate("AppleGameCenterPlatform");
        break;
    case SocialPlatformType::Facebook:
        Activate("FacebookPlatform");
        break;
    case SocialPlatformType::WeChat:
        Activate("WeChatPlatform");
        break;
    default:
        // IsSupported refuses every other type.
        return false;
    }
    // The result is dropped on purpose: it is false when the type is already current, yet
    // activating the same platform again still counts as success.
    SetCurrent(type);
    return true;
}

// Looks the record up with find, so that asking never creates one. An unsupported type reads as
// false even if a flag was stored for it.
bool SocialPlatformsHelper::CheckSDKInitFlag(SocialPlatformType type)
{
    if (!IsSupported(type)) {
        return false;
    }
    const auto found = socialPlatformsHelperState().initRecords.find(static_cast<int32_t>(type));
    return found != socialPlatformsHelperState().initRecords.end() && (found->second & 1) != 0;
}

bool SocialPlatformsHelper::SetSDKInitFlag(SocialPlatformType type, bool value)
{
    if (!IsSupported(type)) {
        return false;
    }
    // Creates a record of 0 when there is none yet, even if the flag is being cleared.
    int32_t& flags = socialPlatformsHelperState().initRecords[static_cast<int32_t>(type)];
    // Changes bit 0 alone: flags of 2 become 3 when set, and 3 goes back to 2 when cleared.
    flags = value ? flags | 1 : flags & ~1;
    return true;
}

// Tries the types whose number lies above Local and stops at the first supported one. Password and
// Anonymous are supported without an SDK, so true does not prove that a sign-in SDK works. The
// call may also settle the Facebook answer for the run.
bool SocialPlatformsHelper::HasAnyNonLocalAuthenticationType()
{
    for (const Engine::EnumEntry& entry : Engine::EnumEntries<AuthenticationType>()) {
        const auto type = static_cast<AuthenticationType>(entry.value);
        if (type > AuthenticationType::Local && IsSupported(type)) {
            return true;
        }
    }
    return false;
}

} // namespace TansyGame
