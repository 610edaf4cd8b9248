#include "game/tools/UISprites.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/render/textures/Sprite.h"
#include "engine/render/textures/Texture.h"
#include "engine/ui/images/Image.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AssetLoader.h"

#include <map>
#include <unordered_map>

namespace TansyGame::UISprites {

namespace {

constexpr float kSweepInterval = 30;

/// The pictures that images have been given, by their path and name.
class PictureCache {
public:
    /// Notes that `user` shows it from now on.
    template <class Picture>
    Ref<Picture> Take(Ref<Image> user, const std::string& path, std::string_view name)
    {
        const std::string key = path + '#' + std::string(name);
        HandleRef<AssetReference>& reference = m_loaded[key];
        if (!reference) {
            reference = AssetLoader::LoadGeneric(path, &TypeOf<Picture>(), {.subAssetName = name});
        }
        const Ref<Picture> picture = name.empty() ? reference->As<Picture>() : reference->subAsset().As<Picture>();
        if (picture) {
            m_users[user] = key;
        } else {
            ULogFile::sharedInstance().LogError("There is no picture '{0}'.", key);
        }
        return picture;
    }

    void Sweep(bool force)
    {
        if (!force && Time::unscaledNow() - m_lastSweep < kSweepInterval) {
            return;
        }
        m_lastSweep = Time::unscaledNow();
        std::erase_if(m_users, [](const auto& user) { return !user.first; });
        decltype(m_loaded) used;
        for (const auto& [user, key] : m_users) {
            used.insert(m_loaded.extract(key));
        }
        for (auto& [key, unused] : std::exchange(m_loaded, std::move(used))) {
            AssetLoader::ReleaseAssetHandle(unused);
        }
    }

private:
    std::map<std::string, HandleRef<AssetReference>> m_loaded;
    std::unordered_map<Ref<Image>, std::string> m_users;
    float m_lastSweep = 0;
};

} // namespace

void SetSprite(Ref<Image> image, std::string_view atlas, std::string_view sprite)
{
    const std::string path = fmt::format("UI/Atlas/{}.png", atlas.substr(atlas.starts_with('@') ? 1 : 0));
    if (const Ref<Sprite> found = Service<PictureCache>().Take<Sprite>(image, path, sprite)) {
        image->SetSprite(found);
    }
}

void SetTexture(Ref<Image> image, std::string_view path)
{
    if (const Ref<Texture> found = Service<PictureCache>().Take<Texture>(image, std::string(path), {})) {
        image->SetTexture(found);
    }
}

void Sweep(bool force)
{
    Service<PictureCache>().Sweep(force);
}

} // namespace TansyGame::UISprites
