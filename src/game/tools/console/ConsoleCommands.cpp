/*
 * Maps the names of console commands to static handlers, which turn a tester's text into calls on
 * the engine, the kit or the C library. The reflection commands share one path: ParseArguments
 * makes typed values of the text, Argument turns empty and "null" texts into no value, and Utils
 * does the call. The handlers here keep no state of their own; settings that must outlast the run,
 * such as debug mode and the login address, go into LocalPrefs and are saved at once. Debug mode
 * has the most steps and finds its server again by name under the program root.
 */
#include "game/tools/console/ConsoleCommands.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/types/Type.h"
#include "engine/platform/CrashReports.h"
#include "engine/platform/Json.h"
#include "engine/platform/console/DebugConsole.h"
#include "engine/platform/console/RemoteDebuggerServer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/login/LoginFlow.h"
#include "game/login/LoginPrefs.h"
#include "game/net/Networker.h"
#include "kit/base/logging/FunctionCallStack.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/text/PathText.h"
#include "kit/base/runtime/time/DateTime.h"
#include "kit/base/runtime/types/Reflection.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/lua/LuaStartup.h"
#include "kit/core/lua/LuaTasker.h"
#include "kit/core/lua/database/LuaDatabase.h"
#include "kit/core/lua/scripts/LuaSources.h"
#include "kit/core/lua/state/NativeLuaState.h"
#include "kit/core/native/DLLAPI.h"
#include "kit/core/native/NativeAPI.h"
#include "kit/core/presentation/Message.h"
#include "kit/core/services/FrameRateOverlay.h"
#include "launcher/boot/BehaviourEntry.h"
#include "launcher/debug/BootDiagnostics.h"
#include "launcher/debug/GOU_RemoteFileReceiver.h"
#include "launcher/net/WebGameProgressor.h"

#include <array>

namespace TansyGame {

namespace {

constexpr std::string_view kBuildGuidKey = "APP_BUILD_GUID";
constexpr std::string_view kNoChannelSdkKey = "APP_FORCE_NO_CHANNELSDK";
// Compared with a behaviour's type name before that behaviour is switched on or off, so it has to
// equal the name under which the type is registered.
constexpr std::string_view kRemoteDebuggerType = "RemoteDebuggerServer";

/// What a parsed argument stands for: a text of "null", in any case, is no value.
Value Argument(Value parsed)
{
    // An empty text counts as no value too. "NULL" gives an empty Value, while "nullable" stays a
    // text and a number passes through unchanged.
    if (parsed.isString() && (parsed.AsString().empty() || Text::EqualsIgnoreCase(parsed.AsString(), "null"))) {
        return {};
    }
    return parsed;
}

/// The bytes of a conversion as the C library made them, for a tester who reads its encoding.
std::string ListBytes(std::span<const char> bytes)
{
    // The bytes 41 and c3, both hexadecimal, give the list 0x41('A'),0xc3('?').
    std::string list;
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xc3 is negative and would fail the comparison with
        // 0x80 below, so it is made unsigned first.
        const auto byte = static_cast<uint8_t>(c);
        if (!list.empty()) {
            list += ",";
        }
        // A byte from 0x80 up is not a character by itself in UTF-8, so a question mark stands for
        // it and the log stays readable.
        list += StringUtils::Format("0x{0}('{1}')", fmt::format("{:x}", byte),
                                    byte >= 0x80 ? std::string("?") : std::string(1, c));
    }
    return list;
}

// A null host gives null, so the result of Root::Child can be passed in without a test.
Ref<Behaviour> FirstBehaviour(const Ref<Transform>& host)
{
    return host ? host->sceneObject()->GetComponent<Behaviour>() : nullptr;
}

// False for null as well, which lets app_dbgmode ask this first and read enabled() only after it.
bool IsRemoteDebugger(const Ref<Behaviour>& behaviour)
{
    return behaviour && behaviour->GetType().name() == kRemoteDebuggerType;
}

/// Step three of debug mode: the file receiver, wherever below the program root the console's own has been put.
void EnsureFileReceiver()
{
    // Inactive objects are searched too, so a receiver that is switched off still counts and no
    // second one is added. Port 0 is given when free ports are asked for, since a fixed port may
    // already be taken.
    const Ref<SceneObject> root = Root::node();
    if (root && !root->GetComponentInChildren<GOUtility::GOU_RemoteFileReceiver>(Inactive::Include)) {
        root->AddComponent<GOUtility::GOU_RemoteFileReceiver>()->Port =
            Launcher::BootDiagnostics::usesFreePorts() ? 0 : GOUtility::GOU_RemoteFileReceiver::kDefaultPort;
    }
}

// Puts a fresh clone of the template in the place of any earlier server and gives its first
// behaviour, without enabling it. Null means that the template did not load; the earlier server is
// gone by then.
Ref<Behaviour> LoadRemoteDebugger()
{
    if (const Ref<Transform> old = Root::Child(ConsoleCommands::RemoteDebuggerName)) {
        // The old server goes before the new one comes, so that a single child bears the name by
        // which Root::Child looks it up.
        DestroyNow(old->sceneObject());
        ULogFile::sharedInstance().Log("Destroy: {0}", ConsoleCommands::RemoteDebuggerName);
    }
    ULogFile::sharedInstance().Log("Load {0}...", ConsoleCommands::RemoteDebuggerName);
    const Ref<SceneObject> source = Resources::Load<SceneObject>(ConsoleCommands::kRemoteDebuggerTemplate);
    if (!source) {
        ULogFile::sharedInstance().Log("Load {0} failed.", ConsoleCommands::RemoteDebuggerName);
        return nullptr;
    }
    const Ref<SceneObject> server = source->CloneUnder(Root::root());
    // The clone needs this very name, because both the next load and the switching off in
    // app_dbgmode search for it.
    server->SetName(std::string(ConsoleCommands::RemoteDebuggerName));
    return FirstBehaviour(server->transform());
}

} // namespace

// The first text is what a tester types, the second its help. What a command takes follows from
// the parameters of its handler: app.dbgmode takes a bool, cs.rscall four texts. Changing a
// handler's signature therefore changes the command.
ENGINE_CONSOLE_COMMANDS(ConsoleCommands)
{
    using C = ConsoleCommands;
    console.Add("device.guid", "Show device GUID", &C::device_guid);
    console.Add("app.download.file", "Download any file to persistent path", &C::app_download_file);
    console.Add("app.download.bytes", "Download any file to memory", &C::app_download_bytes);
    console.Add("app.download.pkgx", "Download launcher expansion assetbundles", &C::app_download_pkgx);
    console.Add("app.download.pkgn", "Download expansion assetbundles with pkg id", &C::app_download_pkgn);
    console.Add("app.download.cancel", "Cancle downloading", &C::app_download_cancel);
    console.Add("app.system.encoding", "Show system encoding", &C::app_system_encoding);
    console.Add("app.default.encoding", "Show default encoding", &C::app_default_encoding);
    console.Add("app.nochannelsdk", "Force simulate sdk on mobile", &C::app_nochannelsdk);
    // The help of the reflection commands names the parameters in the order in which the handlers
    // declare them, so the two have to be changed together.
    console.Add("cs.rscall",
                "RflxStaticCall( string typeName, string funcName, string parameters, string assemblyName )",
                &C::cs_rflx_static_call);
    console.Add("cs.rset", "RflxSetValue( string typeName, string memberName, string value, string assemblyName )",
                &C::cs_rflx_set_value);
    console.Add("cs.rget", "RflxGetValue( string typeName, string memberName, string assemblyName )",
                &C::cs_rflx_get_value);
    console.Add("cs.findtype", "FindType( string typeName, string assemblyName )", &C::cs_file_type);
    console.Add("lua.dofile", "run a lua script from file", &C::lua_run_file);
    console.Add("crt.errno", "system call to c function 'errno'", &C::crt_errno);
    console.Add("crt.strerror", "system call to c function 'strerror'", &C::crt_strerror);
    console.Add("crt.setlocale", "system call to c function 'setlocale'", &C::crt_setlocale);
    console.Add("crt.wcstombs", "system call to c function 'wcstombs'", &C::crt_wcstombs);
    console.Add("crt.wctomb", "system call to c function 'wctomb'", &C::crt_wctomb);
    console.Add("app.outdate", "mark application needs to be updated from appstore.", &C::app_outdate);
    console.Add("app.dbgmode", "Active debug mode with an in-game-console", &C::app_dbgmode);
    console.Add("app.showbuildbot", "Show buildbot info", &C::app_showbuildbot);
    console.Add("app.removebuildguid", "remove build guid to re-install application on next reboot.",
                &C::app_remove_build_guid);
    console.Add("app.pause", "Pause application", &C::app_pause);
    console.Add("app.resume", "Resume application", &C::app_resume);
    console.Add("app.debug.monitor", "Show and Hide a profiler monitor", &C::app_debug_monitor);
    console.Add("app.debug.bundles", "Show and Hide the asset bundle manager", &C::app_debug_bundles);
    console.Add("app.debug.dumpscene", "Dump current scene hierarchy", &C::app_debug_dump_scene);
    console.Add("app.debug.go.select", "Select a SceneObject via hierarchy path", &C::app_debug_go_select);
    console.Add("app.debug.go.dump", "Dump all components on current selected SceneObject", &C::app_debug_go_dump);
    console.Add("game.loginip", "Set the login address after the next startup", &C::game_loginip);
    console.Add("game.showstack", "Show callstack on main thread", &C::game_showstack);
    console.Add("game.showcrash", "Show crash reports", &C::game_showcrash);
    console.Add("game.postprogress", "Post game progress action", &C::game_postprogress);
    console.Add("net.disconnect", "Disconnect networker.", &C::net_disconnect);
}

void ConsoleCommands::device_guid()
{
    const DeviceProfile& device = Application::profile();
    ULogFile::sharedInstance().Log("deviceUniqueIdentifier = {0}\ngraphicsDeviceID = {1}", device.deviceId,
                                   device.graphicsDeviceId);
}

// The program keeps all of its texts in UTF-8, whatever the device's own code page.
void ConsoleCommands::app_system_encoding()
{
    ULogFile::sharedInstance().Log("systemEncoding: '{0}'", "utf-8");
}

void ConsoleCommands::app_default_encoding()
{
    ULogFile::sharedInstance().Log("defaultEncoding: '{0}'", "utf-8");
}

void ConsoleCommands::app_nochannelsdk(bool flag)
{
    // Off is kept as the absence of the key, not as a stored 0. Nothing is saved when there was no
    // key to remove.
    if (flag) {
        LocalPrefs::SetInt(kNoChannelSdkKey, 1);
        LocalPrefs::Save();
        ULogFile::sharedInstance().Log("Force simulate sdk on {0}", EnumName(Application::profile().platform));
    } else if (LocalPrefs::HasKey(kNoChannelSdkKey)) {
        LocalPrefs::DeleteKey(kNoChannelSdkKey);
        LocalPrefs::Save();
    }
}

// Takes the typed pairs that ParseParams makes of the text, drops the type tag and keeps the
// order. The many held types come down to four: bool, text, double and int64_t. The list can be
// empty, so a caller has to test before it takes the first value.
std::vector<Value> ConsoleCommands::ParseArguments(std::string_view parameters)
{
    Game::Message::Params parsed;
    Game::Message::ParseParams(parsed, parameters);
    std::vector<Value> values;
    values.reserve(parsed.size());
    for (auto& [type, value] : parsed) {
        std::visit(
            [&values](auto& held) {
                using Held = std::decay_t<decltype(held)>;
                // A bool needs this branch, since the integer branch below would turn true into
                // the number 1. Moving is fine because the parsed list is local and not read
                // again.
                if constexpr (std::is_same_v<Held, bool> || std::is_same_v<Held, std::string>) {
                    values.emplace_back(std::move(held));
                } else if constexpr (std::is_same_v<Held, float>) {
                    values.emplace_back(static_cast<double>(held));
                } else {
                    // What is left has to convert to int64_t; a new kind of parameter that cannot
                    // do so stops the build here.
                    values.emplace_back(static_cast<int64_t>(held));
                }
            },
            value);
    }
    return values;
}

void ConsoleCommands::cs_rflx_static_call(std::string_view typeName, std::string_view funcName,
                                          std::string_view parameters, std::string_view assemblyName)
{
    Value::List arguments;
    // Nothing, or "null" as the whole text, means a call without arguments. A "null" among several
    // parameters is different: Argument makes it an empty value, and it keeps its place in the
    // list.
    if (!parameters.empty() && parameters != "null") {
        for (Value& parsed : ParseArguments(parameters)) {
            arguments.push_back(Argument(std::move(parsed)));
        }
    }
    const Value result = Utils::RflxStaticCall(typeName, funcName, arguments, assemblyName);
    UDebug::Print("RflxStaticCall( \"{0}\", \"{1}\", ..., \"{2}\" ) -> '{3}'", typeName, funcName, assemblyName,
                  result.ToString());
}

void ConsoleCommands::cs_rflx_set_value(std::string_view typeName, std::string_view memberName, std::string_view svalue,
                                        std::string_view assemblyName)
{
    // One value is set, so the first parsed one counts and any others are dropped. A text that
    // yields no value ends the command before the member is touched.
    std::vector<Value> parsed = ParseArguments(svalue);
    if (parsed.empty()) {
        return;
    }
    const Value value = Argument(std::move(parsed.front()));
    const bool done = Utils::RflxSetValue(typeName, memberName, value);
    UDebug::Print("RflxSetValue( \"{0}\", \"{1}\", {2}, \"{3}\" ) -> '{4}'", typeName, memberName, value.ToString(),
                  assemblyName, done);
}

void ConsoleCommands::cs_rflx_get_value(std::string_view typeName, std::string_view memberName,
                                        std::string_view assemblyName)
{
    const Value value = Utils::RflxGetValue(typeName, memberName, assemblyName);
    UDebug::Print("RflxGetValue( \"{0}\", \"{1}\", \"{2}\" ) -> '{3}'", typeName, memberName, assemblyName,
                  value.ToString());
}

void ConsoleCommands::cs_file_type(std::string_view typeName, std::string_view assemblyName)
{
    // An unknown type is null and is printed as an empty name.
    const Type* type = Utils::FindType(typeName);
    UDebug::Print("FindType( \"{0}\", \"{1}\" ) -> '{2}'", typeName, assemblyName,
                  type ? type->fullName() : std::string());
}

void ConsoleCommands::lua_run_file(std::string_view path)
{
    // The ending is compared with case, so "test.lua" and "test.luac" go on while "test.LUA" and
    // an empty path do nothing.
    if (path.empty() || !(path.ends_with(".lua") || path.ends_with(".luac"))) {
        return;
    }
    const std::string fullPath = ProjectPath::GetAssetRoot() + "/" + std::string(path);
    // The command may be typed before Lua is up, or when its database is gone; either case starts
    // Lua anew before the main thread is asked for.
    if (!LuaTasker::hasInitialized() || !LuaDatabase::sharedInstance()) {
        LuaStartup::ReInitialize();
    }
    // The tester names the file from the asset root, but the script is run by its path from the
    // Lua root, with forward slashes on each platform.
    const std::string scriptPath =
        Text::Replace(StringUtils::MakeRelativePath(ProjectPath::LUAFILE_LUA_ROOT(), fullPath), "\\", "/");
    const NativeLuaState L = LuaTasker::GetLuaMainThread();
    if (!L) {
        return;
    }
    // Whatever the script does, the stack is as it was when the command ends.
    const LuaStackGuard restore(L);
    // The script gets a new table as its environment, handed over by stack index. The index has to
    // be read right after the table is pushed, while it is still on top.
    L.NewTable();
    const int32_t environment = L.GetTop();
    LuaTasker::RunFileOnMainThreadEx(
        scriptPath,
        [](NativeLuaState state, std::string_view file) { return SourceCache::RawLoadFromFile(state, file); },
        EnvType::Default, environment);
}

void ConsoleCommands::crt_errno()
{
    ULogFile::sharedInstance().Log("errno: '{0}'", NativeCore::DLLAPI::crt_errno());
}

void ConsoleCommands::crt_strerror()
{
    ULogFile::sharedInstance().Log("strerror: '{0}'", NativeCore::DLLAPI::crt_strerror());
}

void ConsoleCommands::crt_setlocale(std::string_view category, std::string_view locale)
{
    if (category.empty()) {
        return;
    }
    // Trimmed and in capitals, so that " lc_ctype " finds LC_CTYPE.
    const std::string name = Text::ToUpper(Text::Trim(category));
    locale = Text::Trim(locale);
    // As in C, no locale at all only asks for the current one, whereas an empty text is a request
    // to change it. That is why "NULL" becomes nullopt and the empty text is passed on.
    const std::optional<std::string_view> asked =
        Text::EqualsIgnoreCase(locale, "NULL") ? std::nullopt : std::optional(locale);
    constexpr std::array<std::string_view, 6> kCategories = {"LC_ALL",      "LC_COLLATE", "LC_CTYPE",
                                                             "LC_MONETARY", "LC_NUMERIC", "LC_TIME"};
    std::string result;
    // The position in the list is the number handed on, 2 for LC_CTYPE, so the order of the names
    // must not change. A name that is not listed calls nothing and is logged with an empty result.
    for (size_t number = 0; number < kCategories.size(); ++number) {
        if (name == kCategories[number]) {
            result = NativeCore::NativeCommon::crt_setlocale(static_cast<int32_t>(number), asked);
        }
    }
    ULogFile::sharedInstance().Log("setlocale( {0}, '{1}' ) -> '{2}'", name,
                                   asked ? std::string(*asked) : std::string("NULL"), result);
}

void ConsoleCommands::crt_wcstombs(std::string_view str)
{
    if (str.empty()) {
        return;
    }
    constexpr int32_t kRoom = 1024;
    std::array<char, kRoom> destination{};
    const std::u16string source = Text::ToUtf16(str);
    // The last byte of the buffer is held back, so the conversion is offered 1023 of the 1024.
    const int32_t n = NativeCore::DLLAPI::crt_wcstombs(std::span(destination).first(kRoom - 1), source);
    std::string list;
    // Bytes are listed for a result from 1 to 1022. Zero, an error's negative result and a buffer
    // filled to its 1023 bytes are logged as the bare number.
    if (n >= 1 && n <= kRoom - 2) {
        destination[static_cast<size_t>(n)] = 0;
        list = ListBytes(std::span(destination).first(static_cast<size_t>(n)));
    }
    ULogFile::sharedInstance().Log("wcstombs( '{0}' ) -> {1}, ({2})", str, n, list);
}

void ConsoleCommands::crt_wctomb(std::string_view str)
{
    if (str.empty()) {
        return;
    }
    // A text of one NUL stands for C's call with a null buffer, which converts nothing and tells
    // whether the encoding has shift states.
    if (str == std::string_view("\0", 1)) {
        const int32_t shifts = NativeCore::DLLAPI::crt_wctomb({}, 0);
        // The NUL is added as a character, because inside the literal it would end the text there.
        ULogFile::sharedInstance().Log(std::string("wctomb( NULL, '") + '\0' + "' ) -> {0}", shifts);
        return;
    }
    std::array<char, 16> buffer{};
    const std::u16string units = Text::ToUtf16(str);
    // One call converts one UTF-16 unit, so the rest of the text is left out, both here and in the
    // log. The text is not empty, so there is a first unit.
    const int32_t n = NativeCore::DLLAPI::crt_wctomb(buffer, units.front());
    // An error or an empty result gives no list. The lower of the result and the buffer's 16 bytes
    // bounds the span, whatever number comes back.
    const std::string list =
        n > 0 ? ListBytes(std::span(buffer).first(std::min<size_t>(static_cast<size_t>(n), buffer.size()))) : "";
    ULogFile::sharedInstance().Log("wctomb( mb, '{0}' ) -> {1}, ({2})", Text::FromUtf16(units.substr(0, 1)), n, list);
}

void ConsoleCommands::app_outdate()
{
    LoginFlow::DoApplicationNeedToUpdatePrompt();
}

// The plain switches follow the flag in both directions. Switching on also stores the key, adds
// the file receiver if there is none and loads a new debugger server; switching off removes the
// key and disables the server. The last line logs the server's real state, which is false when its
// template did not load.
void ConsoleCommands::app_dbgmode(bool enable)
{
    UDebug::SetEnable(enable);
    ABMApi::SetDebugMode(enable);
    Launcher::BehaviourEntry::ActiveIngameDebugConsole(enable);
    Ref<Behaviour> server;
    if (enable) {
        LocalPrefs::SetInt(Launcher::BootDiagnostics::kDebugModeKey, 1);
        LocalPrefs::Save();
        ULogFile::sharedInstance().Log("active debug mode.");
        EnsureFileReceiver();
        server = LoadRemoteDebugger();
        if (server && !server->enabled() && IsRemoteDebugger(server)) {
            if (const Ref<RemoteDebuggerServer> remote = server.As<RemoteDebuggerServer>();
                remote && Launcher::BootDiagnostics::usesFreePorts()) {
                // The port is set while the behaviour is still off, so that it is in place when
                // enabling starts the server.
                remote->Port = 0;
            }
            server->SetEnabled(true);
        }
    } else {
        if (LocalPrefs::HasKey(Launcher::BootDiagnostics::kDebugModeKey)) {
            LocalPrefs::DeleteKey(Launcher::BootDiagnostics::kDebugModeKey);
            LocalPrefs::Save();
            ULogFile::sharedInstance().Log("deactive debug mode.");
        }
        // The server is only disabled and stays under the root; the next switching on destroys and
        // replaces it. The file receiver is left as it is.
        server = FirstBehaviour(Root::Child(RemoteDebuggerName));
        if (server && server->enabled() && IsRemoteDebugger(server)) {
            server->SetEnabled(false);
        }
    }
    FrameRateOverlay::Show(enable);
    ULogFile::sharedInstance().Log("{0} active = {1}", RemoteDebuggerName,
                                   IsRemoteDebugger(server) && server->enabled());
}

void ConsoleCommands::app_showbuildbot()
{
    const Value* buildbot = ApplicationStreamingAssetsLoader::Config::global().Find("buildbot");
    // A missing entry and one that is not a map are both reported as not found.
    if (buildbot && buildbot->isMap()) {
        ULogFile::sharedInstance().Log("buildbot info:\n{0}\n", Json::Write(*buildbot, Json::Style::Indented));
    } else {
        ULogFile::sharedInstance().Log("buildbot info not found.");
    }
}

void ConsoleCommands::app_remove_build_guid()
{
    if (!LocalPrefs::HasKey(kBuildGuidKey)) {
        return;
    }
    // Read before the key is deleted, because the log line still needs it.
    const std::string guid = LocalPrefs::GetString(kBuildGuidKey);
    LocalPrefs::DeleteKey(kBuildGuidKey);
    LocalPrefs::Save();
    ULogFile::sharedInstance().Log("Remove current build guid: '{0}'", guid);
}

void ConsoleCommands::app_pause()
{
    Time::SetScale(0);
    ULogFile::sharedInstance().Log("Time.timeScale = 0");
}

void ConsoleCommands::app_resume()
{
    // Sets the normal scale, not the one in force before app_pause, which is not remembered.
    Time::SetScale(1);
    ULogFile::sharedInstance().Log("Time.timeScale = 1");
}

void ConsoleCommands::game_loginip(std::string_view address)
{
    // Split at the first colon: "host:8080" has it at 4 and gives "host" and 8080. Without a
    // colon, or with nothing before it, the command does nothing.
    const size_t colon = address.find(':');
    if (address.empty() || colon == std::string_view::npos || colon == 0) {
        return;
    }
    // The port is read before anything is stored, so "host:x" leaves the earlier address and port
    // together as they were.
    const std::optional<int32_t> port = Text::ParseInt32(Text::Trim(address.substr(colon + 1)));
    if (!port) {
        return;
    }
    LocalPrefs::SetString(LoginPrefs::PrefsKey_Login_IP_Override, Text::Trim(address.substr(0, colon)));
    LocalPrefs::SetInt(LoginPrefs::PrefsKey_Login_Port_Override, *port);
    LocalPrefs::Save();
    Engine::Log::Info(StringUtils::Format("game.loginip: {0}", address));
}

void ConsoleCommands::game_showstack()
{
    ULogFile::sharedInstance().Log(FunctionCallStack::sharedInstance().Dump(false));
}

void ConsoleCommands::game_showcrash()
{
    for (const CrashReport& report : CrashReports::All()) {
        // A report without text is passed over, as its time alone would tell nothing.
        if (!report.text.empty()) {
            ULogFile::sharedInstance().Log("crash time: {0}\n\n{1}\n",
                                           Utils::UnixTimeMSToDateTime(report.unixMilliseconds).ToString(),
                                           report.text);
        }
    }
}

void ConsoleCommands::game_postprogress(std::string_view actionId)
{
    const std::optional<int32_t> action = Text::ParseInt32(actionId);
    if (!action) {
        ULogFile::sharedInstance().LogError("parse number failed: '{0}'", actionId);
        return;
    }
    WebGameProgressor::Post(*action, WebGameProgressor::URLDefault(), false, true);
}

void ConsoleCommands::net_disconnect()
{
    // Asked first, so that the command does not reach for a networker when there is none to
    // disconnect.
    if (!Networker::valid()) {
        ULogFile::sharedInstance().Log("[ConsoleMethod] net.disconnect failed.");
        return;
    }
    Networker::sharedInstance().Disconnect(true, false);
}

} // namespace TansyGame
