/*
 * Captures the calling thread's return addresses and turns each into a line of text. The
 * descriptions come from a cache that all threads share under a lock.
 */
#include "kit/base/logging/UDebug.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace OrvenKit::UDebug {
namespace {

constexpr int32_t kDeepestStack = 128;

using Frames = std::array<void*, kDeepestStack>;

std::string Demangled(const char* symbol)
{
    // The demangler allocates with malloc, so the result needs free. It gives null for a name that
    // isn't mangled, such as a C function's, and the symbol is then used unchanged.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, nullptr),
                                                           std::free);
    return name ? name.get() : symbol;
}

/// Line numbers would take seconds to look up, so a frame names its module and the offset that addr2line takes.
std::string Describe(void* returnAddress)
{
    // A return address lies just after the call, possibly already in the next function; one byte
    // back is inside the call.
    const char* const call = static_cast<const char*>(returnAddress) - 1;
    Dl_info info{};
    if (dladdr(call, &info) == 0) {
        return {};
    }
    const std::string_view module = info.dli_fname;
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    return StringUtils::Format("{0}(at {1}+0x{2:x}: 0)", info.dli_sname != nullptr ? Demangled(info.dli_sname) : "?",
                               module.substr(module.rfind('/') + 1), call - static_cast<const char*>(info.dli_fbase));
}

/// The search for a symbol is slow, and an error tends to come again from the same place.
std::string DescribeCached(void* returnAddress)
{
    static std::mutex mutex;
    static std::unordered_map<void*, std::string> known;
    const std::lock_guard lock(mutex);
    const auto [entry, isNew] = known.try_emplace(returnAddress);
    if (isNew) {
        entry->second = Describe(returnAddress);
    }
    return entry->second;
}

} // namespace

[[gnu::noinline]] std::string GetCallStack(int32_t skipFrame, int32_t maxFrame, std::string_view prefix)
{
    Frames frames{};
    const int32_t depth = backtrace(frames.data(), kDeepestStack);
    const int32_t first = std::clamp(skipFrame, 0, depth);
    // With depth 10, skipFrame 3 and maxFrame 4, first is 3 and end is 7, so frames 3 to 6 are
    // listed. Frame 0 is this function.
    const int32_t end = maxFrame < 1 ? depth : first + std::min(maxFrame, depth - first);

    std::string text(prefix);
    if (!text.empty()) {
        text += '\n';
    }
    for (int32_t i = first; i < end; ++i) {
        text += DescribeCached(frames[static_cast<size_t>(i)]) + '\n';
    }
    return end < depth ? text + "...\n" : text;
}

[[gnu::noinline]] int32_t GetCallStackSize()
{
    Frames frames{};
    // Leaves out this function's own frame.
    return backtrace(frames.data(), kDeepestStack) - 1;
}

} // namespace OrvenKit::UDebug
