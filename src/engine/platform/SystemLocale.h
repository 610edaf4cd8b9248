#pragma once

#include "engine/core/DeviceProfile.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// The language, culture and region that a desktop's locale names, as a phone's settings would give them.
struct SystemLocale {
    SystemLanguage language = SystemLanguage::Unknown;
    std::string culture; ///< "zh-CN"
    std::string region;  ///< "CN"; empty where the locale names none
};

/// Reads a POSIX locale name, "zh_CN.UTF-8" or "fr_FR@euro". Nothing for "C", "POSIX", an empty name or a language that
/// the game does not know.
std::optional<SystemLocale> ParseLocaleName(std::string_view name);

/// The locale that the messages of a desktop program follow: the first of LC_ALL, LC_MESSAGES and LANG that is set,
/// read through `variable` (the environment's, unless a test gives its own).
std::optional<SystemLocale> LocaleOfEnvironment(const std::function<const char*(const char*)>& variable = nullptr);

/// Takes the locale's language, culture and region into the profile, where the environment names one.
void ApplyEnvironmentLocale(DeviceProfile& profile);

} // namespace Engine
