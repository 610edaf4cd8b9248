/*
 * Collapses a platform built of rigidbody pieces: it shakes, its pieces drop with scattered
 * speeds, and they are put to sleep and hidden once low enough. StartCollapse restores the pieces,
 * then runs two routines side by side: Shaking, which ends in Collapse, and CheckSleep, which
 * watches heights and sets Finished. The routines meet through m_state, so the order of its
 * changes matters. The group starts its platforms one after another with a random wait between
 * them, and reads the last one's state to know when it is done itself.
 */
#include "objects/motion/GOU_CollapsablePlatform.h"

#include "engine/core/Random.h"
#include "engine/core/types/Register.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/math/Perlin.h"
#include "objects/motion/GOU_Shaker.h"
#include "objects/motion/GOU_SimpleMover.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Engine;

namespace GOUtility {

using Controller = GOU_CollapsablePlatformController;

// A body may come with only its rigidbody set. While initialized is false there is no saved pose,
// and CheckInit takes one just before the first fall.
ENGINE_REGISTER(Controller::Body)
{
    type.Field("rigidbody", &Controller::Body::rigidbody);
    type.Field("initialized", &Controller::Body::initialized).Optional();
    type.Field("position", &Controller::Body::position).Optional();
    type.Field("rotation", &Controller::Body::rotation).Optional();
    type.Field("go", &Controller::Body::go).Optional();
}

ENGINE_REGISTER(GOU_CollapsablePlatformController)
{
    type.Field("m_colliderMover", &Controller::m_colliderMover).Optional();
    type.Field("m_shaker", &Controller::m_shaker).Optional();
    type.Field("m_bodySleepHeight", &Controller::m_bodySleepHeight).Optional();
    type.Field("m_shakeTimeRange", &Controller::m_shakeTimeRange).Optional();
    type.Field("m_shakeWaveOffset", &Controller::m_shakeWaveOffset).Optional();
    type.Field("m_shakeWaveTime", &Controller::m_shakeWaveTime).Optional();
    type.Field("m_shakeWaveCount", &Controller::m_shakeWaveCount).Optional();
    type.Field("m_collapseSpeedXZRange", &Controller::m_collapseSpeedXZRange).Optional();
    type.Field("m_collapseSpeedYRange", &Controller::m_collapseSpeedYRange).Optional();
    type.Field("m_collapseSpeedScaleRange", &Controller::m_collapseSpeedScaleRange).Optional();
    type.Field("m_angularVelocityScaleRange", &Controller::m_angularVelocityScaleRange).Optional();
    type.Field("m_angularDragRange", &Controller::m_angularDragRange).Optional();
    type.Field("m_randomDistributionScale", &Controller::m_randomDistributionScale).Optional();
    type.Field("m_bodies", &Controller::m_bodies).Optional();
    type.Method("StartCollapse", &Controller::StartCollapse);
    type.Method("ResetToInitialStatus", &Controller::ResetToInitialStatus);
    type.Property("state", &Controller::state);
}

ENGINE_REGISTER(GOU_CollapsablePlatformGroup)
{
    type.Field("m_platforms", &GOU_CollapsablePlatformGroup::m_platforms).Optional();
    type.Field("m_collapseInterval", &GOU_CollapsablePlatformGroup::m_collapseInterval).Optional();
    type.Method("StartCollapse", &GOU_CollapsablePlatformGroup::StartCollapse);
    type.Method("ResetToInitialStatus", &GOU_CollapsablePlatformGroup::ResetToInitialStatus);
    type.Method("Pause", &GOU_CollapsablePlatformGroup::Pause);
    type.Method("Resume", &GOU_CollapsablePlatformGroup::Resume);
    type.Property("state", &GOU_CollapsablePlatformGroup::state);
    type.Property("platformCount", &GOU_CollapsablePlatformGroup::platformCount);
    type.Property("curActivePlatformIndex", &GOU_CollapsablePlatformGroup::curActivePlatformIndex);
}

namespace {

// Serves as both the target speed and the second argument of the mover's Move, so that
// acceleration alone shapes its fall.
constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kSleepCheckDelay = 2;
constexpr float kShakingPoll = 0.1F;
constexpr float kSleepScanPeriod = 1;
constexpr float kHideDelay = 0.01F;
constexpr float kGroupPoll = 0.1F;

// An exact (0, 0) is the mark for "not used": no shake for m_shakeTimeRange, no wait between
// platforms for m_collapseInterval.
bool IsZero(Vector2 range)
{
    return range.x == 0 && range.y == 0;
}

float Draw(Vector2 range)
{
    return Random::Global().Range(range.x, range.y);
}

/// Kinematic and without gravity, as a piece waits before its fall.
void Hold(Rigidbody& body)
{
    body.SetKinematic(true);
    body.SetUseGravity(false);
}

/// Weighs a piece by the size of what it draws, and holds it.
void Prepare(Rigidbody& body, const MeshRenderer& renderer, float density)
{
    // Mass is the volume of the renderer's bounds times density. The scale applies to all three
    // sides, so doubling it makes a piece eight times as heavy.
    const Vector3 size = renderer.bounds().size() * Controller::WorldMetricScale;
    body.SetDetectCollisions(false);
    body.SetMass(size.x * size.y * size.z * density);
    Hold(body);
}

} // namespace

// The controller

void Controller::Body::CheckInit()
{
    // The pose may be saved only once. A second save after a fall would make the fallen position
    // the one that ResetBodies returns to.
    if (initialized || !rigidbody) {
        return;
    }
    initialized = true;
    position = rigidbody->position();
    rotation = rigidbody->rotation();
    go = rigidbody->sceneObject();
    if (const Ref<MeshRenderer> renderer = go->GetComponent<MeshRenderer>()) {
        Prepare(*rigidbody, *renderer, BodyMassDensity);
    }
}

// References that are already set win; the search through children, inactive ones included, only
// fills gaps. Pieces are gathered only when the list is empty, so a filled list is kept as it is.
void Controller::OnCreate()
{
    m_timeline = OrvenKit::TimelineWrapper(sceneObject());
    if (!m_colliderMover) {
        m_colliderMover = GetComponentInChildren<GOU_SimpleMover>(Inactive::Include);
    }
    if (!m_shaker) {
        m_shaker = GetComponentInChildren<GOU_Shaker>(Inactive::Include);
    }
    if (m_bodies.empty()) {
        CollectBodies(BodyMassDensity);
    }
}

void Controller::CollectBodies(float density)
{
    m_bodies.clear();
    for (const Ref<Rigidbody>& body : GetComponentsInChildren<Rigidbody>(Inactive::Include)) {
        const Ref<MeshRenderer> renderer = body->GetComponent<MeshRenderer>();
        // Without a renderer there is no size to weigh the body by, so it is left out and this
        // controller never moves it.
        if (!renderer) {
            continue;
        }
        Prepare(*body, *renderer, density);
        // The values follow the member order of Body. The pose is recorded here, so the true flag
        // makes CheckInit skip this piece later.
        m_bodies.push_back({body, true, body->position(), body->rotation(), body->sceneObject()});
    }
}

void Controller::ResetBodies()
{
    m_state = State::Default;
    for (const Body& body : m_bodies) {
        // A body without a saved pose must be skipped, or it would be moved to the default
        // position held in its entry.
        if (!body.initialized || !body.rigidbody) {
            continue;
        }
        if (body.go) {
            // CheckSleep hides pieces that have landed, so a restored platform has to show them
            // again.
            body.go->SetActive(true);
        }
        Rigidbody& rigidbody = *body.rigidbody;
        Hold(rigidbody);
        rigidbody.SetVelocity({});
        rigidbody.SetAngularVelocity({});
        rigidbody.transform()->SetPosition(body.position);
        rigidbody.transform()->SetRotation(body.rotation);
        rigidbody.SetDetectCollisions(false);
    }
}

// Both must stop together. A height check left from an earlier run could set Finished in the
// middle of the next one.
void Controller::StopRoutines()
{
    m_shaking.Stop();
    m_sleepChecking.Stop();
}

void Controller::StartCollapse()
{
    ResetBodies();
    StopRoutines();
    if (m_bodies.empty()) {
        return;
    }
    // With nothing to shake, the pieces drop within this call; otherwise Shaking calls Collapse
    // when the shaker stops playing.
    if (!m_shaker || IsZero(m_shakeTimeRange)) {
        Collapse(true);
    } else {
        m_shaking = StartRoutine(Shaking());
    }
    m_sleepChecking = StartRoutine(CheckSleep());
}

void Controller::ResetToInitialStatus()
{
    // The routines stop before the pieces are restored, so neither can release or hide a piece
    // that is already back in place.
    m_timeline.Reset();
    StopRoutines();
    ResetBodies();
    if (m_colliderMover) {
        m_colliderMover->ResetToInitialStatus();
    }
}

Routine Controller::Shaking()
{
    if (m_state != State::Default) {
        ResetBodies();
    }
    m_curShakeTime = 0;
    m_state = State::Shaking;
    Shake(1);
    while (m_shaker && m_shaker->isPlaying()) {
        co_await EndOfFrame();
    }
    m_state = State::Falling;
    // The bodies are not reset here, because ResetBodies would turn the Falling state just set
    // back into Default.
    Collapse(false);
}

bool Controller::Shake(float powerScale)
{
    if (!m_shaker) {
        return false;
    }
    m_shaker->StopAll();
    m_shaker->m_powerScale = powerScale;
    m_curShakeTime = 0;

    std::optional<int32_t> limit;
    // A count range of (0, 0) leaves limit empty, and then only the drawn shake time ends the
    // loop. Any other range allows at least one wave.
    if (m_shakeWaveCount.x != 0 || m_shakeWaveCount.y != 0) {
        limit = std::max(1, Random::Global().Range(m_shakeWaveCount.x, m_shakeWaveCount.y));
    }
    if (!IsZero(m_shakeTimeRange)) {
        // This changes the field itself: a range of (3, 2) becomes (2, 2) and stays so for later
        // shakes.
        m_shakeTimeRange.x = std::min(m_shakeTimeRange.x, m_shakeTimeRange.y);
        m_curShakeTime = Draw(m_shakeTimeRange);
    }
    // Each wave starts `overlap` seconds before the one before it ends.
    float length = Draw(m_shakeWaveTime);
    // After each pass, sum is the time at which the latest wave ends. With waves of 1 second, an
    // overlap of 0.2 and a shake time of 2, they start at 0, 0.8 and 1.6. The third brings sum to
    // 2.6 and ends the loop, so shaking can outlast the drawn time.
    float sum = 0;
    float overlap = 0;
    for (int32_t i = 0; sum < m_curShakeTime && (!limit || i < *limit); ++i) {
        // Waves of zero length never raise sum, so without this cap the loop might not end. Waves
        // queued before the cap still play.
        if (i == MaxShakeWaveCount) {
            OrvenKit::ULogFile::sharedInstance().LogError("Too many shake waves. ({0})", MaxShakeWaveCount);
            break;
        }
        m_shaker->m_shakeTime = length;
        m_shaker->AddSimple(GOU_Shaker::Type::Random, std::nullopt, sum - overlap);
        sum += length - overlap;
        const float next = Draw(m_shakeWaveTime);
        overlap = next * Draw(m_shakeWaveOffset);
        length = next;
    }
    return true;
}

bool Controller::Collapse(bool forceResetBodies)
{
    if (m_shaker) {
        m_shaker->StopAll();
    }
    if (forceResetBodies) {
        ResetBodies();
    }
    if (m_colliderMover) {
        // It falls like a free body as far as the pieces sleep, and stays there.
        m_colliderMover->m_targetSpeed = kLargest;
        m_colliderMover->m_direction = Vector3::Down();
        m_colliderMover->m_acceleration = Length(Physics::gravity());
        m_colliderMover->Move(std::abs(m_bodySleepHeight), kLargest);
    }
    Random& random = Random::Global();
    for (size_t i = 0; i < m_bodies.size();) {
        Body& body = m_bodies[i];
        if (!body.rigidbody) {
            // The index stays put after an erase, since the next body has moved into this slot.
            m_bodies.erase(m_bodies.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // This must come before the release below: it saves the resting pose, and its Prepare
        // makes the body kinematic again.
        body.CheckInit();
        Rigidbody& rigidbody = *body.rigidbody;
        ++i;

        const Vector3 at = rigidbody.position();
        // The noise is sampled at the piece's x and z, with a fresh scale drawn for each axis. A
        // noise of -0.5 gives a share of 0.25; a share of 0 leaves the piece to gravity alone.
        const float noise =
            OrvenKit::Perlin::Noise(at.x * Draw(m_randomDistributionScale), at.z * Draw(m_randomDistributionScale));
        // The noise runs from -1 to 1; the launch takes it from 0 to 1.
        const float share = std::clamp((noise + 1) / 2, 0.0F, 1.0F);
        rigidbody.WakeUp();
        rigidbody.SetUseGravity(true);
        rigidbody.SetKinematic(false);

        Vector3 heading = random.OnUnitSphere();
        // An upward heading is mirrored so that it never points up. A y of 0.6 becomes -0.6, and
        // with down at 3 and scale at 0.5 the vertical speed is -0.9.
        if (heading.y > 0) {
            heading = Normalized(Vector3(heading.x, -heading.y, heading.z));
        }
        const float scale = share * Draw(m_collapseSpeedScaleRange);
        const float sideX = Draw(m_collapseSpeedXZRange);
        const float down = Draw(m_collapseSpeedYRange);
        const float sideZ = Draw(m_collapseSpeedXZRange);
        rigidbody.SetVelocity(Vector3(heading.x * sideX, heading.y * down, heading.z * sideZ) * scale);
        rigidbody.SetDrag(0);
        rigidbody.SetAngularDrag(Draw(m_angularDragRange));
        rigidbody.SetAngularVelocity(random.OnUnitSphere() * Draw(m_angularVelocityScaleRange));
    }
    return true;
}

Routine Controller::CheckSleep()
{
    co_await Seconds(kSleepCheckDelay);
    // Pieces are still kinematic during the shake and would all count as asleep, so scanning now
    // would set Finished before anything fell.
    while (m_state == State::Shaking) {
        co_await Seconds(kShakingPoll);
    }
    while (true) {
        int32_t active = 0;
        for (const Body& body : m_bodies) {
            // Being kinematic is the mark of a piece already put to sleep; it is neither handled
            // twice nor counted as active.
            if (!body.rigidbody || body.rigidbody->isKinematic()) {
                continue;
            }
            Rigidbody& rigidbody = *body.rigidbody;
            if (rigidbody.position().y >= m_bodySleepHeight) {
                ++active;
                continue;
            }
            rigidbody.SetVelocity({});
            rigidbody.SetAngularVelocity({});
            rigidbody.Sleep();
            rigidbody.SetKinematic(true);
            // The lambda holds the scene object and tests it, as it may be gone after the delay.
            // Finished can be set before the last pieces are hidden.
            CallAfter(kHideDelay, [object = rigidbody.sceneObject()] {
                if (object) {
                    object->SetActive(false);
                }
            });
        }
        if (active == 0) {
            m_state = State::Finished;
            co_return;
        }
        co_await Seconds(kSleepScanPeriod);
    }
}

// The group

void GOU_CollapsablePlatformGroup::OnCreate()
{
    m_timeline = OrvenKit::TimelineWrapper(sceneObject());
}

void GOU_CollapsablePlatformGroup::ResetToInitialStatus()
{
    m_timeline.Reset();
    m_running.Stop();
    m_state = State::Default;
    // The list is rebuilt from direct children, so child order decides the order of falling.
    // Platforms deeper in the hierarchy are not picked up.
    m_platforms.clear();
    const Ref<Transform> own = transform();
    for (int32_t i = 0; i < own->childCount(); ++i) {
        if (const Ref<Controller> platform = own->child(i)->GetComponent<Controller>()) {
            m_platforms.push_back(platform);
        }
    }
    m_curActivePlatformIndex = -1;
    std::erase_if(m_platforms, [](const Ref<Controller>& platform) { return !platform; });
    for (const Ref<Controller>& platform : m_platforms) {
        platform->ResetToInitialStatus();
    }
}

void GOU_CollapsablePlatformGroup::StartCollapse()
{
    // A first start from Default uses m_platforms as it stands; a start from another state goes
    // through the reset, which rebuilds the list from the children.
    if (m_state != State::Default) {
        ResetToInitialStatus();
    }
    m_running.Stop();
    if (!m_platforms.empty()) {
        m_running = StartRoutine(Running());
    }
}

// Pausing holds back platforms that have yet to start. Those already collapsing go on, since only
// Running reads this state.
bool GOU_CollapsablePlatformGroup::Pause()
{
    if (m_state != State::Falling) {
        return false;
    }
    m_state = State::Paused;
    return true;
}

bool GOU_CollapsablePlatformGroup::Resume()
{
    if (m_state != State::Paused) {
        return false;
    }
    m_state = State::Falling;
    return true;
}

Routine GOU_CollapsablePlatformGroup::Running()
{
    m_state = State::Falling;
    m_curActivePlatformIndex = m_platforms.empty() ? -1 : 0;
    Ref<Controller> last;
    // The list may change under a wait: walk it by index.
    for (size_t i = 0; i < m_platforms.size(); ++i) {
        const Ref<Controller> platform = m_platforms[i];
        if (platform && !IsZero(m_collapseInterval)) {
            // The first platform waits too. Time is taken off in polls: a delay of 0.25 at time
            // scale 1 ends after three of them, about 0.3 seconds. Paused polls take nothing off.
            float delay = Draw(m_collapseInterval);
            while (delay > 0) {
                co_await Seconds(kGroupPoll);
                if (m_state != State::Paused) {
                    delay -= kGroupPoll * m_timeline.timeScale();
                }
            }
        }
        // Catches a pause made during the last poll, or when there is no interval, before the
        // platform is released.
        while (m_state == State::Paused) {
            co_await Seconds(kGroupPoll);
        }
        if (platform) {
            platform->StartCollapse();
            last = platform;
        }
        // The index moves on as soon as a platform starts, so it names the next one to fall. After
        // the last it equals the list size.
        ++m_curActivePlatformIndex;
    }
    co_await EndOfFrame();
    // Only the platform started last is waited for; earlier ones may still have falling pieces
    // when the group becomes Finished.
    while (last && last->state() != Controller::State::Finished) {
        co_await Seconds(kGroupPoll);
    }
    m_state = State::Finished;
}

std::optional<Vector3> GOU_CollapsablePlatformGroup::GetPlatformCenter(int32_t index) const
{
    if (index < 0 || index >= platformCount()) {
        return std::nullopt;
    }
    const Ref<Controller>& platform = m_platforms[static_cast<size_t>(index)];
    if (!platform || !platform->physicsMover()) {
        return std::nullopt;
    }
    const Ref<BoxCollider> box = platform->physicsMover()->GetComponent<BoxCollider>();
    if (!box) {
        return std::nullopt;
    }
    // The point is the middle of the box's top face, not its centre: a box 2 high centred on its
    // origin gives local (0, 1, 0), which is then transformed.
    return box->transform()->TransformPoint(box->center() + Vector3(0, box->size().y / 2, 0));
}

std::optional<Vector3> GOU_CollapsablePlatformGroup::GetFirstPlatformCenter() const
{
    return GetPlatformCenter(0);
}

std::optional<Vector3> GOU_CollapsablePlatformGroup::GetCurrentActivePlatformCenter() const
{
    // The index is -1 before a start, hence the clamp to 0. Platforms that yield no point are
    // passed over for later ones, and once all have started the result is empty.
    for (int32_t index = std::max(m_curActivePlatformIndex, 0); index < platformCount(); ++index) {
        if (std::optional<Vector3> center = GetPlatformCenter(index)) {
            return center;
        }
    }
    return std::nullopt;
}

// Gives the optional as a flag and an out value. When nothing is found, center is still
// overwritten, with a default vector, so callers must test the result.
bool GOU_CollapsablePlatformGroup::Stub_GetFirstPlatformCenter(Vector3& center) const
{
    const std::optional<Vector3> found = GetFirstPlatformCenter();
    center = found.value_or(Vector3());
    return found.has_value();
}

bool GOU_CollapsablePlatformGroup::Stub_GetCurrentActivePlatformCenter(Vector3& center) const
{
    const std::optional<Vector3> found = GetCurrentActivePlatformCenter();
    center = found.value_or(Vector3());
    return found.has_value();
}

} // namespace GOUtility
