/*
 * Finds fonts by name for the current language and keeps them in one cache that lasts until the
 * language changes. A change empties the cache, releases its handles, loads the default font again
 * and queues a reload of the texts. Initialize registers the listeners and runs that same path
 * once by hand.
 */
#include "game/shell/startup/LocalizedFonts.h"

#include "engine/core/Service.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/text/Font.h"
#include "game/Game.h"
#include "game/ui/widgets/UIText.h"
#include "game/ui/widgets/UITextHelper.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/locale/LocalizedAssetPathHelper.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <map>

namespace TansyGame::LocalizedFonts {

namespace {

using namespace LocalizedAssetPathHelper::Font;

/// A name without a font is kept too, so that it is looked for only once.
struct FontCache {
    std::map<std::string, GlobalAssetHandle, std::less<>> handles;
};

GlobalAssetHandle LoadIfThere(const std::string& path)
{
    // Must stay in scope until the load below has returned, though nothing reads it.
    const AssetReference::DisableStrongRef weakly;
    return AssetLoader::Exists(path) ? AssetLoader::LoadGlobalAsset(path, &Engine::TypeOf<Font>())
                                     : GlobalAssetHandle();
}

// Only the first request for a name touches the assets: the localized path is tried, then the
// plain one. Later requests return the stored result, null included, until OnLanguageChanged
// clears the cache.
Ref<Font> FindFont(std::string_view name)
{
    const auto [place, isNew] = Service<FontCache>().handles.try_emplace(std::string(name));
    GlobalAssetHandle& handle = place->second;
    if (isNew && Locale::isLocalizedEnv()) {
        handle = LoadIfThere(StringUtils::Format(Format_Localized_DefaultTMPPath, Locale::localizeVariant(), name));
    }
    if (isNew && !handle.asset) {
        handle = LoadIfThere(StringUtils::Format(Format_DefaultTMPFontPath, name));
    }
    return handle.asset.As<Font>();
}

void ReloadTexts()
{
    for (const Ref<UIText> text : Scenes::FindComponents<UIText>(Inactive::Include)) {
        if (text->font()) {
            text->ReloadFontAsset();
        }
    }
}

void OnLanguageChanged(OrvenKit::Language /*language*/)
{
    // The exchange empties the cache before anything is released, so no lookup can find a handle
    // that is on its way out.
    for (auto& [name, handle] : std::exchange(Service<FontCache>().handles, {})) {
        if (handle.asset) {
            AssetLoader::ReleaseGlobalAsset(handle);
        }
    }
    FindFont(DefaultTMPFontName);
    DeferredActionQueue::PostAction(ReloadTexts);
}

void ShrinkToFit(UIText& clipped)
{
    // Texts that already shrink are left alone, so a clip reported again queues nothing.
    if (clipped.overflow() != TextOverflow::Shrink) {
        DeferredActionQueue::PostAction(&clipped, [&clipped] { clipped.SetOverflow(TextOverflow::Shrink); });
    }
}

void MapFonts()
{
    using enum OrvenKit::Language;
    const auto in = [](OrvenKit::Language language, const char* font) {
        return UITextHelper::FontOverwrite{font, static_cast<int32_t>(language)};
    };
    constexpr const char* kChinese = "SourceHanSansCN-Medium.otf";
    constexpr const char* kThai = "Boon-Medium.ttf";
    // In Thai, both Arial and the Chinese font give way to Boon; in the three Chinese variants
    // only Arial is replaced.
    const UITextHelper::FontMapping mappings[] = {
        {"Arial.ttf", {in(zh, kChinese), in(zh_HK, kChinese), in(zh_TW, kChinese), in(th, kThai)}},
        {kChinese, {in(th, kThai)}},
    };
    UITextHelper::ClearFontOverwriteMapping();
    UITextHelper::AddFontOverwriteMapping(mappings);
}

} // namespace

void Initialize()
{
    UITextHelper::onTextContentClipped().Add(ShrinkToFit);
    MapFonts();
    UIText::InitLocalizedAssets();
    // Called by hand, since the subscription below reports later changes only.
    OnLanguageChanged(Locale::curLanguage());
    Locale::onLanguageChanged() += OnLanguageChanged;
}

Ref<Font> LoadLocalizedFontAsset(std::string_view name)
{
    // An empty name skips the lookup and goes straight to the default font.
    Ref<Font> font = name.empty() ? nullptr : FindFont(name);
    if (!font) {
        font = FindFont(DefaultTMPFontName);
    }
    if (!font) {
        ULogFile::sharedInstance().LogError("当前语言环境未有默认字体文件：'{0}'", DefaultTMPFontName);
    }
    return font;
}

} // namespace TansyGame::LocalizedFonts
