#pragma once

#include "engine/core/math/Vector.h"
#include "engine/render/materials/PropertyBlock.h"
#include "engine/scene/Behaviour.h"
#include "kit/core/services/TimelineWrapper.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Renderer;
class Texture;
} // namespace Engine

namespace GOUtility {

/// Shows one image of a set of atlases on a renderer, by name, through the renderer's own shader values: the atlas,
/// its tiling and offset, and the image's bounds. An image may have variants by group: "door_01" in the group "red" is
/// "door-red_01". Materials that do not read "_MainTex_UVBounds" are left alone.
class GOU_TexUVAnimation final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_TexUVAnimation, Engine::Behaviour);

public:
    static constexpr std::string_view ShaderKeyword_UVBounds = "_USE_MAINTEX_UVBOUNDS";
    static constexpr char PrefixSpliter = '_';
    static constexpr char GroupSpliter = '-';

    struct TexUV {
        ENGINE_STRUCT(TexUV);

        int32_t atlasIndex = 0;
        std::string name;
        Engine::Vector4 uvBounds;
        /// Scale x and y, then offset x and y.
        Engine::Vector4 uvST;
    };

    void SetImageId(std::string id, bool immediately = false);
    void SetImageGroup(std::string group, bool immediately = false);
    const std::vector<std::string>& GetImageList() const { return m_imageList; }
    int32_t GetMaxImageIndex() const { return m_imageList.empty() ? 0 : static_cast<int32_t>(m_imageList.size()) - 1; }
    void OnImageIndexChanged(int32_t index);
    bool HasRenderer() const { return static_cast<bool>(m_renderer); }
    const std::string& defaultImageId() const { return m_imageId; }
    const std::string& curActiveImageId() const { return m_curImageId; }
    int64_t GetLastImageUpdatedElapsedMS() const;

    /// The name up to its first '_' or '-' (one at the start does not count); empty without a '_'.
    static std::string ToUniqueNamePrefix(std::string_view name);
    /// The digits right after the first '_'.
    static bool TryParseSuffixNumber(std::string_view name, int64_t& number);
    /// By number when every entry has one; else by text, and false.
    static bool SortStringListWithNumberSuffix(std::vector<std::string>& list,
                                               const std::function<std::string_view(const std::string&)>& key = {});
    /// `table` is sorted by name.
    static std::optional<TexUV> TryGetTexUV(const std::vector<TexUV>& table, std::string_view name);
    /// The name of `id`'s variant in `group`.
    static std::string GroupedName(std::string_view id, std::string_view group);

    std::vector<Engine::Ref<Engine::Texture>> m_atlas;
    /// Sorted by name.
    std::vector<TexUV> m_texUVs;
    Engine::Ref<Engine::Renderer> m_renderer;
    std::string m_imagePrefix;
    std::string m_imageGroup;
    std::string m_imageId;

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    void CacheTexUVs();
    void UpdateRenderer(bool force = false);
    void Apply(const TexUV& texUV);

    int32_t m_imageIndex = 0;
    std::string m_curImageId;
    std::vector<std::string> m_imageList;
    std::optional<Engine::PropertyBlock> m_rendererMPB;
    int64_t m_lastImageUpdatedRealTimestampMS = 0;
};

/// Plays a looping list of images on its object's image component, each for a fixed or a random number of milliseconds
/// of the object's clock.
class GOA_LoopSimpleTexUVAnimation final : public Engine::Behaviour {
    ENGINE_TYPE(GOA_LoopSimpleTexUVAnimation, Engine::Behaviour);

public:
    struct Frame {
        ENGINE_STRUCT(Frame);

        std::string imageId;
        /// Milliseconds: x alone, or at random from x up to y when x < y.
        Engine::Vector2Int randomDurationRange{40, 0};
        /// Left of the frame; -1 until it is entered.
        int32_t curDelayMS = -1;
    };

    std::string curFrameImage() const;
    float localTimeScale() const;
    /// Makes that image's frame the current one. A positive delay is its time left; 0 draws it anew, less the time
    /// since the image was last shown; a negative one keeps what it had.
    bool SkipToFrame(std::string imageId, int32_t delayMS = 0);
    const Frame* GetFrameInfo(std::string_view imageId) const;

    Engine::Ref<GOU_TexUVAnimation> m_texUVOwner;
    std::vector<Frame> m_frames;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    static int32_t DrawDuration(const Frame& frame);

    int32_t m_curFrameIndex = 0;
    int32_t m_curTimeMS = 0;
    OrvenKit::TimelineWrapper m_timeline;
};

} // namespace GOUtility
