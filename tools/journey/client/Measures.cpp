#include "journey/client/Measures.h"

#include "dynamo/files/AssetBundleCache.h"
#include "engine/core/Frame.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/entities/EntityWorld.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/drawing/DrawQueue.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/render/textures/Texture.h"
#include "engine/ui/canvas/Canvases.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/world/BattleComponents.h"

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)
namespace {

/// What operator new has handed out and not had back. The driver's own allocations do not come through it. The
/// sanitizers keep operator new for themselves, so their builds count nothing.
std::atomic<int64_t> g_newBytesInUse{0};

} // namespace
#endif

namespace Journey {

using namespace Engine;
using namespace TansyGame;

namespace {

using Figures = std::map<std::string, double>;

constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr double kKilobytesInMegabyte = 1024.0;
constexpr double kDisplayFrameMs = 1000.0 / 60;
constexpr double kPercentile = 0.99;
/// The user and system times are the 14th and 15th fields of a thread's stat line.
constexpr size_t kUserTimeAfterState = 11;

/// The libraries of the OpenGL driver, whose pages are not the game's own.
constexpr std::array kDriverLibraries = {"libgallium", "libLLVM", "/dri/", "libglapi", "_mesa", "libgbm"};

double Seconds(std::chrono::steady_clock::duration time)
{
    return std::chrono::duration<double>(time).count();
}

/// Processor seconds so far of each thread, by its kind: the main one, the driver's rasterisers, and the others.
Figures ThreadTimes()
{
    Figures times{{"mainCpu", 0}, {"rasterCpu", 0}, {"otherCpu", 0}};
    const auto tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    const std::string main = std::to_string(getpid());
    std::error_code error;
    for (std::filesystem::directory_iterator thread("/proc/self/task", error), end; !error && thread != end;
         thread.increment(error)) {
        std::string line;
        std::getline(std::ifstream(thread->path() / "stat"), line);
        const size_t open = line.find('(');
        const size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(open + 1, close - open - 1);
        std::istringstream fields(line.substr(close + 2));
        std::string skipped;
        for (size_t field = 0; field < kUserTimeAfterState; ++field) {
            fields >> skipped;
        }
        double user = 0;
        double system = 0;
        fields >> user >> system;
        const char* kind = thread->path().filename() == main ? "mainCpu"
                           : name.starts_with("llvmpipe")    ? "rasterCpu"
                                                             : "otherCpu";
        times[kind] += (user + system) / tick;
    }
    return times;
}

struct Measured {
    std::vector<double> frameMs;
    std::chrono::nanoseconds frameProcessor{};
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
    Figures threadTimesSince = ThreadTimes();
    uint64_t walksSince = Service<Canvases>().walkCount();
    uint64_t buildsSince = Service<DrawQueue>().buildCount();
    int64_t picturesSince = Service<RenderLoop>().shownPictures();
    int64_t inPlacesSince = Service<RenderLoop>().picturesInPlaces();
};

/// Frame times since the last Begin: how many, the mean, the median, the 99th percentile and the longest in ms, how
/// many took longer than a display frame at 60 Hz, the real seconds, and the processor seconds of each kind of thread.
/// The main thread's are also given for its frames alone (`frameCpu`), without the runner's work between them, and so
/// is how many pictures walked the canvases for their meshes (`canvasWalks`), how many draw lists were built
/// rather than kept (`drawListBuilds`), and how many pictures the window was given (`pictures`), of which so many
/// drawn only where they changed (`picturesInPlaces`).
Figures FrameFigures()
{
    const Measured& measured = Service<Measured>();
    std::vector<double> sorted = measured.frameMs;
    std::ranges::sort(sorted);
    const auto at = [&sorted](double fraction) {
        return sorted.empty() ? 0 : sorted[static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1))];
    };
    const auto count = static_cast<double>(sorted.size());
    Figures figures{
        {"count", count},
        {"meanMs", sorted.empty() ? 0 : std::accumulate(sorted.begin(), sorted.end(), 0.0) / count},
        {"medianMs", at(0.5)},
        {"p99Ms", at(kPercentile)},
        {"maxMs", sorted.empty() ? 0 : sorted.back()},
        {"slowFrames",
         static_cast<double>(std::ranges::count_if(sorted, [](double ms) { return ms > kDisplayFrameMs; }))},
        {"seconds", Seconds(std::chrono::steady_clock::now() - measured.since)},
        {"frameCpu", Seconds(measured.frameProcessor)},
        {"canvasWalks", static_cast<double>(Service<Canvases>().walkCount() - measured.walksSince)},
        {"drawListBuilds", static_cast<double>(Service<DrawQueue>().buildCount() - measured.buildsSince)},
        {"pictures", static_cast<double>(Service<RenderLoop>().shownPictures() - measured.picturesSince)},
        {"picturesInPlaces", static_cast<double>(Service<RenderLoop>().picturesInPlaces() - measured.inPlacesSince)},
    };
    for (const auto& [kind, seconds] : ThreadTimes()) {
        figures[kind] = seconds - measured.threadTimesSince.at(kind);
    }
    return figures;
}

/// The processor time of the whole process so far, user and system, in seconds.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// In MB: the resident set; the part of it that is the driver's libraries; the heap that malloc has handed out, to the
/// driver as well once there is a window; the part of that which came through operator new, which the driver's does
/// not; and the pixels of the textures, of which the driver keeps a copy of its own once they are drawn with.
Figures Memory()
{
    Figures figures{{"residentMb", 0}, {"driverLibrariesMb", 0}};
    std::ifstream maps("/proc/self/smaps");
    bool isDriver = false;
    for (std::string line; std::getline(maps, line);) {
        if (line.starts_with("Rss:")) {
            const double megabytes = std::stod(line.substr(4)) / kKilobytesInMegabyte;
            figures["residentMb"] += megabytes;
            figures["driverLibrariesMb"] += isDriver ? megabytes : 0;
        } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line.front())) != 0 &&
                   line.find('-') < line.find(' ')) {
            isDriver = std::ranges::any_of(
                kDriverLibraries, [&line](const char* library) { return line.find(library) != std::string::npos; });
        }
    }
    const struct mallinfo2 heap = mallinfo2();
    figures["heapInUseMb"] = static_cast<double>(heap.uordblks + heap.hblkhd) / kMegabyte;
    double bytes = 0;
    for (const Ref<Object>& object : Objects::All(TypeOf<Texture>())) {
        bytes += static_cast<double>(static_cast<const Texture&>(*object).pixelBytes());
    }
    figures["texturesMb"] = bytes / kMegabyte;
#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)
    figures["newInUseMb"] = static_cast<double>(g_newBytesInUse.load(std::memory_order_relaxed)) / kMegabyte;
#endif
    return figures;
}

/// Each live texture whose pixels the game holds, largest first: its name, its size, the MB of its pixels, and whether
/// the device's copy let them go (0 MB then). Tells what the `texturesMb` of `memory` is made of.
Value TextureFigures()
{
    struct Held {
        std::string name;
        int32_t width = 0;
        int32_t height = 0;
        double megabytes = 0;
        bool released = false;
    };
    std::vector<Held> held;
    for (const Ref<Object>& object : Objects::All(TypeOf<Texture>())) {
        const auto& texture = static_cast<const Texture&>(*object);
        held.push_back({texture.name(), texture.width(), texture.height(),
                        static_cast<double>(texture.pixelBytes()) / kMegabyte, texture.pixelsReleased()});
    }
    std::ranges::stable_sort(held, std::greater{}, &Held::megabytes);
    Value list = Value::List{};
    for (const Held& texture : held) {
        list.Add(Value::Map{{"name", texture.name},
                            {"width", texture.width},
                            {"height", texture.height},
                            {"mb", texture.megabytes},
                            {"released", texture.released}});
    }
    return list;
}

/// The living monsters of the running battle.
int32_t Monsters()
{
    const Ref<BattleScene> battle = BattleScene::Current();
    int32_t living = 0;
    if (battle) {
        battle->world().Query<ECS::MonsterComponent>().Without<ECS::DeadTag>().ForEach(
            [&living](const ECS::MonsterComponent&) { ++living; });
    }
    return living;
}

/// The last timed opening: the request, the frame after it, and the draw lists of that frame's picture.
struct Opening {
    std::chrono::steady_clock::duration request{};
    std::chrono::steady_clock::duration frame{};
    std::chrono::steady_clock::duration drawLists{};
    /// The main thread's processor time in the three, and what kept it off one.
    std::chrono::nanoseconds processor{};
    ThreadWaits waits;
    ThreadWaits beforeFrame;
    /// Null for the frame right after the request.
    std::function<bool()> hasOpened;
    bool isWaitingForFrame = false;
    bool isMeasured = false;
};

/// In ms, once the frame after the request has run: `requestMs`, `frameMs`, `drawListsMs` and their sum `ms`, and the
/// main thread's processor time in them, `cpuMs`, which falls short of `ms` by what the thread waited. Of that wait,
/// `runnableMs` it stood ready while the processors ran others, and the rest it slept; `switchesAsked` and
/// `switchesForced` count its switches away, and `bundleJobsWaited` with `bundleJobWaitMs` the bundles' jobs that it
/// waited for on a worker (`bundleJobsRunHere` those that it ran itself).
Value OpeningFigures()
{
    const Opening& opening = Service<Opening>();
    if (!opening.isMeasured) {
        return {};
    }
    const auto ms = [](std::chrono::steady_clock::duration time) { return Seconds(time) * 1000; };
    const ThreadWaits& waits = opening.waits;
    return Value::Map{
        {"requestMs", ms(opening.request)},
        {"frameMs", ms(opening.frame)},
        {"drawListsMs", ms(opening.drawLists)},
        {"ms", ms(opening.request + opening.frame + opening.drawLists)},
        {"cpuMs", ms(opening.processor)},
        {"runnableMs", ms(waits.runnable)},
        {"switchesAsked", static_cast<double>(waits.switchesAsked)},
        {"switchesForced", static_cast<double>(waits.switchesForced)},
        {"bundleJobsWaited", static_cast<double>(waits.bundleJobsWaited)},
        {"bundleJobWaitMs", ms(waits.bundleJobWaits)},
        {"bundleJobsRunHere", static_cast<double>(waits.bundleJobsRunHere)},
    };
}

/// What a journey reads of the client's speed and size.
struct Measures {
    ENGINE_STRUCT(Measures);

    static void Begin() { Service<Measured>() = Measured(); }
};

} // namespace

void BuildDrawLists()
{
    Service<Canvases>().UpdateBatches();
    std::vector<Ref<Camera>> cameras;
    Camera::CollectAll(cameras);
    DrawQueue& queue = Service<DrawQueue>();
    for (const Ref<Camera> camera : cameras) {
        if (camera && camera->isActiveAndEnabled()) {
            queue.Build(DrawView::Of(*camera));
        }
    }
    queue.Build(DrawView::Overlay());
}

ThreadWaits ThreadWaits::Now()
{
    ThreadWaits now;
    // The processor time, the run delay and the count of the thread's turns on a processor, in ns.
    int64_t onProcessor = 0;
    int64_t runDelay = 0;
    std::ifstream("/proc/thread-self/schedstat") >> onProcessor >> runDelay;
    now.runnable = std::chrono::nanoseconds(runDelay);
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    now.switchesAsked = usage.ru_nvcsw;
    now.switchesForced = usage.ru_nivcsw;
    const Dynamo::AssetBundleCache::JobWaits& jobs = Service<Dynamo::AssetBundleCache>().jobWaits();
    now.bundleJobsWaited = jobs.waited;
    now.bundleJobWaits = jobs.waitedTime;
    now.bundleJobsRunHere = jobs.ranHere;
    return now;
}

ThreadWaits ThreadWaits::operator-(const ThreadWaits& before) const
{
    return {
        .runnable = runnable - before.runnable,
        .switchesAsked = switchesAsked - before.switchesAsked,
        .switchesForced = switchesForced - before.switchesForced,
        .bundleJobsWaited = bundleJobsWaited - before.bundleJobsWaited,
        .bundleJobWaits = bundleJobWaits - before.bundleJobWaits,
        .bundleJobsRunHere = bundleJobsRunHere - before.bundleJobsRunHere,
    };
}

ThreadWaits& ThreadWaits::operator+=(const ThreadWaits& more)
{
    runnable += more.runnable;
    switchesAsked += more.switchesAsked;
    switchesForced += more.switchesForced;
    bundleJobsWaited += more.bundleJobsWaited;
    bundleJobWaits += more.bundleJobWaits;
    bundleJobsRunHere += more.bundleJobsRunHere;
    return *this;
}

std::chrono::nanoseconds ThreadProcessorTime()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

size_t FrameTimeBytes()
{
    return Service<Measured>().frameMs.capacity() * sizeof(double);
}

void BeginFrameTime()
{
    Opening& opening = Service<Opening>();
    if (opening.isWaitingForFrame) {
        opening.beforeFrame = ThreadWaits::Now();
    }
}

void RecordFrameTime(std::chrono::steady_clock::duration time, std::chrono::nanoseconds processor)
{
    Measured& measured = Service<Measured>();
    measured.frameMs.push_back(Seconds(time) * 1000);
    measured.frameProcessor += processor;
    Opening& opening = Service<Opening>();
    if (!opening.isWaitingForFrame) {
        return;
    }
    if (opening.hasOpened && !opening.hasOpened()) {
        // Kept up to date, as the pictures of a window would be.
        if (!Frame::isDrawn()) {
            BuildDrawLists();
        }
        return;
    }
    opening.isWaitingForFrame = false;
    opening.frame = time;
    opening.processor += processor;
    opening.waits += ThreadWaits::Now() - opening.beforeFrame;
    opening.drawLists = {};
    if (!Frame::isDrawn()) {
        const ThreadWaits waitsBefore = ThreadWaits::Now();
        const auto start = std::chrono::steady_clock::now();
        const std::chrono::nanoseconds processorBefore = ThreadProcessorTime();
        BuildDrawLists();
        opening.drawLists = std::chrono::steady_clock::now() - start;
        opening.processor += ThreadProcessorTime() - processorBefore;
        opening.waits += ThreadWaits::Now() - waitsBefore;
    }
    opening.isMeasured = true;
}

void TimeOpening(const std::function<void()>& request)
{
    // The picture before the request is brought up to date, so that the measure holds only what the opening changed.
    if (!Frame::isDrawn()) {
        BuildDrawLists();
    }
    Opening& opening = Service<Opening>();
    opening = {};
    const ThreadWaits waitsBefore = ThreadWaits::Now();
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::nanoseconds processorBefore = ThreadProcessorTime();
    request();
    opening.request = std::chrono::steady_clock::now() - start;
    opening.processor = ThreadProcessorTime() - processorBefore;
    opening.waits = ThreadWaits::Now() - waitsBefore;
    opening.isWaitingForFrame = true;
}

void TimeOpeningWhen(std::function<bool()> hasOpened)
{
    if (!Frame::isDrawn()) {
        BuildDrawLists();
    }
    Opening& opening = Service<Opening>();
    opening = {.hasOpened = std::move(hasOpened), .isWaitingForFrame = true};
}

ENGINE_REGISTER(Measures)
{
    type.Method("Begin", &Measures::Begin);
    type.Property("frames", &FrameFigures);
    type.Property("opening", &OpeningFigures);
    type.Property("cpuSeconds", &CpuSeconds);
    type.Property("memory", &Memory);
    type.Property("textures", &TextureFigures);
    type.Property("monsters", &Monsters);
}

} // namespace Journey

#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)

// The other forms of new are defined by the standard library in terms of these two, and those of delete in terms of
// the two below.
void* operator new(size_t size)
{
    void* memory = std::malloc(size ? size : 1);
    if (!memory) {
        throw std::bad_alloc();
    }
    g_newBytesInUse.fetch_add(static_cast<int64_t>(malloc_usable_size(memory)), std::memory_order_relaxed);
    return memory;
}

void* operator new(size_t size, std::align_val_t alignment)
{
    const auto step = static_cast<size_t>(alignment);
    void* memory = std::aligned_alloc(step, (size / step + 1) * step);
    if (!memory) {
        throw std::bad_alloc();
    }
    g_newBytesInUse.fetch_add(static_cast<int64_t>(malloc_usable_size(memory)), std::memory_order_relaxed);
    return memory;
}

void operator delete(void* memory) noexcept
{
    if (memory) {
        g_newBytesInUse.fetch_sub(static_cast<int64_t>(malloc_usable_size(memory)), std::memory_order_relaxed);
        std::free(memory);
    }
}

void operator delete(void* memory, std::align_val_t /*alignment*/) noexcept
{
    operator delete(memory);
}

void operator delete(void* memory, size_t /*size*/) noexcept
{
    operator delete(memory);
}

void operator delete(void* memory, size_t /*size*/, std::align_val_t /*alignment*/) noexcept
{
    operator delete(memory);
}

#endif
