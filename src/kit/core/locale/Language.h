#pragma once

#include "engine/core/types/Enum.h"

#include <cstdint>

namespace OrvenKit {

/// The names of both enumerations are written in files, paths and preferences.
enum class DistributionRegion : int32_t {
    NotSet,
    Universal,
    China,
    Taiwan,
    HongKong,
    USA,
    Thailand,
    Russian,
    Korea,
    Japan,
    Vietnam,
    SG_MY_TH,
    HK_MO_TW,
    CN_WeChat,
};
ENGINE_ENUM(DistributionRegion, NotSet, Universal, China, Taiwan, HongKong, USA, Thailand, Russian, Korea, Japan,
            Vietnam, SG_MY_TH, HK_MO_TW, CN_WeChat);

/// In a mask, the language of value n owns bit n - 1.
enum class Language : int32_t {
    NotSet,
    zh,
    zh_CN,
    zh_TW,
    zh_HK,
    zh_SG,
    zh_MO,
    zh_Hans,
    zh_Hant,
    en,
    fr,
    th,
    ru,
    vi,
    ja,
    ko,
    id,
    ca,
};
ENGINE_ENUM(Language, NotSet, zh, zh_CN, zh_TW, zh_HK, zh_SG, zh_MO, zh_Hans, zh_Hant, en, fr, th, ru, vi, ja, ko, id,
            ca);

struct LocaleInfo {
    DistributionRegion region = DistributionRegion::NotSet;
    Language language = Language::NotSet;
    /// The installed languages, which need not include the current one.
    int32_t languagesMask = 0;

    bool operator==(const LocaleInfo&) const = default;
};

/// A language of the voices.
struct CVLanguageData {
    Language language = Language::NotSet;
    int32_t cfgId = 0;
    bool isDefault = false;

    bool operator==(const CVLanguageData&) const = default;
};

} // namespace OrvenKit
