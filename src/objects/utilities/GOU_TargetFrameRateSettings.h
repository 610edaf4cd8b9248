#pragma once

#include "engine/scene/Behaviour.h"

#include <string>

namespace GOUtility {

/// Sets the frame rate and the vertical sync for the platform, makes sure the global update registers and the frame
/// statistics exist, and can show a frames-per-second counter in the bottom left corner. One goes on the boot object.
class GOU_TargetFrameRateSettings final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_TargetFrameRateSettings, Engine::Behaviour);

public:
    /// The rate on phones when `targetFrameRate` is not above 0: 0 for the screen's refresh rate, negative for none.
    static int32_t DefaultFrameRateOverwrite;

    /// On the frame-action smoother's object, or else on the program root.
    static Engine::Ref<GOU_TargetFrameRateSettings> Find();

    /// The last value given to SetShowFPS in this run; true at its start.
    static bool showFPS();
    /// Before the component has woken this only records the flag.
    void SetShowFPS(bool show);

    /// Takes the engine's vertical sync first when `vSyncCount` is -1.
    int32_t refreshRate();
    static int32_t curTargetFrameRate();
    /// The settings of the render pipeline in use, or null without one.
    static Engine::Ref<Engine::Object> renderPipelineGlobalSettings();

    /// 0 or less: the platform's default.
    int32_t targetFrameRate = -1;
    /// Off phones. -1: the engine's, once `refreshRate` is read.
    int32_t vSyncCount = 0;
    // Kept as settings; nothing reads them.
    float shortFrameIntervalSD_Threshold = 4;
    float momentaryFrameIntervalSD_Threshold = 8;

protected:
    void OnCreate() override;
    void OnTeardown() override;

private:
    void DrawCounter(Engine::Ref<Engine::SceneObject> object);

    bool m_awaked = false;
    std::string m_lastFPSText;
    int32_t m_lastFPS = -1;
};

} // namespace GOUtility
