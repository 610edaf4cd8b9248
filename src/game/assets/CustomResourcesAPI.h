#pragma once

#include "engine/assets/Bundle.h"
#include "engine/assets/Resources.h"
#include "kit/base/Kit.h"

#include <functional>
#include <optional>

namespace OrvenKit {

/// Stands in front of the engine's built-in resources. It serves the bundles that are preloaded at boot, the shared
/// resources of texts and the shader collection, and leaves the rest to the engine.
class CustomResourcesAPI final : public ResourceProvider {
public:
    /// An asset in a bundle that is open, or on its way.
    struct Preloaded {
        std::string assetPath;
        Ref<Bundle> bundle;
        bool isPending = false;
    };

    /// It is asked again each frame while a load waits for a pending bundle.
    using FindPreloaded = std::function<std::optional<Preloaded>(std::string_view resourcePath)>;

    /// Where the bundles have the texts' fonts, inline sprites, styles and settings.
    static constexpr std::string_view kTextResourcesFolder = "Assets/Resources/Text/";
    static constexpr std::string_view kTextSettings = "Text Settings";

    explicit CustomResourcesAPI(FindPreloaded findPreloaded = nullptr) : m_findPreloaded(std::move(findPreloaded)) {}

    Ref<Object> Load(std::string_view path, const Type& type) override;
    Shared<AssetRequest> LoadAsync(std::string_view path, const Type& type) override;
    Ref<Shader> FindShader(std::string_view name) override;

private:
    FindPreloaded m_findPreloaded;
    // What stands behind these two calls may come back to them, and must then reach the engine.
    bool m_isLoading = false;
    bool m_isFindingShader = false;
};

} // namespace OrvenKit
