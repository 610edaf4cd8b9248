#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "engine/core/math/Vector.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/HashSet.h"
#include "kit/base/runtime/math/MathLib.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {
class Camera;
class Light;
} // namespace Engine

namespace OrvenKit::Gfx {

using Engine::Light;

class UserLightGroup;

/// One registered light, pooled. Its group owns it from the group's enable to its disable.
class UserLightInfo {
public:
    Ref<UserLightGroup> ower;
    Ref<Light> light;
    /// Framework time in milliseconds from which the light may take a slot again; -1 is never again.
    int32_t coldDownMS = 0;
    /// This frame's rank: higher is stronger.
    float weight = 0;
    /// When the light last became a candidate.
    int32_t bornTimeMS = 0;

    /// Seconds since the light last became a candidate.
    float liveTime() const;
    void ResetTimer();

    static Shared<UserLightInfo> Allocate();
    /// Ignores null.
    static void Free(Shared<UserLightInfo>& info);
    static void SetUpPool();
};

/// How many point lights reach the shaders.
enum class MaxLightCount : int32_t { None = 0, Max4 = 1, Max8 = 2 };

/// Picks, each frame, the strongest visible point lights of every enabled `UserLightGroup`, fades them in and out of
/// a few slots, and hands their positions, attenuations and colours to every shader as "_User_*" globals. The engine
/// never lights anything with them itself. Main thread only.
class UserLightManager {
public:
    /// A light that holds a slot.
    class ActiveLight {
    public:
        /// `New` is shown at full brightness at once; `None` is steady.
        enum class State : int32_t { None = 0, New = 1, FadeIn = 2, FadeOut = 3 };

        int32_t instanceId = 0;
        Ref<Light> light;
        State state = State::None;
        /// Not clamped: it passes 1 while fading in and 0 while fading out, for a short hold at either end.
        float fade = 0;
        Shared<UserLightInfo> info;

        static void SetUpPool();
    };

    static constexpr float LightAttenFactor = 25;

    UserLightManager();

    /// The process's manager.
    static UserLightManager& sharedInstance();

    /// Replaces an entry for the same light. Ignores an info without a light.
    void Add(const Shared<UserLightInfo>& info);
    bool Remove(Ref<Light> light);
    int32_t count() const { return m_allLights.Count(); }

    /// Another limit than 0, 4 or 8 reads as 4, and is reset to it.
    static MaxLightCount maxLightCount();
    static void SetMaxLightCount(MaxLightCount count);

    /// The lights that hold a slot, in slot order.
    std::vector<Shared<ActiveLight>>& GetCurrentLights(std::vector<Shared<ActiveLight>>& lights) const;
    bool IsActived(Ref<Light> light) const;

    void Tick(float deltaTime);
    /// Resets and commits the globals, then forgets every light.
    void OnDisable();
    /// Forgets every light; the groups keep their infos.
    void Clear();

    void CommitShaderUniforms();
    /// Empty slots; the packed count stays.
    void ResetShaderUniforms();

    static float LightAtten(const Light& light);
    static float LightDistanceAtten(const Light& light, float squaredDistance);
    /// Every plane, including near and far.
    static bool TestSphereWithPlanes(const MathLib::FrustumPlanes& planes, Vector3 center, float radius);
    static bool CheckLightInView(const Light& light, const MathLib::FrustumPlanes* planes);

private:
    using ActiveMap = Dictionary<int32_t, Shared<ActiveLight>>;

    static void CheckInitPropertyToIDs();
    void SetupCamera();
    void _CollectLights();
    void _FadeOutLights();
    void _FadeInLights();
    void PackSlot(int32_t slot, ActiveLight& entry);
    bool _UpdateLightRef(ActiveLight& entry, float deltaTime) const;
    static float _EaseFade(const ActiveLight& entry);
    static float _CalcUserLightSortValue(UserLightInfo& info);
    static bool IsCandidate(const Light& light, const UserLightInfo& info, const MathLib::FrustumPlanes* planes);
    void ReleaseEntry(Shared<ActiveLight>& entry);
    void RemoveQueued();

    Vector4 m_User_4LightPosX0;
    Vector4 m_User_4LightPosY0;
    Vector4 m_User_4LightPosZ0;
    Vector4 m_User_4LightAtten0;
    Vector4 m_User_4LightPosX1;
    Vector4 m_User_4LightPosY1;
    Vector4 m_User_4LightPosZ1;
    Vector4 m_User_4LightAtten1;
    std::array<Vector4, 8> m_User_LightColor{};
    int32_t m_User_LightCount = 0;

    HashSet<int32_t> m_curFrameAllLightIds;
    HashSet<int32_t> m_lastFrameAllLightIds;
    Dictionary<int32_t, Shared<UserLightInfo>> m_allLights;
    std::vector<Shared<UserLightInfo>> m_allSortedLights;
    /// Keeps each entry's place while it stays; a new one takes the place freed last.
    ActiveMap m_curLights;
    std::vector<int32_t> m_removeList;
    Ref<Engine::Camera> m_cameraRef;

    int32_t m_maxLightCount = 8;
    float m_fadeInSpeed = 5;
    float m_fadeOutSpeed = 5;
    float m_fadeTimeOffset = 0.25f;
};

} // namespace OrvenKit::Gfx
