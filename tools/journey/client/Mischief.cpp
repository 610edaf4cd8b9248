#include "engine/core/Application.h"
#include "engine/core/Frame.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/math/Rect.h"
#include "engine/core/types/Register.h"
#include "engine/platform/net/Http.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "game/messages/GuideMessages.h"
#include "game/messages/LoginMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/net/messages/MessageFactory.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/framework/CommonUtilsWindows.h"
#include "game/ui/framework/Window.h"
#include "game/ui/framework/WindowsManager.h"
#include "game/ui/shell/RollUpTipsWindow.h"
#include "game/ui/widgets/UIText.h"
#include "journey/client/Nodes.h"
#include "journey/client/OtherThreads.h"
#include "kit/base/data/FastestBinaryReader.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/frame/GlobalUpdate.h"
#include "kit/base/runtime/frame/UpdateProxies.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Journey {

using namespace Engine;
using namespace TansyGame;

/// Ends the client with its status as the services end.
struct ExitAtTheEnd {
    ExitAtTheEnd() = default;
    ExitAtTheEnd(const ExitAtTheEnd&) = delete;
    ExitAtTheEnd& operator=(const ExitAtTheEnd&) = delete;
    ~ExitAtTheEnd() { std::_Exit(status); }

    int32_t status = 0;
};

namespace {

/// Moves the node so that the point of the screen `from` comes to `to`, both in pixels.
void MoveOnScreen(RectTransform& node, Vector2 from, Vector2 to)
{
    const auto* parent = node.parent() ? node.parent()->As<RectTransform>() : nullptr;
    const std::optional<Vector2> start = parent ? parent->ScreenToLocal(from) : std::nullopt;
    const std::optional<Vector2> end = parent ? parent->ScreenToLocal(to) : std::nullopt;
    if (!start || !end) {
        throw std::invalid_argument(node.path() + " lies on no canvas");
    }
    node.SetAnchoredPosition(node.anchoredPosition() + *end - *start);
}

RectTransform& ShownRect(const std::string& path)
{
    const Ref<Transform> node = FindNode(path);
    auto* rect = node ? node->As<RectTransform>() : nullptr;
    if (!rect) {
        throw std::invalid_argument("nothing shown at " + path);
    }
    return *rect;
}

} // namespace

/// Makes the client do what the runner has to cope with, for the journey that tests the runner.
struct Mischief {
    ENGINE_STRUCT(Mischief);

    static void LogError(const std::string& text) { OrvenKit::ULogFile::sharedInstance().LogError(text); }
    /// Two errors in one step, as a fault that trips another does.
    static void LogErrors(const std::string& first, const std::string& second)
    {
        LogError(first);
        LogError(second);
    }
    static void Quit() { Application::Quit(); }
    static void Die() { std::raise(SIGKILL); }
    /// Ends the client at once with that status, as one whose exit found memory never freed does.
    static void ExitWith(int32_t status) { std::_Exit(status); }
    /// The same as the client ends, once it has been told to quit.
    static void ExitWithWhenItEnds(int32_t status) { Service<ExitAtTheEnd>().status = status; }
    /// The next frame's update throws. A scene opened without the boot has the kit's updates from this on.
    static void ThrowInAnUpdate(const std::string& what)
    {
        Service<Mischief>().thrown = what;
        OrvenKit::PublishUpdateProxies();
        OrvenKit::EngineUtils::RegisterGlobalUpdate([] {
            if (const std::optional<std::string> what = std::exchange(Service<Mischief>().thrown, std::nullopt)) {
                throw std::runtime_error(*what);
            }
        });
    }

    /// Starts to fetch a file from the content server.
    static void Fetch(const std::string& path)
    {
        Service<Mischief>().request.emplace(HttpOptions{.url = Application::info().contentUrl + path});
    }

    /// The status and the body, once they are in.
    static std::optional<std::string> fetched()
    {
        const HttpRequest& request = Service<Mischief>().request.value();
        if (!request.isDone()) {
            return std::nullopt;
        }
        return fmt::format("{} {}", request.response().status, request.response().text());
    }

    /// The barest login, without the game's shell.
    static void ConnectAsGuest(int32_t port)
    {
        Mischief& self = Service<Mischief>();
        Networker& net = Networker::sharedInstance();
        self.guideList.reset();
        self.update = Frame::On(Phase::Update).Subscribe([&net] { net.Update(0); });
        self.handlers.Dispose();
        self.handlers.Bind(OnKey);
        self.handlers.Bind([&self](const Msg::G2U_VisitorUid& msg) { self.guestId = msg.m_uid; });
        self.handlers.Bind([&self](const Msg::G2U_GuideInfoList& msg) { self.guideList = msg.m_list.Count(); });
        net.defaultHandler = [](const BaseMessage&) { return true; };
        net.SetIPAddress("127.0.0.1", port);
        net.AsyncConnect();
    }

    static void OnKey(const Msg::G2U_ClientMsgKey& msg)
    {
        constexpr int8_t kGuestAndroid = 2;
        auto info = MakeShared<Msg::LoginBaseInfo>();
        info->m_accountType = kGuestAndroid;
        info->m_uid = Service<Mischief>().guestId;
        Networker::sharedInstance().SetSignedKey(msg.m_key);
        Send<Msg::U2G_RequestLogin>({.info = std::move(info)});
    }

    /// Raises the arrival of a server's message, made of the given bytes of its body, where only those that watch every
    /// message hear of it: the game's handlers do not, so that nothing of the game answers it.
    static void Overhear(const std::string& name, const std::string& hex)
    {
        const std::optional<MessageType> id = ParseEnum<MessageType>("MSG_" + name);
        if (!id) {
            throw std::invalid_argument("no such message: " + name);
        }
        std::vector<uint8_t> bytes;
        for (size_t at = 0; at + 1 < hex.size(); at += 2) {
            bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)));
        }
        OrvenKit::FastestBinaryReader reader{std::span<const uint8_t>(bytes)};
        Networker::sharedInstance().handleMessageHook.Raise(*MessageFactory::Create(*id, reader), 0, 0);
    }

    static void ShowTip(const std::string& words) { CommonUtils::ShowTips(words); }

    /// Lays a tip of the words beside those that rise, the middle of its plate's lower edge at a point of the screen,
    /// in pixels, where it stands for a second: the tips' window, open for a tip shown before, neither places it nor
    /// moves it.
    static void LayTipAt(const std::string& words, float x, float y) { LayTipFor(words, x, y, 1); }

    /// The same, for so many seconds of the game's time.
    static void LayTipFor(const std::string& words, float x, float y, float seconds)
    {
        const Ref<WindowsManager> manager = CommonUtils::GetWindowManager();
        const std::vector<Ref<Window>> open = manager ? manager->GetAllOpenWindows() : std::vector<Ref<Window>>{};
        const auto tips = std::ranges::find_if(open, [](const Ref<Window>& window) {
            return window && dynamic_cast<const RollUpTipsWindow*>(window.get()) != nullptr;
        });
        const std::vector<Ref<Transform>> items =
            tips == open.end() ? std::vector<Ref<Transform>>{} : (*tips)->transform()->children();
        const Ref<Transform> pattern = items.empty() ? nullptr : items.front();
        if (!pattern || !pattern->Find("Mid/Desc")) {
            throw std::logic_error("no tip has risen to lay another beside");
        }
        const Ref<SceneObject> item = pattern->sceneObject()->CloneUnder((*tips)->transform());
        item->transform()->Find("Mid/Desc")->GetComponent<UIText>()->SetText(words);
        item->GetComponent<CanvasGroup>()->SetAlpha(1);
        item->SetActive(true);
        auto& plate = *item->transform()->Find("Mid")->As<RectTransform>();
        const Rect seen = plate.screenRect();
        MoveOnScreen(*item->transform()->As<RectTransform>(), {seen.center().x, seen.y}, {x, y});
        Destroy(item, seconds);
    }

    /// Moves a shown node so far across the screen, in pixels, as a window that put it beside what was touched would.
    static void Shift(const std::string& path, float dx, float dy)
    {
        RectTransform& rect = ShownRect(path);
        const Vector2 middle = rect.screenRect().center();
        MoveOnScreen(rect, middle, middle + Vector2(dx, dy));
    }

    /// Makes a shown node so wide and so tall on the screen, in pixels, as a window that fits it to the screen would.
    static void Stretch(const std::string& path, float width, float height)
    {
        RectTransform& rect = ShownRect(path);
        const Rect seen = rect.screenRect();
        const Vector2 size(rect.size().x * width / seen.width, rect.size().y * height / seen.height);
        rect.SetSize(size);
    }

    /// Keeps a worker of the client's busy for so many seconds of the machine's time, as a long job does.
    static void WorkFor(double seconds)
    {
        Mischief& self = Service<Mischief>();
        self.worked = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        self.worker = std::jthread([&worked = self.worked, until] {
            while (std::chrono::steady_clock::now() < until) {
            }
            worked = true;
        });
    }

    static bool workDone() { return Service<Mischief>().worked; }

    /// The seconds of the machine's time that the last frame waited for the other threads before it ran.
    static double threadsWaited() { return std::chrono::duration<double>(LastWaitForOtherThreads()).count(); }

    /// The length of the login's last snapshot, once it is in.
    static std::optional<int32_t> guideSteps() { return Service<Mischief>().guideList; }

    std::optional<HttpRequest> request;
    NetMessageReg handlers;
    Subscription update;
    std::string guestId;
    std::optional<int32_t> guideList;
    std::optional<std::string> thrown;
    std::atomic<bool> worked = false;
    std::jthread worker;
};

ENGINE_REGISTER(Mischief)
{
    type.Method("LogError", &Mischief::LogError);
    type.Method("LogErrors", &Mischief::LogErrors);
    type.Method("Quit", &Mischief::Quit);
    type.Method("Die", &Mischief::Die);
    type.Method("ExitWith", &Mischief::ExitWith);
    type.Method("ExitWithWhenItEnds", &Mischief::ExitWithWhenItEnds);
    type.Method("ThrowInAnUpdate", &Mischief::ThrowInAnUpdate);
    type.Property("paused", &Application::isPaused);
    type.Method("Fetch", &Mischief::Fetch);
    type.Method("ConnectAsGuest", &Mischief::ConnectAsGuest);
    type.Method("Overhear", &Mischief::Overhear);
    type.Method("ShowTip", &Mischief::ShowTip);
    type.Method("LayTipAt", &Mischief::LayTipAt);
    type.Method("LayTipFor", &Mischief::LayTipFor);
    type.Method("Shift", &Mischief::Shift);
    type.Method("Stretch", &Mischief::Stretch);
    type.Method("WorkFor", &Mischief::WorkFor);
    type.Property("workDone", &Mischief::workDone);
    type.Property("threadsWaited", &Mischief::threadsWaited);
    type.Property("guideSteps", &Mischief::guideSteps);
    type.Property("fetched", &Mischief::fetched);
    type.Property("time", &Time::unscaledNow);
}

} // namespace Journey
