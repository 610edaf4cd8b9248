/*
 * Serves the desktop through SDL, child processes and the list of network interfaces, with the
 * installed device held by a service. OpenUrl checks the address on the calling thread and gives
 * Launch to a worker, whose result reaches the callback through a shared flag. Openers that
 * outlast Launch's wait go into a list under a mutex; later launches and the destructor go through
 * it to collect those that have ended.
 */
#include "engine/platform/Device.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/core/types/Register.h"

#include <SDL.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

extern char** environ;

namespace Engine {

namespace {

constexpr std::string_view kOpenableSchemes[] = {"http://", "https://", "mailto:"};

/// The desktop's program that shows an address in the program that the user chose for it.
constexpr const char* kOpener = "xdg-open";
/// It hands the address on and ends, saying by its exit whether anything took it. One that is still running after this
/// long runs the browser in its own stead, which has opened the address.
constexpr auto kOpenerPatience = std::chrono::seconds(3);
constexpr auto kOpenerPoll = std::chrono::milliseconds(10);

struct InstalledDevice {
    std::unique_ptr<Device> device = std::make_unique<Device>();
};

// Without a video driver, or with one of SDL's two that show nothing, the clipboard functions keep
// to m_clipboard.
bool HasDesktop()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && driver != std::string_view("offscreen") && driver != std::string_view("dummy");
}

bool IsConnected(const ifaddrs& interface)
{
    // An interface may have no address at all, and its family must not be read through the null
    // pointer.
    const int family = interface.ifa_addr ? interface.ifa_addr->sa_family : AF_UNSPEC;
    return (interface.ifa_flags & IFF_UP) != 0 && (family == AF_INET || family == AF_INET6);
}

} // namespace

// What a script that plays the game reads of the installed device.
ENGINE_REGISTER(Device)
{
    type.Property("clipboard", +[] { return Device::current().clipboard(); });
    type.Property("lastOpenedUrl", +[] { return Device::current().lastOpenedUrl(); });
}

Device& Device::current()
{
    return *Service<InstalledDevice>().device;
}

void Device::Install(std::unique_ptr<Device> device)
{
    // Null brings back the plain desktop device, so current() has an object to refer to. The
    // device replaced is destroyed here, which waits for its launches and ends references taken
    // from current() before.
    Service<InstalledDevice>().device = device ? std::move(device) : std::make_unique<Device>();
}

Reachability Device::reachability() const
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        // Not knowing must not keep the game from trying.
        return Reachability::ViaLocalNetwork;
    }
    bool connected = false;
    for (const ifaddrs* interface = interfaces; interface; interface = interface->ifa_next) {
        connected |= IsConnected(*interface);
    }
    freeifaddrs(interfaces);
    return connected ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
}

std::string Device::clipboard() const
{
    if (!HasDesktop()) {
        return m_clipboard;
    }
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void Device::SetClipboard(std::string_view text)
{
    // Kept with a desktop too: it gives SDL the terminated string that a view does not promise.
    m_clipboard = text;
    if (HasDesktop()) {
        SDL_SetClipboardText(m_clipboard.c_str());
    }
}

void Device::OpenUrl(std::string_view url, OpenAnswer answered)
{
    m_lastOpenedUrl = url;
    const auto isSchemeOfUrl = [&](std::string_view scheme) { return Text::StartsWithIgnoreCase(url, scheme); };
    // Shared because the job and the answer both outlive this call. The job sets it and the answer
    // reads it; for a refused address nobody sets it, and it stays false.
    auto isOpened = std::make_shared<bool>(false);
    auto answer = [isOpened, answered = std::move(answered)] {
        if (answered) {
            answered(*isOpened);
        }
    };
    if (!std::ranges::any_of(kOpenableSchemes, isSchemeOfUrl)) {
        // Posted and not called directly, so that a refusal, like a launch, is answered after
        // OpenUrl has returned.
        Dispatcher::Post(std::move(answer));
        return;
    }
    // Drops finished launches, so that the list does not grow with every address opened.
    std::erase_if(m_launches, [](const WorkerTask& launch) { return launch.isDone(); });
    // The job takes its own copy of the address, since the view may end with this call. It holds a
    // bare pointer to the device, which is why the destructor waits.
    m_launches.push_back(Dispatcher::RunOnWorker([this, isOpened, url = std::string(url)] { *isOpened = Launch(url); },
                                                 std::move(answer)));
}

bool Device::Vibrate(std::span<const int64_t> milliseconds, std::span<const int32_t> amplitudes)
{
    // Written over the last one's lists, whose room a pattern of the same length or shorter reuses.
    m_lastVibration.milliseconds.assign(milliseconds.begin(), milliseconds.end());
    m_lastVibration.amplitudes.assign(amplitudes.begin(), amplitudes.end());
    ++m_vibrationCount;
    return false;
}

Device::~Device()
{
    // The jobs use the members, so they must end before those go. After the wait no worker can add
    // another opener, and the last reaping sees the full list.
    for (const WorkerTask& launch : m_launches) {
        launch.Wait();
    }
    ReapOpeners();
}

bool Device::Launch(const std::string& url)
{
    ReapOpeners();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keeps the opener, and a browser running in its place, from reading the game's input or
    // writing into its output.
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null",
                                         descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    }
    // The list must end with null. The address travels as one argument, with no shell on the way
    // to split or expand it. The casts only fit the C signature, which does not change the
    // strings.
    std::array<char*, 3> arguments{const_cast<char*>(kOpener), const_cast<char*>(url.c_str()), nullptr};
    pid_t opener = 0;
    // Gives the error number as its result and does not set errno.
    const int error = posix_spawnp(&opener, kOpener, &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return false;
    }
    for (const auto until = std::chrono::steady_clock::now() + kOpenerPatience;
         std::chrono::steady_clock::now() < until;) {
        int status = 0;
        // With WNOHANG this gives 0 while the opener runs, its id once it has ended, and -1 when
        // it cannot be waited for. An exit other than 0, or an end by a signal, counts as not
        // opened.
        const pid_t ended = waitpid(opener, &status, WNOHANG);
        if (ended == opener) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (ended < 0) {
            return false;
        }
        std::this_thread::sleep_for(kOpenerPoll);
    }
    // Still running when the time is up, which counts as opened. The id is kept because a child
    // that ends stays a zombie until somebody waits for it.
    const std::lock_guard lock(m_openersMutex);
    m_openers.push_back(opener);
    return true;
}

void Device::ReapOpeners()
{
    const std::lock_guard lock(m_openersMutex);
    std::erase_if(m_openers, [](pid_t opener) {
        int status = 0;
        // Only 0 means still running. An ended opener gives its id and one that is no child any
        // more gives -1, and both leave the list.
        return waitpid(opener, &status, WNOHANG) != 0;
    });
}

} // namespace Engine
