#include "game/tools/UISprites.h"

#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/render/textures/Sprite.h"
#include "engine/render/textures/Texture.h"
#include "engine/ui/images/Image.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AssetLoader.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace TansyGame::UISprites {

namespace {

constexpr float kSweepInterval = 30;

/// The pictures that images have been given, by their path and name. A picture shown again, as the cells of a list
/// that scrolls show theirs, is found without the heap: the keys are written into kept strings.
class PictureCache {
public:
    /// Notes that `user` shows it from now on.
    template <class Picture>
    Ref<Picture> Take(Ref<Image> user, std::string_view path, std::string_view name)
    {
        const Ref<Picture> picture = Load<Picture>(path, name);
        if (picture) {
            m_users[user].assign(m_key);
        }
        return picture;
    }

    template <class Picture>
    bool Keep(Ref<Engine::Object> owner, std::string_view path, std::string_view name)
    {
        if (!Load<Picture>(path, name)) {
            return false;
        }
        const auto kept = [&](const auto& held) { return held.first == owner && held.second == m_key; };
        if (std::ranges::none_of(m_kept, kept)) {
            m_kept.emplace_back(owner, m_key);
        }
        return true;
    }

    void LetGo(Ref<Engine::Object> owner)
    {
        std::erase_if(m_kept, [&](const auto& held) { return held.first == owner; });
    }

    /// The path of an atlas's picture file, in a kept string that the next call writes over.
    std::string_view AtlasPath(std::string_view atlas)
    {
        m_path.assign("UI/Atlas/");
        m_path.append(atlas.substr(atlas.starts_with('@') ? 1 : 0));
        m_path.append(".png");
        return m_path;
    }

    void Sweep(bool force)
    {
        if (!force && Time::unscaledNow() - m_lastSweep < kSweepInterval) {
            return;
        }
        m_lastSweep = Time::unscaledNow();
        std::erase_if(m_users, [](const auto& user) { return !user.first; });
        std::erase_if(m_kept, [](const auto& held) { return !held.first; });
        decltype(m_loaded) used;
        for (const auto& [user, key] : m_users) {
            used.insert(m_loaded.extract(key));
        }
        for (const auto& [owner, key] : m_kept) {
            used.insert(m_loaded.extract(key));
        }
        for (auto& [key, unused] : std::exchange(m_loaded, std::move(used))) {
            AssetLoader::ReleaseAssetHandle(unused);
        }
    }

private:
    /// The picture, loaded unless it was, with its key in `m_key`. Null, with the error logged, when there is none.
    template <class Picture>
    Ref<Picture> Load(std::string_view path, std::string_view name)
    {
        m_key.assign(path);
        m_key += '#';
        m_key.append(name);
        auto found = m_loaded.find(m_key);
        if (found == m_loaded.end()) {
            found = m_loaded.emplace(m_key, nullptr).first;
        }
        HandleRef<AssetReference>& reference = found->second;
        if (!reference) {
            reference = AssetLoader::LoadGeneric(path, &TypeOf<Picture>(), {.subAssetName = name});
        }
        const Ref<Picture> picture = name.empty() ? reference->As<Picture>() : reference->subAsset().As<Picture>();
        if (!picture) {
            ULogFile::sharedInstance().LogError("There is no picture '{0}'.", m_key);
        }
        return picture;
    }

    std::map<std::string, HandleRef<AssetReference>, std::less<>> m_loaded;
    std::unordered_map<Ref<Image>, std::string> m_users;
    /// What owners keep ahead of any image, by owner and key.
    std::vector<std::pair<Ref<Engine::Object>, std::string>> m_kept;
    float m_lastSweep = 0;
    std::string m_key;
    std::string m_path;
};

} // namespace

void SetSprite(Ref<Image> image, std::string_view atlas, std::string_view sprite)
{
    PictureCache& cache = Service<PictureCache>();
    if (const Ref<Sprite> found = cache.Take<Sprite>(image, cache.AtlasPath(atlas), sprite)) {
        image->SetSprite(found);
    }
}

void SetTexture(Ref<Image> image, std::string_view path)
{
    if (const Ref<Texture> found = Service<PictureCache>().Take<Texture>(image, path, {})) {
        image->SetTexture(found);
    }
}

bool KeepSprite(Ref<Engine::Object> owner, std::string_view atlas, std::string_view sprite)
{
    PictureCache& cache = Service<PictureCache>();
    return cache.Keep<Sprite>(owner, cache.AtlasPath(atlas), sprite);
}

void LetGo(Ref<Engine::Object> owner)
{
    Service<PictureCache>().LetGo(owner);
}

void Sweep(bool force)
{
    Service<PictureCache>().Sweep(force);
}

} // namespace TansyGame::UISprites
