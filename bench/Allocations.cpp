#include "Allocations.h"

#include "engine/platform/RoomAllocator.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<uint64_t> g_allocations{0};

constexpr int kDepth = 48;
constexpr size_t kRoom = 1 << 16;

/// One allocation's return addresses, innermost first; unused entries are null.
using Stack = std::array<void*, kDepth>;

std::atomic<bool> g_recording{false};
std::atomic<size_t> g_kept{0};
std::atomic<uint64_t> g_lost{0};
Stack* g_stacks = nullptr;
thread_local bool t_inside = false;

// Never inlined into operator new, so that the two frames that it skips are always its own and operator new's: inlined,
// it skipped the allocating function's frame instead.
[[maybe_unused, gnu::noinline]] void Keep()
{
    if (!g_recording.load(std::memory_order_relaxed) || t_inside) {
        return;
    }
    t_inside = true;
    const size_t slot = g_kept.fetch_add(1, std::memory_order_relaxed);
    if (slot < kRoom) {
        Stack& stack = g_stacks[slot];
        stack.fill(nullptr);
        // The first two frames are Keep and operator new.
        void* frames[kDepth + 2];
        const int depth = backtrace(frames, kDepth + 2);
        std::copy(frames + std::min(depth, 2), frames + depth, stack.begin());
    } else {
        g_lost.fetch_add(1, std::memory_order_relaxed);
    }
    t_inside = false;
}

/// "function file:line" for each of the addresses, by the system's symbolizer; the raw address where there is none.
std::vector<std::string> Symbolize(const std::vector<void*>& addresses)
{
    std::vector<std::string> names(addresses.size());
    char input[] = "/tmp/allocation-stacks-XXXXXX";
    const int fd = mkstemp(input);
    if (fd < 0) {
        return names;
    }
    FILE* file = fdopen(fd, "w");
    for (void* address : addresses) {
        Dl_info info{};
        if (dladdr(address, &info) && info.dli_fname) {
            // A return address: the call lies just before it.
            const auto offset = reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
            std::fprintf(file, "\"%s\" 0x%zx\n", info.dli_fname, static_cast<size_t>(offset));
        } else {
            std::fprintf(file, "\"?\" 0x0\n");
        }
    }
    std::fclose(file);
    // Each address gives its function and place, and those of the calls inlined there, then an empty line.
    const std::string command = std::string("llvm-symbolizer --demangle --functions=short <") + input;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[4096];
        size_t index = 0;
        std::string function;
        bool odd = true;
        while (std::fgets(line, sizeof line, pipe) && index < names.size()) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
                text.pop_back();
            }
            if (text.empty()) {
                ++index;
                odd = true;
                continue;
            }
            if (odd) {
                function = text;
            } else {
                const size_t slash = text.rfind("/src/");
                const std::string place = slash == std::string::npos ? text : text.substr(slash + 1);
                // The innermost inlined call comes first; the address's own function last.
                names[index] =
                    names[index].empty() ? function + "  " + place : names[index] + "  <  " + function + "  " + place;
            }
            odd = !odd;
        }
        pclose(pipe);
    }
    std::remove(input);
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty() || names[i].rfind("??", 0) == 0) {
            char raw[32];
            std::snprintf(raw, sizeof raw, "%p", addresses[i]);
            names[i] = raw;
        }
    }
    return names;
}

} // namespace

uint64_t AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed) + Engine::RoomPages::reservations();
}

namespace AllocationStacks {

int Wanted()
{
    const char* value = std::getenv("BRIGHTMOOR_ALLOCATION_STACKS");
    return value ? std::clamp(std::atoi(value), 1, 200) : 0;
}

bool QuietOnly()
{
    const char* value = std::getenv("BRIGHTMOOR_ALLOCATION_STACKS");
    return value && std::string(value).find('q') != std::string::npos;
}

void Record(bool on)
{
    if (on && !g_stacks) {
        g_stacks = static_cast<Stack*>(std::calloc(kRoom, sizeof(Stack)));
        // The unwinder loads and allocates on its first use: have that happen now.
        void* frames[4];
        backtrace(frames, 4);
    }
    g_recording.store(on && g_stacks, std::memory_order_relaxed);
}

size_t Mark()
{
    return std::min(g_kept.load(std::memory_order_relaxed), kRoom);
}

void Forget(size_t mark)
{
    g_kept.store(std::min(mark, g_kept.load(std::memory_order_relaxed)), std::memory_order_relaxed);
}

void Print(const char* title, int most, double per)
{
    const bool was = g_recording.exchange(false);
    const size_t kept = Mark();
    std::map<Stack, int64_t> counts;
    for (size_t i = 0; i < kept; ++i) {
        ++counts[g_stacks[i]];
    }
    std::vector<std::pair<int64_t, const Stack*>> order;
    for (const auto& [stack, count] : counts) {
        order.emplace_back(count, &stack);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    order.resize(std::min(order.size(), static_cast<size_t>(most)));

    std::vector<void*> addresses;
    for (const auto& [count, stack] : order) {
        for (void* address : *stack) {
            if (address) {
                addresses.push_back(address);
            }
        }
    }
    const std::vector<std::string> names = Symbolize(addresses);
    std::fprintf(stderr, "\n== %s: %zu allocations kept (%.2f each), %zu stacks, %llu lost\n", title, kept,
                 static_cast<double>(kept) / per, counts.size(), static_cast<unsigned long long>(g_lost.load()));
    size_t at = 0;
    for (const auto& [count, stack] : order) {
        std::fprintf(stderr, "-- %lld (%.3f each)\n", static_cast<long long>(count), static_cast<double>(count) / per);
        for (void* address : *stack) {
            if (address) {
                std::fprintf(stderr, "     %s\n", names[at++].c_str());
            }
        }
    }
    g_kept.store(0);
    g_lost.store(0);
    g_recording.store(was);
}

} // namespace AllocationStacks

#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)

// The other forms of new and delete are defined by the standard library in terms of these and of free().
void* operator new(size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_recording.load(std::memory_order_relaxed)) {
        Keep();
    }
    void* memory = std::malloc(size ? size : 1);
    return memory ? memory : throw std::bad_alloc();
}

void* operator new(size_t size, std::align_val_t alignment)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_recording.load(std::memory_order_relaxed)) {
        Keep();
    }
    const auto step = static_cast<size_t>(alignment);
    void* memory = std::aligned_alloc(step, (size / step + 1) * step);
    return memory ? memory : throw std::bad_alloc();
}

#endif
