#include "engine/core/Text.h"
#include "kit/core/native/DLLAPI.h"
#include "kit/core/native/library/Common.h"

#include <algorithm>
#include <atomic>
#include <clocale>
#include <csignal>
#include <cstdlib>

namespace OrvenKit::NativeCore {
namespace {

using namespace Library;

std::atomic<DLLAPI::SigHandleHook> g_signalHook = nullptr;
thread_local int32_t t_guardDepth = 0;

void OnMemoryFault(int code)
{
    const DLLAPI::SigHandleHook hook = g_signalHook;
    if (hook != nullptr && t_guardDepth > 0) {
        Attempt(0, [&] { return hook(code); });
    }
    std::signal(code, SIG_DFL);
    std::raise(code);
}

} // namespace

int32_t DLLAPI::crt_errno()
{
    return errno;
}

std::string DLLAPI::crt_strerror()
{
    return std::generic_category().message(errno);
}

const char* DLLAPI::crt_setlocale(int32_t category, const char* locale)
{
    constexpr std::array kCategories{LC_ALL, LC_COLLATE, LC_CTYPE, LC_MONETARY, LC_NUMERIC, LC_TIME};
    const auto index = static_cast<size_t>(category);
    return index < kCategories.size() ? std::setlocale(kCategories[index], locale) : nullptr;
}

int32_t DLLAPI::crt_wcstombs(std::span<char> destination, std::u16string_view source)
{
    const std::u32string characters = Text::Decode(Text::FromUtf16(source));
    const std::wstring wide(characters.begin(), characters.end());
    return static_cast<int32_t>(std::wcstombs(destination.data(), wide.c_str(), destination.size()));
}

int32_t DLLAPI::crt_wctomb(std::span<char> destination, char16_t character)
{
    if (destination.empty()) {
        return std::wctomb(nullptr, 0);
    }
    return destination.size() >= MB_CUR_MAX ? std::wctomb(destination.data(), character) : kFailed;
}

int32_t DLLAPI::SigHandle_Setup(SigHandleHook hook)
{
    g_signalHook = hook;
    return std::signal(SIGSEGV, hook != nullptr ? OnMemoryFault : SIG_DFL) != SIG_ERR ? 1 : 0;
}

int32_t DLLAPI::SigHandle_BeginPCall()
{
    return ++t_guardDepth;
}

void DLLAPI::SigHandle_EndPCall()
{
    t_guardDepth = std::max(t_guardDepth - 1, 0);
}

void DLLAPI::OrvenKit_DebugBreak()
{
    // A debugger stops at the signal even though it is ignored; without one, nothing happens.
    const auto previous = std::signal(SIGTRAP, SIG_IGN);
    std::raise(SIGTRAP);
    std::signal(SIGTRAP, previous);
}

void DLLAPI::OrvenKit_CrashMe()
{
    std::raise(SIGSEGV);
    std::abort();
}

void DLLAPI::OrvenKit_Math_Mat4_Inverse(Matrix4x4& out, const Matrix4x4& matrix)
{
    out = Inverse(matrix);
}

void DLLAPI::OrvenKit_Math_Mat4_Mul(Matrix4x4& out, const Matrix4x4& left, const Matrix4x4& right)
{
    out = left * right;
}

void DLLAPI::OrvenKit_Math_Mat4_Mul_P3Array(std::span<Vector3> out, const Matrix4x4& matrix,
                                            std::span<const Vector3> points)
{
    for (size_t i = 0; i < std::min(out.size(), points.size()); ++i) {
        out[i] = matrix.MultiplyPoint(points[i]);
    }
}

} // namespace OrvenKit::NativeCore
