/*
 * Chooses which of the registered point lights reach the shaders and packs them into global
 * vectors for up to eight slots. A tick gathers the candidates in view and sorts them by weight,
 * marks or drops active lights that lost their place, fills free slots, then packs and ages the
 * active entries and commits the values. The steps must run in that order, since they share the
 * sorted list, the id sets of this frame and the last, and one removal queue. Infos and active
 * entries come from pools and go back there when released.
 */
#include "kit/core/gfx/lights/UserLightManager.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Service.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/lights/Light.h"
#include "engine/render/materials/PropertyId.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/collections/ListExtra.h"
#include "kit/base/pools/SimplePool.h"
#include "kit/base/runtime/scene/CameraTracker.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/core/gfx/lights/UserLightGroup.h"

#include <algorithm>
#include <utility>

namespace OrvenKit::Gfx {

namespace {

// `CheckInitPropertyToIDs` fills this by position, so the order of the members must match the
// order of the names there.
struct UserLightManagerPropertyIds {
    Engine::PropertyId posX0 = 0;
    Engine::PropertyId posY0 = 0;
    Engine::PropertyId posZ0 = 0;
    Engine::PropertyId atten0 = 0;
    Engine::PropertyId posX1 = 0;
    Engine::PropertyId posY1 = 0;
    Engine::PropertyId posZ1 = 0;
    Engine::PropertyId atten1 = 0;
    Engine::PropertyId color = 0;
    Engine::PropertyId count = 0;
};

UserLightManagerPropertyIds s_userLightManagerIds;

/// Stable, and cheap on the nearly sorted lists of one frame after another.
void InsertionSort(std::vector<Shared<UserLightInfo>>& list)
{
    // Descending weight.
    const auto comparison = [](const UserLightInfo& a, const UserLightInfo& b) {
        // A positive result means that the second light is heavier and has to move ahead. Equal
        // weights give 0, which keeps their order and stops them from trading places.
        return b.weight < a.weight ? -1 : (b.weight > a.weight ? 1 : 0);
    };
    for (size_t i = 1; i < list.size(); ++i) {
        Shared<UserLightInfo> element = std::move(list[i]);
        size_t j = i;
        while (j > 0 && comparison(*list[j - 1], *element) > 0) {
            list[j] = std::move(list[j - 1]);
            --j;
        }
        list[j] = std::move(element);
    }
}

float SmoothStep01(float x)
{
    return 3 * x * x - 2 * x * x * x;
}

int32_t NowMS()
{
    return Utils::GetSystemTicksMS();
}

} // namespace

// --- UserLightInfo

float UserLightInfo::liveTime() const
{
    // The subtraction is done on integers, before the conversion, so a large tick count costs no
    // precision: 12500 - 10000 gives 2.5 seconds.
    return static_cast<float>(NowMS() - bornTimeMS) * 0.001f;
}

void UserLightInfo::ResetTimer()
{
    bornTimeMS = NowMS();
}

void UserLightInfo::SetUpPool()
{
    using Pool = SimplePool<UserLightInfo>;
    Pool::CreateInstance = [] { return MakeShared<UserLightInfo>(); };
    Pool::CtorFunc = [](UserLightInfo& info) { info.ResetTimer(); };
    // Overwriting with a default info drops the references to the light and its group, so an idle
    // pool entry does not hold on to them.
    Pool::DtorFunc = [](UserLightInfo& info) { info = UserLightInfo{}; };
}

Shared<UserLightInfo> UserLightInfo::Allocate()
{
    return SimplePool<UserLightInfo>::sharedInstance().Allocate();
}

void UserLightInfo::Free(Shared<UserLightInfo>& info)
{
    SimplePool<UserLightInfo>::sharedInstance().Free(info);
}

void UserLightManager::ActiveLight::SetUpPool()
{
    using Pool = SimplePool<ActiveLight>;
    Pool::CreateInstance = [] { return MakeShared<ActiveLight>(); };
    // There is no `CtorFunc` here, because `_FadeInLights` fills in the fields of an entry after
    // allocating it.
    Pool::DtorFunc = [](ActiveLight& entry) { entry = ActiveLight{}; };
}

// --- UserLightManager

UserLightManager::UserLightManager()
{
    ResetShaderUniforms();
}

UserLightManager& UserLightManager::sharedInstance()
{
    return Service<UserLightManager>();
}

void UserLightManager::Add(const Shared<UserLightInfo>& info)
{
    if (info && info->light) {
        // The light's instance id is the key, so a light has one info in the table however often
        // it is added.
        m_allLights.Set(info->light->instanceId(), info);
    }
}

bool UserLightManager::Remove(Ref<Light> light)
{
    return light && m_allLights.Remove(light->instanceId());
}

MaxLightCount UserLightManager::maxLightCount()
{
    int32_t& stored = sharedInstance().m_maxLightCount;
    switch (stored) {
    case 0:
        return MaxLightCount::None;
    case 8:
        return MaxLightCount::Max8;
    case 4:
        return MaxLightCount::Max4;
    default:
        // A stored number other than 0, 4 or 8 is replaced, not just reported as 4: a 6 becomes 4
        // for the later ticks too.
        stored = 4;
        return MaxLightCount::Max4;
    }
}

void UserLightManager::SetMaxLightCount(MaxLightCount count)
{
    sharedInstance().m_maxLightCount = count == MaxLightCount::None ? 0 : (count == MaxLightCount::Max8 ? 8 : 4);
}

std::vector<Shared<UserLightManager::ActiveLight>>&
UserLightManager::GetCurrentLights(std::vector<Shared<ActiveLight>>& lights) const
{
    lights.clear();
    for (const auto& [id, entry] : m_curLights) {
        lights.push_back(entry);
    }
    return lights;
}

bool UserLightManager::IsActived(Ref<Light> light) const
{
    return light && m_curLights.ContainsKey(light->instanceId());
}

void UserLightManager::OnDisable()
{
    // The cleared values have to be committed here, because without further ticks nothing else
    // would send them to the shaders.
    ResetShaderUniforms();
    CommitShaderUniforms();
    Clear();
}

void UserLightManager::Clear()
{
    m_cameraRef = nullptr;
    m_curFrameAllLightIds.Clear();
    m_lastFrameAllLightIds.Clear();
    m_allLights.Clear();
    m_allSortedLights.clear();
    for (auto& [id, entry] : m_curLights) {
        ReleaseEntry(entry);
    }
    m_curLights.Clear();
    m_removeList.clear();
}

void UserLightManager::CheckInitPropertyToIDs()
{
    // An id of 0 stands for "not looked up yet", so the names are resolved once, on the first
    // commit.
    if (s_userLightManagerIds.posX0 != 0) {
        return;
    }
    using Engine::PropertyIdOf;
    s_userLightManagerIds = {PropertyIdOf("_User_4LightPosX0"), PropertyIdOf("_User_4LightPosY0"),
                             PropertyIdOf("_User_4LightPosZ0"), PropertyIdOf("_User_4LightAtten0"),
                             PropertyIdOf("_User_4LightPosX1"), PropertyIdOf("_User_4LightPosY1"),
                             PropertyIdOf("_User_4LightPosZ1"), PropertyIdOf("_User_4LightAtten1"),
                             PropertyIdOf("_User_LightColor"),  PropertyIdOf("_User_LightCount")};
}

void UserLightManager::CommitShaderUniforms()
{
    CheckInitPropertyToIDs();
    Engine::ShaderGlobals& globals = Engine::ShaderGlobals::Get();
    globals.SetInt(s_userLightManagerIds.count, m_User_LightCount);
    globals.SetVector(s_userLightManagerIds.posX0, m_User_4LightPosX0);
    globals.SetVector(s_userLightManagerIds.posY0, m_User_4LightPosY0);
    globals.SetVector(s_userLightManagerIds.posZ0, m_User_4LightPosZ0);
    globals.SetVector(s_userLightManagerIds.atten0, m_User_4LightAtten0);
    globals.SetVector(s_userLightManagerIds.posX1, m_User_4LightPosX1);
    globals.SetVector(s_userLightManagerIds.posY1, m_User_4LightPosY1);
    globals.SetVector(s_userLightManagerIds.posZ1, m_User_4LightPosZ1);
    globals.SetVector(s_userLightManagerIds.atten1, m_User_4LightAtten1);
    globals.SetVectorArray(s_userLightManagerIds.color, m_User_LightColor);
}

void UserLightManager::ResetShaderUniforms()
{
    for (Vector4* position : {&m_User_4LightPosX0, &m_User_4LightPosY0, &m_User_4LightPosZ0, &m_User_4LightPosX1,
                              &m_User_4LightPosY1, &m_User_4LightPosZ1}) {
        *position = {};
    }
    m_User_4LightAtten0 = {1, 1, 1, 1};
    m_User_4LightAtten1 = {1, 1, 1, 1};
    // The bound of 8 keeps the index inside the eight colour slots.
    for (int32_t i = 0; i < std::min<int32_t>(m_maxLightCount, 8); ++i) {
        m_User_LightColor[i] = {};
    }
}

void UserLightManager::SetupCamera()
{
    m_cameraRef = EngineUtils::mainCamera();
}

float UserLightManager::LightAtten(const Light& light)
{
    // The factor for a falloff of 1 / (1 + factor * distance²). The range must not be 0;
    // `IsCandidate` ensures that for lights that reach a slot.
    return LightAttenFactor / (light.range() * light.range());
}

float UserLightManager::LightDistanceAtten(const Light& light, float squaredDistance)
{
    return 1 / (LightAtten(light) * squaredDistance + 1);
}

bool UserLightManager::TestSphereWithPlanes(const MathLib::FrustumPlanes& planes, Vector3 center, float radius)
{
    for (const MathLib::GPlane& plane : planes) {
        // The planes face inwards, so a negative value lies outside. The sphere is rejected once
        // it is wholly behind one plane: with a radius of 12.5, a centre 12 behind still passes
        // and one 13 behind does not.
        if (plane.d + plane.a * center.x + plane.b * center.y + plane.c * center.z < -radius) {
            return false;
        }
    }
    return true;
}

bool UserLightManager::CheckLightInView(const Light& light, const MathLib::FrustumPlanes* planes)
{
    // The sphere is a quarter larger than the light's range, 12.5 for a range of 10, so a light is
    // kept a little beyond the edge of the view.
    return planes != nullptr && TestSphereWithPlanes(*planes, light.transform()->position(), 1.25f * light.range());
}

void UserLightManager::ReleaseEntry(Shared<ActiveLight>& entry)
{
    SimplePool<ActiveLight>::sharedInstance().Free(entry);
}

void UserLightManager::RemoveQueued()
{
    // Ids are queued while `m_curLights` is being walked and erased afterwards, since erasing
    // inside the loop would disturb the iteration. The queue must end empty, because
    // `_CollectLights` uses it for ids of another table.
    for (const int32_t id : m_removeList) {
        m_curLights.Remove(id);
    }
    m_removeList.clear();
}

void UserLightManager::Tick(float deltaTime)
{
    ResetShaderUniforms();
    _CollectLights();
    _FadeOutLights();
    _FadeInLights();

    int32_t slot = 0;
    for (auto& [id, entry] : m_curLights) {
        if (!entry) {
            continue;
        }
        // A light that has been destroyed takes no slot, so the next entry moves up into its
        // place.
        if (!entry->light) {
            m_removeList.push_back(id);
            ReleaseEntry(entry);
        } else {
            // Packing comes before the update, so a slot shows the fade reached in the last frame.
            // An entry that ends in this frame is still drawn once, and its light is read before
            // the entry is released.
            PackSlot(slot++, *entry);
            if (!_UpdateLightRef(*entry, deltaTime)) {
                m_removeList.push_back(id);
                ReleaseEntry(entry);
            }
        }
        // A lowered limit leaves the later entries waiting until earlier ones leave.
        if (slot >= m_maxLightCount) {
            break;
        }
    }
    RemoveQueued();

    m_User_LightCount = slot;
    CommitShaderUniforms();
    // This frame's ids become the last frame's. The other set is cleared at the start of the next
    // collection, so the two swap roles without copying.
    std::swap(m_lastFrameAllLightIds, m_curFrameAllLightIds);
}

void UserLightManager::PackSlot(int32_t slot, ActiveLight& entry)
{
    const Light& light = *entry.light;
    const Vector3 position = light.transform()->position();
    // Slots 0 to 3 fill the first set of vectors and 4 to 7 the second: slot 5 is component 1, the
    // y, of the second set. Positions are stored by axis, four lights to a vector.
    const bool low = slot < 4;
    const int32_t k = low ? slot : slot - 4;
    (low ? m_User_4LightPosX0 : m_User_4LightPosX1)[k] = position.x;
    (low ? m_User_4LightPosY0 : m_User_4LightPosY1)[k] = position.y;
    (low ? m_User_4LightPosZ0 : m_User_4LightPosZ1)[k] = position.z;
    (low ? m_User_4LightAtten0 : m_User_4LightAtten1)[k] = LightAtten(light);

    const Engine::LightingSettings& settings = Engine::LightingSettings::Get();
    const float intensity = light.intensity() * _EaseFade(entry);
    // The scale is moved to gamma space because it is multiplied into a gamma colour, which is
    // converted to linear as a whole below.
    const float scale = settings.lightsUseLinearIntensity ? Engine::Math::LinearToGammaSpace(intensity) : intensity;
    const Color color = light.color();
    Vector3 rgb(color.r * scale, color.g * scale, color.b * scale);
    if (settings.linearColorSpace) {
        rgb = {Engine::Math::GammaToLinearSpace(rgb.x), Engine::Math::GammaToLinearSpace(rgb.y),
               Engine::Math::GammaToLinearSpace(rgb.z)};
    }
    // The alpha carries the faded intensity without the gamma step, times the colour's own alpha.
    m_User_LightColor[slot] = {rgb.x, rgb.y, rgb.z, intensity * color.a};
}

bool UserLightManager::IsCandidate(const Light& light, const UserLightInfo& info, const MathLib::FrustumPlanes* planes)
{
    // A light that is still cooling down has a positive `coldDownMS` and stays a candidate; a
    // negative one shuts it out. Without planes the view test is skipped, which has to be decided
    // here because `CheckLightInView` returns false for null.
    return light.type() == Engine::LightType::Point && !light.enabled() && light.sceneObject()->activeInHierarchy() &&
           light.renderMode() == Engine::LightRenderMode::ForceVertex && light.intensity() > 0 && light.range() > 0 &&
           Engine::Math::Luminance(light.color()) > 0 && info.coldDownMS >= 0 &&
           (planes == nullptr || CheckLightInView(light, planes));
}

void UserLightManager::_CollectLights()
{
    m_allSortedLights.clear();
    m_curFrameAllLightIds.Clear();
    SetupCamera();

    bool hasCamera = false;
    const MathLib::FrustumPlanes* planes = nullptr;
    if (m_cameraRef) {
        const MathLib::FrustumPlanes& found = MathLib::GetCameraFrustumPlanes(hasCamera, m_cameraRef);
        // Without a usable camera the planes stay null, and lights are then not filtered by view.
        planes = hasCamera ? &found : nullptr;
    }

    m_removeList.clear();
    for (const auto& [id, info] : m_allLights) {
        if (!info) {
            continue;
        }
        if (!info->light) {
            m_removeList.push_back(id);
            continue;
        }
        if (!IsCandidate(*info->light, *info, planes)) {
            continue;
        }
        const int32_t lightId = info->light->instanceId();
        // A light that was no candidate in the last frame starts its age anew, so coming back into
        // view makes it rank as young again.
        if (!m_lastFrameAllLightIds.Contains(lightId)) {
            info->ResetTimer();
        }
        if (m_curFrameAllLightIds.Add(lightId)) {
            info->weight = _CalcUserLightSortValue(*info);
            m_allSortedLights.push_back(info);
        }
    }
    for (const int32_t id : m_removeList) {
        m_allLights.Remove(id);
    }
    m_removeList.clear();

    InsertionSort(m_allSortedLights);
}

float UserLightManager::_CalcUserLightSortValue(UserLightInfo& info)
{
    float age = 1;
    if (info.ower && info.ower->period() > 0) {
        // Age lowers the rank: with `lifeAtten` 25, a period of 5 and 1 second of life, it is 1 /
        // (25 / 5 * 1 + 1), about 0.17. The floor of 0.001 keeps old lights from sinking to
        // nothing.
        age = std::max(1 / (info.ower->lifeAtten() / info.ower->period() * info.liveTime() + 1), 0.001f);
    }
    const Light& light = *info.light;
    const float brightness = std::clamp(age * Engine::Math::Luminance(light.color()) * light.intensity(), 0.0f, 100.0f);
    // The bounce intensity serves as a priority here, and a lower one ranks higher: 0 adds 100, 1
    // adds 50 and 3 adds 25. As brightness is capped at 100, the weight never exceeds 200.
    const float bounce = std::max(light.bounceIntensity(), 0.0f);
    return brightness + 100 / (bounce + 1);
}

void UserLightManager::_FadeOutLights()
{
    if (m_curLights.empty()) {
        return;
    }
    for (auto& [id, entry] : m_curLights) {
        if (!entry) {
            continue;
        }
        // A light that is gone or no longer a candidate leaves at once, without fading, and gets
        // no cool-down.
        if (!entry->light || !m_curFrameAllLightIds.Contains(id)) {
            m_removeList.push_back(id);
            ReleaseEntry(entry);
            continue;
        }
        const Ref<Light> light = entry->light;
        const int32_t index = ListExtra::FindIndex(
            m_allSortedLights, [&](const Shared<UserLightInfo>& info) { return info->light == light; });
        // The index is the rank by weight. A light pushed out by heavier ones fades instead of
        // vanishing, and nothing turns the state back, so it fades to the end even if its rank
        // recovers.
        if (index >= m_maxLightCount) {
            entry->state = ActiveLight::State::FadeOut;
        }
    }
    RemoveQueued();
}

void UserLightManager::_FadeInLights()
{
    if (m_curLights.Count() > m_maxLightCount) {
        return;
    }
    const int32_t now = NowMS();
    for (const Shared<UserLightInfo>& info : m_allSortedLights) {
        // Fading lights still count towards the limit, so a newcomer waits until one has left. The
        // list runs from heavy to light, which gives free slots to the heaviest lights first.
        if (info->coldDownMS > now || !info->light || m_curLights.ContainsKey(info->light->instanceId()) ||
            m_curLights.Count() >= m_maxLightCount) {
            continue;
        }
        const int32_t id = info->light->instanceId();
        Shared<ActiveLight> entry = SimplePool<ActiveLight>::sharedInstance().Allocate();
        entry->instanceId = id;
        entry->light = info->light;
        entry->info = info;
        // A light that was a candidate last frame without a slot (one that waited out its cool-down, say) fades in;
        // one that has just come into view shows at once.
        const bool wasCandidate = m_lastFrameAllLightIds.Contains(id);
        entry->state = wasCandidate ? ActiveLight::State::FadeIn : ActiveLight::State::New;
        entry->fade = wasCandidate ? 0 : 1;
        m_curLights.Add(id, std::move(entry));
    }
}

bool UserLightManager::_UpdateLightRef(ActiveLight& entry, float deltaTime) const
{
    switch (entry.state) {
    case ActiveLight::State::None:
    case ActiveLight::State::New:
        entry.fade = 1;
        return true;
    case ActiveLight::State::FadeIn:
        entry.fade += m_fadeInSpeed * deltaTime;
        // The fade runs past 1 for another `m_fadeTimeOffset` seconds before the state settles;
        // `_EaseFade` clamps it, so the light simply stays at full strength meanwhile.
        if (entry.fade > 1 + m_fadeInSpeed * m_fadeTimeOffset) {
            entry.state = ActiveLight::State::None;
        }
        return true;
    case ActiveLight::State::FadeOut:
        entry.fade -= m_fadeOutSpeed * deltaTime;
        // The fade likewise runs below 0, so the light holds its slot in black for
        // `m_fadeTimeOffset` seconds before it is released.
        if (entry.fade > -(m_fadeOutSpeed * m_fadeTimeOffset)) {
            return true;
        }
        if (entry.info && entry.info->ower && entry.info->ower->cd() >= 0) {
            // `cd` is in seconds and the stored value is a point in time: a `cd` of 2 at 10000 ms
            // keeps the light out until 12000 ms.
            entry.info->coldDownMS = NowMS() + Engine::ToInt32(entry.info->ower->cd() * 1000);
        } else if (entry.info) {
            // The -1 fails the test in `IsCandidate`, so this info gets no slot again. Enabling
            // the group anew allocates a new info for the light.
            entry.info->coldDownMS = -1;
        }
        return false;
    }
    return true;
}

float UserLightManager::_EaseFade(const ActiveLight& entry)
{
    const float t = std::clamp(entry.fade, 0.0f, 1.0f);
    switch (entry.state) {
    case ActiveLight::State::FadeIn:
        return SmoothStep01(t);
    case ActiveLight::State::FadeOut:
        // This equals `SmoothStep01(t)`, as the curve is symmetric: at 0.3 both give 0.216. A
        // light that turns from fading in to fading out therefore does not jump in brightness.
        return 1 - SmoothStep01(1 - t);
    default:
        return t;
    }
}

} // namespace OrvenKit::Gfx
