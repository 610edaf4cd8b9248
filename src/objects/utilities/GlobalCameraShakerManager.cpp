/*
 * Shakes the camera by handing impulse definitions to a listener that the manager keeps on a child
 * object. There are two ways in: Shake on the manager builds an impulse from a preset and a
 * duration, while the sender turns its configured fields into arguments, maps the kind of shake to
 * a preset and a direction, and posts them. Both scale their gains by the same global factors and
 * give back the impulse's id, with 0 when no listener was there to take it. The sender keeps the
 * id of its automatic shake so that it can end it when disabled.
 */
#include "objects/utilities/GlobalCameraShakerManager.h"

#include "engine/core/Application.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/utilities/GOU_CameraImpulseListener.h"

namespace GOUtility {

using namespace Engine;

namespace {

// The two shares add up to 1, so holding and fading together last exactly the asked duration.
constexpr float kSustainShare = 0.75F;
constexpr float kDecayShare = 0.25F;
constexpr Vector3 kDown{0, -1, 0};
constexpr Vector3 kLeft{-1, 0, 0};

// What a kind of shake comes down to: a signal preset, a direction and whether that direction is
// local.
struct Posting {
    ImpulseDefine::SignalPreset preset = ImpulseDefine::SignalPreset::_Y;
    Vector3 direction = kDown;
    bool localSpace = false;
};

// The direction in the arguments counts for Directional alone; the other kinds bring their own.
Posting PostingOf(const GlobalCameraImpulseEventSender::Args& args)
{
    using Type = GlobalCameraImpulseEventSender::Type;
    using Preset = ImpulseDefine::SignalPreset;
    switch (args.type) {
    case Type::Random:
        return {Preset::_3D, kDown, true};
    case Type::Random6D:
        return {Preset::_6D, kDown, true};
    case Type::Vertical:
        return {Preset::_Y, kDown, true};
    // The same preset as Vertical; the direction alone makes the difference.
    case Type::Horizontal:
        return {Preset::_Y, kLeft, true};
    case Type::WorldVertical:
        return {Preset::_Y, kDown, false};
    // Without a direction this equals WorldVertical.
    case Type::Directional:
        return {Preset::_Y, args.direction.value_or(kDown), false};
    }
    // Reached when the stored number matches no enumerator. The defaults then give the same result
    // as WorldVertical.
    return {};
}

} // namespace

ENGINE_REGISTER(GlobalCameraShakerManager) {}

ENGINE_REGISTER(GlobalCameraImpulseEventSender)
{
    type.Field("m_type", &GlobalCameraImpulseEventSender::m_type);
    type.Field("m_tag", &GlobalCameraImpulseEventSender::m_tag);
    type.Field("m_delay", &GlobalCameraImpulseEventSender::m_delay);
    type.Field("m_cutoutDuration", &GlobalCameraImpulseEventSender::m_cutoutDuration);
    type.Field("m_amplitudeGain", &GlobalCameraImpulseEventSender::m_amplitudeGain);
    type.Field("m_frequencyGain", &GlobalCameraImpulseEventSender::m_frequencyGain);
    type.Field("m_randomize", &GlobalCameraImpulseEventSender::m_randomize);
    type.Field("m_impactRadius", &GlobalCameraImpulseEventSender::m_impactRadius);
    type.Field("m_directionMode", &GlobalCameraImpulseEventSender::m_directionMode);
    type.Field("m_directionDecay", &GlobalCameraImpulseEventSender::m_directionDecay);
    type.Field("m_dissipationMode", &GlobalCameraImpulseEventSender::m_dissipationMode);
    type.Field("m_dissipationDistance", &GlobalCameraImpulseEventSender::m_dissipationDistance);
    type.Field("m_propagationSpeed", &GlobalCameraImpulseEventSender::m_propagationSpeed);
    type.Field("m_playAutomatically", &GlobalCameraImpulseEventSender::m_playAutomatically);
    type.Field("m_stopWhenDisabled", &GlobalCameraImpulseEventSender::m_stopWhenDisabled);
    // The cast picks the overload without arguments. Post also has a static form, so its bare
    // address would be ambiguous.
    type.Method("Post",
                static_cast<int32_t (GlobalCameraImpulseEventSender::*)()>(&GlobalCameraImpulseEventSender::Post));
}

void GlobalCameraShakerManager::OnInitialize()
{
    const std::string_view name = "Default";
    Ref<GOU_CameraImpulseListener> listener;
    // A child of this name that already carries a listener is taken over with its settings. One
    // without a listener is left alone, and a new object is made beside it.
    if (const Ref<Transform> child = transform()->Find(name)) {
        listener = child->GetComponent<GOU_CameraImpulseListener>();
    }
    if (!listener) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        // The listener follows the cameras that carry this engine tag.
        object->SetTag("MainCamera");
        listener = object->AddComponent<GOU_CameraImpulseListener>();
    }
    // The local pose is kept, so a new listener sits relative to the manager and not at its former
    // world place.
    listener->transform()->SetParent(transform(), KeepWorld::No);
    // Default and Main are both 0, so either id leads to this one listener.
    m_cameraShakers[static_cast<size_t>(GlobalCameraTypeId::Default)] = listener;
}

Ref<GOU_CameraImpulseListener> GlobalCameraShakerManager::Get(GlobalCameraTypeId id) const
{
    const auto index = static_cast<size_t>(id);
    // A negative id turns into a huge index in the cast, so this one comparison catches both ends.
    // The slot itself is null until OnInitialize has filled it.
    return index < m_cameraShakers.size() ? m_cameraShakers[index] : nullptr;
}

void GlobalCameraShakerManager::RefreshAllCameraTargets(bool force)
{
    for (const Ref<GOU_CameraImpulseListener>& listener : m_cameraShakers) {
        if (listener) {
            listener->UpdateTargetCameras(force);
        }
    }
}

int32_t GlobalCameraShakerManager::Shake(SignalPreset preset, float duration, float power,
                                         std::string_view presetAssetName, int32_t tag)
{
    const Ref<GOU_CameraImpulseListener> listener = Get();
    // Both the component and the listener inside it have to be there, since the impulse goes to
    // the inner one.
    if (!listener || !listener->listener()) {
        return 0;
    }
    ImpulseDefine define = ImpulseDefine::Default(preset, presetAssetName);
    // With the global gain of 1.5, a power of 2 gives an amplitude of 3. The frequency has no
    // factor of its own here and is the global 4.
    define.amplitudeGain = power * GlobalCameraImpulseEventSender::GlobalAmplitudeGain;
    define.frequencyGain = GlobalCameraImpulseEventSender::GlobalFrequencyGain;
    // No attack, so the shake starts at full strength. A duration of 2 then holds for 1.5 and
    // fades for 0.5.
    define.timeEnvelope.m_AttackTime = 0;
    define.timeEnvelope.m_SustainTime = kSustainShare * duration;
    define.timeEnvelope.m_DecayTime = kDecayShare * duration;
    define.timeEnvelope.m_ScaleWithImpact = false;
    // No place, direction or delay is given. The tag travels as the last argument, whereas Post
    // writes it into the definition and passes 0 there.
    return listener->listener()->Impulse(define, Vector3(), 1, std::nullopt, 0, false, true, tag);
}

// Leaves the position and the local timer at their defaults. Post fills in the position, and
// replaces the downward direction for a directional shake.
GlobalCameraImpulseEventSender::Args GlobalCameraImpulseEventSender::GetArgs() const
{
    Args args;
    args.type = m_type;
    args.direction = kDown;
    args.tag = m_tag;
    args.delay = m_delay;
    args.cutoutDuration = m_cutoutDuration;
    args.amplitudeGain = m_amplitudeGain;
    args.frequencyGain = m_frequencyGain;
    args.randomize = m_randomize;
    args.timeEnvelope = m_timeEnvelope;
    args.impactRadius = m_impactRadius;
    args.directionMode = m_directionMode;
    args.directionDecay = m_directionDecay;
    args.dissipationMode = m_dissipationMode;
    args.dissipationDistance = m_dissipationDistance;
    args.propagationSpeed = m_propagationSpeed;
    return args;
}

int32_t GlobalCameraImpulseEventSender::Post()
{
    // The quitting check keeps a late call from asking for the manager while the application shuts
    // down.
    if (!isActiveAndEnabled() || Application::isQuitting()) {
        return 0;
    }
    Args args = GetArgs();
    args.position = transform()->position();
    // A directional shake pushes along the object's forward axis, so turning the object aims it.
    if (m_type == Type::Directional) {
        args.direction = transform()->forward();
    }
    return Post(args);
}

int32_t GlobalCameraImpulseEventSender::Post(const Args& args)
{
    // Checked first, so a request without gain never gets as far as the manager.
    if (args.amplitudeGain <= 0) {
        return 0;
    }
    const Ref<GlobalCameraShakerManager> manager = GlobalCameraShakerManager::Create();
    const Ref<GOU_CameraImpulseListener> camera = manager ? manager->Get() : nullptr;
    if (!camera || !camera->listener()) {
        return 0;
    }
    // Lets the listener bring its cameras up to date before the impulse starts; Shake leaves this
    // to RefreshAllCameraTargets.
    camera->UpdateTargetCameras(false);
    const Posting posting = PostingOf(args);
    ImpulseDefine define = ImpulseDefine::Default(posting.preset);
    define.tag = args.tag;
    define.cutoutDuration = args.cutoutDuration;
    define.impulseChannel = 1;
    // A sender left at its default gains of 1 ends up with an amplitude of 1.5 and a frequency of
    // 4.
    define.amplitudeGain = args.amplitudeGain * GlobalAmplitudeGain;
    define.frequencyGain = args.frequencyGain * GlobalFrequencyGain;
    define.repeatMode = ImpulseDefine::RepeatMode::Stretch;
    define.randomize = args.randomize;
    define.timeEnvelope = args.timeEnvelope;
    define.impactRadius = args.impactRadius;
    define.directionMode = args.directionMode;
    define.directionDecay = args.directionDecay;
    define.dissipationMode = args.dissipationMode;
    define.dissipationDistance = args.dissipationDistance;
    define.propagationSpeed = args.propagationSpeed;
    return camera->listener()->Impulse(define, args.position, 1, posting.direction, args.delay, args.localTimer,
                                       posting.localSpace, 0);
}

void GlobalCameraImpulseEventSender::OnEnabled()
{
    if (m_playAutomatically) {
        // Only the automatic shake is remembered. A caller of Post gets the id back and has to end
        // that shake itself.
        m_shakeId = Post();
    }
}

void GlobalCameraImpulseEventSender::OnDisabled()
{
    // Cleared in any case, even when the shake is left to run out, so a second disabling cannot
    // end an impulse by an old id.
    const int32_t id = std::exchange(m_shakeId, 0);
    if (id == 0 || !m_stopWhenDisabled || !GlobalCameraShakerManager::valid()) {
        return;
    }
    if (const Ref<GOU_CameraImpulseListener> camera = GlobalCameraShakerManager::sharedInstance()->Get();
        camera && camera->listener()) {
        camera->listener()->Finish(id);
    }
}

} // namespace GOUtility
