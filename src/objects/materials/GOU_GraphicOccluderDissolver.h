#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {
class Transform;
}

namespace GOUtility {

/// Publishes the shader globals by which scenery between the main camera and a target clips or fades away: a band on
/// the ground from the camera to the target, a height above which it clips, a near clip and a focus on the screen.
/// The globals stay as they were last written after it stops; `ResetToDefault` clears them.
class GOU_GraphicOccluderDissolver final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_GraphicOccluderDissolver, Engine::Behaviour);

public:
    static constexpr std::string_view kWorldClipSpace = "_GFXOccluder_WorldClipSpace";
    static constexpr std::string_view kWorldClipSizeRadiusScale = "_GFXOccluder_WorldClipSizeRadiusScale";
    static constexpr std::string_view kYNClipScale = "_GFXOccluder_YNClipScale";
    static constexpr std::string_view kCrossFade = "_GFXOccluder_CrossFade";
    static constexpr std::string_view kScreenFocusCenter = "_GFXOccluder_ScreenFocusCenter";

    /// The cross-fade at 0 and the four vectors at zero.
    static void ResetToDefault();

    Engine::Ref<Engine::Transform> m_target;
    bool m_disableWhenTargetLost = false;
    bool m_enableCrossFade = false;
    /// Published as 1 less this.
    float m_crossFade = 1;
    float m_targetRadius = 1;
    // For the designers; nothing reads them.
    float m_targetHeight = 1;
    bool m_screenSpaceSimpleMode = true;
    /// The target is put on the ground of these layers each frame, with `m_autoUpdate`.
    uint32_t m_targetGroundLayer = 0;
    bool m_autoUpdate = false;
    /// Pixels.
    float m_screenSpaceFadeSize = 64;
    float m_worldClipWidth = 1;
    float m_worldClipRadius = 1;
    float m_worldClipFadeSize = 1;
    /// The target's height and its radius, as of the last frame.
    float m_horizontalClipHeight = 0;
    float m_horizontalClipOffset = 1;
    float m_horizontalClipFadeSize = 1;
    float m_viewNearClip = 1;

protected:
    void OnLateFrame() override;

private:
    void SnapToGround();
};

} // namespace GOUtility
