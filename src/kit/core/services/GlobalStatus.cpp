/*
 * Holds the run's shared flags and the asset variant in one service object, which the functions
 * read and write directly. Only a change of variant does more: SetCurAssetVariant stores it, tells
 * the listeners, and then derives the sound-effect prefix from it.
 */
#include "kit/core/services/GlobalStatus.h"

#include "engine/core/Service.h"
#include "kit/base/runtime/text/Format.h"

#include <regex>

namespace OrvenKit::GlobalStatus {
namespace {

struct GlobalStatusState {
    bool appQuited = false;
    bool appProfiling = false;
    bool isoTiledMapMode = false;
    int32_t spawnPoolCollecting = 0;
    std::string assetVariant;
    std::string sfxNameVariant;
    Event<const std::string&, const std::string&> onAssetVariantChanged;
};

} // namespace

bool appQuited()
{
    // The state may be absent here, which counts as not having quit, so teardown code can ask at a
    // time when there is none.
    const GlobalStatusState* state = FindService<GlobalStatusState>();
    return state != nullptr && state->appQuited;
}

void SetAppQuited(bool quited)
{
    Service<GlobalStatusState>().appQuited = quited;
}

bool appProfiling()
{
    return Service<GlobalStatusState>().appProfiling;
}

void SetAppProfiling(bool profiling)
{
    Service<GlobalStatusState>().appProfiling = profiling;
}

bool isoTiledMapMode()
{
    return Service<GlobalStatusState>().isoTiledMapMode;
}

void SetIsoTiledMapMode(bool isometric)
{
    Service<GlobalStatusState>().isoTiledMapMode = isometric;
}

int32_t& spawnPoolCollecting()
{
    return Service<GlobalStatusState>().spawnPoolCollecting;
}

const std::string& curAssetVariant()
{
    return Service<GlobalStatusState>().assetVariant;
}

void SetCurAssetVariant(std::string_view variant)
{
    GlobalStatusState& state = Service<GlobalStatusState>();
    if (variant == state.assetVariant) {
        return;
    }
    // Copied before the exchange, as the view may point into the stored string. The listeners also
    // keep a steady value if one of them sets another variant.
    const std::string current(variant);
    const std::string previous = std::exchange(state.assetVariant, current);
    state.onAssetVariantChanged.Raise(current, previous);
    // Reads the stored variant, not the local copy, because a listener may have changed it
    // meanwhile.
    state.sfxNameVariant = ParseSFXNamePrefixFromVariant(state.assetVariant);
}

Event<const std::string&, const std::string&>& onAssetVariantChanged()
{
    return Service<GlobalStatusState>().onAssetVariantChanged;
}

const std::string& curSFXNameVariant()
{
    return Service<GlobalStatusState>().sfxNameVariant;
}

std::string ParseSFXNamePrefixFromVariant(std::string_view variant)
{
    // Finds the pattern anywhere in the variant. The language needs two characters or more and may
    // hold one separator: "Localized/China/zh-CN" yields "China" and "zh-CN", and so
    // "[China^zh-CN]:".
    static const std::regex regionAndLanguage(R"(Localized/(\w+)/(\w+\S?\w+))");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(variant.begin(), variant.end(), match, regionAndLanguage)) {
        return {};
    }
    return StringUtils::Format("[{0}^{1}]:", match.str(1), match.str(2));
}

} // namespace OrvenKit::GlobalStatus
