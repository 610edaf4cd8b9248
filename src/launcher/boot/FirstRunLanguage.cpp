/*
 * Picks the game's language from the device on the first run and leaves it alone afterwards; the
 * presence of one saved key tells the two apart. The device's culture is tried first, then its
 * system language, then an ordered list of fallbacks. A language is taken only if the game's mask
 * allows it and it is not already current. The work runs inside `PCall`, so that a failure here
 * does not stop the boot.
 */
#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/locale/Locale.h"
#include "launcher/boot/BootSteps.h"

#include <algorithm>
#include <optional>

namespace Launcher {

namespace {

constexpr std::string_view kSystemLanguageKey = "APP_SYSTEM_LANGUAGE";

// Finds the enumerator by its spelling, so "pt-BR" is looked up as `pt_BR`. The two names handled
// first are mapped by hand, and a name that matches no enumerator gives `NotSet`.
Language OfCulture(std::string_view culture)
{
    if (culture == "zh-CHS") {
        return Language::zh_Hans;
    }
    if (culture == "zh-CHT") {
        return Language::zh_Hant;
    }
    return ParseEnum<Language>(Text::Replace(culture, "-", "_")).value_or(Language::NotSet);
}

std::vector<Language> OfTraditionalChinese(std::string_view region)
{
    if (region != "HK" && region != "MO" && region != "TW" && region != "SG") {
        return {};
    }
    // The dereference relies on `Language` having `zh_HK`, `zh_MO`, `zh_TW` and `zh_SG`, so a
    // region added to the test above needs its enumerator too. "TW" gives `zh_TW`, `zh_Hant`,
    // `zh`, in that order.
    return {*ParseEnum<Language>("zh_" + std::string(region)), Language::zh_Hant, Language::zh};
}

/// The language that the system's own setting names, when it names exactly one.
std::optional<Language> OfSystem(SystemLanguage language)
{
    using enum Language;
    switch (language) {
    case SystemLanguage::English:
        return en;
    case SystemLanguage::French:
        return fr;
    case SystemLanguage::Indonesian:
        return id;
    case SystemLanguage::Japanese:
        return ja;
    case SystemLanguage::Korean:
        return ko;
    case SystemLanguage::Russian:
        return ru;
    case SystemLanguage::Thai:
        return th;
    case SystemLanguage::Vietnamese:
        return vi;
    default:
        return std::nullopt;
    }
}

/// What a system setting may be shown in when the device's own choice is not offered, the best first.
std::vector<Language> FallbacksOf(const DeviceProfile& device)
{
    using enum Language;
    switch (device.language) {
    case SystemLanguage::Chinese:
        return {zh_CN, zh, zh_Hans};
    case SystemLanguage::ChineseSimplified:
        return {zh_Hans, zh_CN, zh};
    case SystemLanguage::ChineseTraditional:
        return OfTraditionalChinese(device.region);
    case SystemLanguage::English:
        return {en};
    default:
        return {};
    }
}

void ChooseLanguage(const DeviceProfile& device)
{
    // Saved before a choice is made, so the key is there even if a later step throws, and the next
    // run does not choose again.
    LocalPrefs::SetString(kSystemLanguageKey, EnumName(device.language));
    LocalPrefs::Save();
    ULogFile::sharedInstance().Log(
        "CurrentCulture.Name = '{0}', CurrentRegion.Name = '{1}', Application.systemLanguage = '{2}'", device.culture,
        device.region, device.language);

    const std::vector<Language> allowed = Localization::Helper::ConvertLanguageMaskToList(Locale::curLanguagesMask());
    const auto isAllowed = [&](Language language) { return std::ranges::find(allowed, language) != allowed.end(); };
    const auto take = [](Language language) {
        Locale::SetCurLanguage(language);
        Locale::Save();
    };

    Language candidate = OfCulture(device.culture);
    if (candidate == Language::NotSet || !isAllowed(candidate)) {
        // If "fr-CA" is not offered and the system is set to French, `fr` becomes the candidate. A
        // system language without a single match, such as Chinese, keeps the culture's candidate,
        // which the next test then turns down.
        candidate = OfSystem(device.language).value_or(candidate);
    }
    if (candidate != Language::NotSet && candidate != Locale::curLanguage() && isAllowed(candidate)) {
        take(candidate);
        return;
    }
    // A device choice that is already the current language still lets the system's fallbacks decide.
    const std::vector<Language> fallbacks = FallbacksOf(device);
    const auto best = std::ranges::find_if(fallbacks, isAllowed);
    // The first allowed fallback decides: when it is already the current language, the ones after
    // it are not tried.
    if (best != fallbacks.end() && *best != Locale::curLanguage()) {
        take(*best);
    }
}

} // namespace

void Boot::InitLocale()
{
    Utils::PCall([] {
        Locale::Ensure();
        if (!LocalPrefs::HasKey(kSystemLanguageKey)) {
            ChooseLanguage(Application::profile());
        }
        ULogFile::sharedInstance().Log("Locale.curLanguage: {0}", Locale::curLanguage());
    });
}

} // namespace Launcher
