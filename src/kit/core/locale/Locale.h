#pragma once

#include "engine/core/Event.h"
#include "kit/base/Kit.h"
#include "kit/core/locale/Localization.h"

#include <source_location>

/// The current region, language and installed languages: the player's stored choice, or else "current" of the "Locale"
/// configuration, corrected to fit the region. They are read at first use; after that only the language changes.
/// Main thread only.
namespace OrvenKit::Locale {

/// Reads the locale if that has not happened yet. Always true.
bool Ensure();
/// Reads it again.
void Initialize(std::source_location where = std::source_location::current());

DistributionRegion curRegion();
Language curLanguage();
/// Ignores a language that the region does not offer. The caller goes on to `Save` and `NotifyLanguageChanged`.
void SetCurLanguage(Language language);
Language curDefaultLanguage();
/// Its place among the region's languages, from 1.
int32_t curLanguageIndex();
int32_t curLanguagesMask();
std::string curLanguagesTag();
std::vector<std::string> GetValidLanguageNames();
bool IsValidLanguage(Language language);
const Localization::CVSettings& cvSettings();

/// False for the region and language that assets are authored in.
bool isLocalizedEnv();
/// Such as "Localized/USA/en": for the current language, for another, and for each installed one.
std::string localizeVariant();
std::string GetAssetPathVariant(Language language);
std::vector<std::string> GetAssetPathVariantList();
/// Such as "Universal/zh-en".
std::string GetBundleFilePathVariant();

Event<Language>& onLanguageChanged();
void NotifyLanguageChanged();

/// What is stored, corrected; not necessarily what is current.
LocaleInfo ReadLocaleInfo();
void SaveLocaleInfo(const LocaleInfo& localeInfo);
void Save();

} // namespace OrvenKit::Locale
