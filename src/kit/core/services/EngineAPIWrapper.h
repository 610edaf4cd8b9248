#pragma once

#include "kit/base/data/Dataset.h"

#include <functional>
#include <string_view>

namespace OrvenKit::EngineAPIWrapper {

/// Named values that last for the run and are never written to disk. An empty name holds nothing.
namespace RuntimePrefs {

Dataset& storage();

template <class T>
void Set(std::string_view name, const T& value)
{
    storage().Set(name, value);
}

/// False, and `value` set to zero, when there is none.
template <class T>
bool TryGetValue(std::string_view name, T& value)
{
    return storage().TryGetValue(name, value);
}

bool HasValue(std::string_view name);
bool Remove(std::string_view name);

} // namespace RuntimePrefs

enum class WeChatPlatform : int32_t { none, devtools, windows, ios, android, mac };

namespace Application {

/// False on mobile data.
bool isWifiEnabled();
/// `answered` hears at a later frame whether anything opened it; the game goes on meanwhile.
void OpenURL(std::string_view url, std::function<void(bool isOpened)> answered = {});

/// This build never runs inside a mini-game host.
constexpr bool isWXMiniProgramRuntime()
{
    return false;
}

constexpr bool isWXMiniProgram()
{
    return isWXMiniProgramRuntime();
}

constexpr WeChatPlatform wxPlatform()
{
    return WeChatPlatform::none;
}

} // namespace Application
} // namespace OrvenKit::EngineAPIWrapper
