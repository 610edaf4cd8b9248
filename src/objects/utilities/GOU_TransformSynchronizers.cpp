/*
 * Moves, turns and watches scene objects, and reads a JSON text held on an object. The two
 * synchronisers find a source either as an assigned transform or through the shared tag search,
 * then copy from it in the late frame when its changed flag is set. The pivot rotator keeps three
 * angles and works out its root's local pose from them afresh, so turns do not pile up on the
 * root. The frame debugger compares positions between steps and prints the difference. The JSON
 * holder parses its text on demand and keeps the result until a reload.
 */
#include "objects/utilities/GOU_TransformSynchronizers.h"

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "objects/utilities/GOU_CustomTag.h"

#include <algorithm>
#include <vector>

namespace GOUtility {

using namespace Engine;
using namespace OrvenKit;

ENGINE_REGISTER(GOU_TransformSynchronizer)
{
    type.Field("m_source", &GOU_TransformSynchronizer::m_source);
    type.Field("m_sourceCustomBindTagFlag", &GOU_TransformSynchronizer::m_sourceCustomBindTagFlag);
    type.Field("m_localSpace", &GOU_TransformSynchronizer::m_localSpace);
    type.Field("m_ignorePosition", &GOU_TransformSynchronizer::m_ignorePosition);
    type.Field("m_ignoreRotation", &GOU_TransformSynchronizer::m_ignoreRotation);
    type.Method("BindSource", &GOU_TransformSynchronizer::BindSource);
}

ENGINE_REGISTER(GOU_WorldRotationSynchronizer)
{
    type.Field("m_source", &GOU_WorldRotationSynchronizer::m_source);
    type.Field("m_sourceCustomBindTagFlag", &GOU_WorldRotationSynchronizer::m_sourceCustomBindTagFlag);
    type.Field("m_resetWhenSourceLost", &GOU_WorldRotationSynchronizer::m_resetWhenSourceLost);
    type.Method("SaveInitialRotation", &GOU_WorldRotationSynchronizer::SaveInitialRotation);
}

ENGINE_REGISTER(GOU_LocalPivotRotatorAxisY)
{
    type.Field("m_root", &GOU_LocalPivotRotatorAxisY::m_root);
    type.Field("m_pivot", &GOU_LocalPivotRotatorAxisY::m_pivot);
    type.Field("m_pivotNodeName", &GOU_LocalPivotRotatorAxisY::m_pivotNodeName);
    type.Field("m_rotateX", &GOU_LocalPivotRotatorAxisY::m_rotateX);
    type.Field("m_rotateY", &GOU_LocalPivotRotatorAxisY::m_rotateY);
    type.Field("m_rotateZ", &GOU_LocalPivotRotatorAxisY::m_rotateZ);
    type.Method("SetRotateX", &GOU_LocalPivotRotatorAxisY::SetRotateX);
    type.Method("SetRotateY", &GOU_LocalPivotRotatorAxisY::SetRotateY);
    type.Method("SetRotateZ", &GOU_LocalPivotRotatorAxisY::SetRotateZ);
    type.Method("ResetRoot", &GOU_LocalPivotRotatorAxisY::ResetRoot);
}

// The remembered positions are not registered, since they are taken again whenever the object is
// enabled.
ENGINE_REGISTER(GOU_TransformFrameDebugger) {}

ENGINE_REGISTER(GOU_JsonDocument)
{
    type.Field("m_jsonSource", &GOU_JsonDocument::m_jsonSource);
    type.Method("Reload", &GOU_JsonDocument::Reload);
}

namespace {

// Compared with a squared length, which spares the square root. About 1e-10 squared is a move of
// about 0.00001 units, so smaller jitter prints nothing.
constexpr float kMovedSquared = 9.9999994e-11F;

// An empty text gives no value, which means no flags were asked for. Empty parts are dropped, so
// "a||b" gives the list a, b and "a|" gives the single flag a.
std::optional<GOU_CustomTag::Flags> TransformSynchronizersParseFlags(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> flags;
    for (const std::string& part : Text::Split(text, '|')) {
        if (!part.empty()) {
            flags.push_back(part);
        }
    }
    // One flag is handed over as a plain string, and two or more as a list. A text of separators
    // alone also ends up here, as an empty list and not as no value.
    return flags.size() == 1 ? GOU_CustomTag::Flags(std::move(flags.front())) : GOU_CustomTag::Flags(std::move(flags));
}

// Takes the first entry that is not null, in the order the search lists them, so with several
// tagged objects the choice rests on that order. Returns null when none is left.
Ref<Transform> FindTagged(std::string_view flags, bool includeInactive)
{
    std::vector<Ref<SceneObject>> found;
    GOU_CustomTag::FindSceneObjectsWithCustomTag(GOU_TransformSynchronizer::kSourceTag, &found, includeInactive, false,
                                                 TransformSynchronizersParseFlags(flags));
    for (const Ref<SceneObject>& object : found) {
        if (object) {
            return object->transform();
        }
    }
    return nullptr;
}

// Three decimals are coarser than the movement threshold. A move of 0.0001 is still printed, but
// its delta reads 0.000.
std::string Shown(Vector3 v)
{
    return fmt::format("({:.3f}, {:.3f}, {:.3f})", v.x, v.y, v.z);
}

} // namespace

// The pose synchroniser.

void GOU_TransformSynchronizer::BindSource()
{
    // Inactive objects count here, so a source that is hidden at the start can still be bound. The
    // rotation synchroniser passes false for the same argument.
    const Ref<Transform> found = FindTagged(m_sourceCustomBindTagFlag, true);
    if (!found) {
        // A failed search also drops a source that was bound before. The object then keeps its
        // last pose, as DoSync returns at once without a source.
        m_source = nullptr;
        ULogFile::sharedInstance().LogError("GOU_TransformSynchronizer.BindSource failed: '{0}' with flags '{1}'",
                                            EngineUtils::GetHierarchyPath(transform()),
                                            m_sourceCustomBindTagFlag.empty() ? std::string("<empty>")
                                                                              : m_sourceCustomBindTagFlag);
        return;
    }
    if (m_source && m_source != found) {
        ULogFile::sharedInstance().Log("Rebind GOU_TransformSynchronizer source: '{0}' -> '{1}'",
                                       EngineUtils::GetHierarchyPath(m_source), EngineUtils::GetHierarchyPath(found));
    }
    m_source = found;
}

// A source assigned beforehand wins over the tag search. The search runs once here and is not
// repeated in later frames, so a source that appears afterwards needs a call to BindSource.
void GOU_TransformSynchronizer::OnFirstFrame()
{
    if (!m_source) {
        BindSource();
    }
}

// `force` copies the pose even when the source has not moved; the late frame passes false.
void GOU_TransformSynchronizer::DoSync(bool force)
{
    if (!m_source || (!m_source->hasChanged() && !force)) {
        return;
    }
    const Ref<Transform> own = transform();
    // Local values are copied as they are, each read under its own parent. The two objects
    // therefore match in the world only when their parents do.
    if (m_localSpace) {
        if (!m_ignorePosition) {
            own->SetLocalPosition(m_source->localPosition());
        }
        if (!m_ignoreRotation) {
            own->SetLocalRotation(m_source->localRotation());
        }
    } else if (!m_ignorePosition && !m_ignoreRotation) {
        own->SetPosition(m_source->position());
        own->SetRotation(m_source->rotation());
    } else if (!m_ignorePosition) {
        own->SetPosition(m_source->position());
    } else if (!m_ignoreRotation) {
        own->SetRotation(m_source->rotation());
    }
}

// The rotation synchroniser.

void GOU_WorldRotationSynchronizer::OnCreate()
{
    // A source that is assigned but inactive does not count as present, so losing it later does
    // not trigger the turn back to rest.
    m_hasSource = m_source && m_source->sceneObject()->activeInHierarchy();
    // This world rotation is the rest pose that the source's rotation is later put on top of.
    m_initialRotation = transform()->rotation();
}

// Takes the current world rotation as the new rest pose. Call it while the object stands without
// the source's turn, since the next sync puts that turn on top of whatever is saved here.
void GOU_WorldRotationSynchronizer::SaveInitialRotation()
{
    m_initialRotation = transform()->rotation();
}

void GOU_WorldRotationSynchronizer::BindSource()
{
    const Ref<Transform> previous = m_source;
    // Inactive objects are left out, because the late frame treats an inactive source as gone and
    // would search again at once.
    m_source = FindTagged(m_sourceCustomBindTagFlag, false);
    if (m_source && previous != m_source && UDebug::enabled()) {
        UDebug::Print("Rebind GOU_WorldRotationSynchronizer source: '{0}' -> '{1}'",
                      previous ? EngineUtils::GetHierarchyPath(previous) : std::string(),
                      EngineUtils::GetHierarchyPath(m_source));
    }
    // Read before it is overwritten, so the reset happens only on the step from having a source to
    // having none. The late frame may call this again and again while the source is missing, and
    // without the flag each call would undo a rotation set by other code.
    const bool hadSource = m_hasSource;
    m_hasSource = static_cast<bool>(m_source);
    if (!m_source && m_resetWhenSourceLost && hadSource) {
        transform()->SetRotation(m_initialRotation);
    }
}

void GOU_WorldRotationSynchronizer::OnLateFrame()
{
    const bool sourceGone = !m_source || !m_source->sceneObject()->activeInHierarchy();
    // Without flag text there is no search, and an assigned source that goes inactive stays bound.
    // With it, the search repeats each late frame until an active object turns up.
    if (sourceGone && !m_sourceCustomBindTagFlag.empty()) {
        BindSource();
    }
    if (m_source && m_source->hasChanged()) {
        // The rest rotation applies first and the source's turn after it, in world axes. With a
        // rest yaw of 45 degrees and a source yaw of 30, the object faces 75; a source at identity
        // leaves it at rest.
        transform()->SetRotation(m_source->rotation() * m_initialRotation);
    }
}

// The pivot rotator.

void GOU_LocalPivotRotatorAxisY::SetRotate(Vector3 rotate, int32_t rangeX, int32_t rangeY, int32_t rangeZ)
{
    bool changed = false;
    // A step of 0 skips the clamp too. A range of 0 means no limit, and a range must not be
    // negative, since std::clamp needs its lower bound first. With range 30, an angle of 20 turned
    // by 15 becomes 35 and is held at 30.
    const auto turn = [&changed](float& angle, float by, int32_t range) {
        if (by == 0) {
            return;
        }
        angle += by;
        if (range != 0) {
            angle = std::clamp(angle, static_cast<float>(-range), static_cast<float>(range));
        }
        changed = true;
    };
    turn(m_rotateX, rotate.x, rangeX);
    turn(m_rotateY, rotate.y, rangeY);
    turn(m_rotateZ, rotate.z, rangeZ);
    // One update serves all three axes, so the root is placed once and never shows a half-applied
    // turn.
    if (changed) {
        UpdateRotateAngle();
    }
}

// Sets the angle outright, without the range limits of SetRotate. An unchanged value costs
// nothing.
void GOU_LocalPivotRotatorAxisY::SetRotateX(float angle)
{
    if (angle != m_rotateX) {
        m_rotateX = angle;
        UpdateRotateAngle();
    }
}

void GOU_LocalPivotRotatorAxisY::SetRotateY(float angle)
{
    if (angle != m_rotateY) {
        m_rotateY = angle;
        UpdateRotateAngle();
    }
}

void GOU_LocalPivotRotatorAxisY::SetRotateZ(float angle)
{
    if (angle != m_rotateZ) {
        m_rotateZ = angle;
        UpdateRotateAngle();
    }
}

// Writes the angles directly and does not go through UpdateRotateAngle, so it also works while the
// component is disabled.
void GOU_LocalPivotRotatorAxisY::ResetRoot()
{
    if (m_root) {
        EngineUtils::Reset(m_root);
    }
    m_rotateX = 0;
    m_rotateY = 0;
    m_rotateZ = 0;
}

void GOU_LocalPivotRotatorAxisY::UpdateRotateAngle()
{
    // The angles are already stored at this point, so a change made while disabled shows with the
    // next change after enabling.
    if (!enabled() || !m_root) {
        return;
    }
    const Ref<Transform> pivot = m_pivot ? m_pivot : m_root;
    // A pivot outside the root would not move along with it. Its pose relative to the root would
    // then depend on the previous turn, and repeated calls would drift.
    if (pivot != m_root && !pivot->IsChildOf(m_root)) {
        return;
    }
    // The pivot hangs below the root, so this relative pose stays the same however the root is
    // turned. That is what lets each call start afresh from the angles.
    const Matrix4x4 pivotInRoot = Inverse(m_root->localToWorld()) * pivot->localToWorld();
    const Quaternion turn = Quaternion::Euler(m_rotateX, m_rotateY, m_rotateZ);
    // Moves into the pivot's space, turns there and moves back. With an unrotated pivot at (1, 0,
    // 0) and a yaw of 180 degrees, the root's origin goes from (0, 0, 0) to (2, 0, 0) while the
    // pivot stays put. When the root is its own pivot, this is the plain turn.
    const Matrix4x4 turned = pivotInRoot * Matrix4x4::Rotate(turn) * Inverse(pivotInRoot);
    const Vector3 position = turned.columns[3].xyz();
    // The matrix is split back into parts: the third column is forward, the second is up, and the
    // column lengths are the scale.
    const Quaternion rotation = Quaternion::LookRotation(turned.columns[2].xyz(), turned.columns[1].xyz());
    const Vector3 scale(Length(turned.columns[0].xyz()), Length(turned.columns[1].xyz()),
                        Length(turned.columns[2].xyz()));
    // Replaces the whole local pose, so an offset that other code gave the root is lost.
    m_root->SetLocalPlacement(position, rotation, scale);
}

// The frame debugger.

void GOU_TransformFrameDebugger::Remember()
{
    m_lastFixedPosition = transform()->position();
    m_lastPosition = m_lastFixedPosition;
}

void GOU_TransformFrameDebugger::OnFixedStep()
{
    const Vector3 now = transform()->position();
    if (LengthSquared(now - m_lastFixedPosition) > kMovedSquared) {
        const auto color = UDebug::ChangeColor(ColorIndex::Yellow);
        UDebug::Print("GOU_TransformFrameDebugger.FixedUpdate[{0}]: '{1}', delta: {2}, {3} -> {4}", Time::fixedDelta(),
                      EngineUtils::GetHierarchyPath(transform()), Shown(now - m_lastFixedPosition),
                      Shown(m_lastFixedPosition), Shown(now));
    }
    // Stored even when nothing was printed, so a drift that stays below the threshold in every
    // step goes unreported however far it adds up.
    m_lastFixedPosition = now;
}

void GOU_TransformFrameDebugger::OnLateFrame()
{
    const Vector3 now = transform()->position();
    if (LengthSquared(now - m_lastPosition) > kMovedSquared) {
        const auto color = UDebug::ChangeColor(ColorIndex::Cyan);
        UDebug::Print("GOU_TransformFrameDebugger.LateUpdate[{0}]: '{1}', delta: {2}, {3} -> {4}", Time::frameCount(),
                      EngineUtils::GetHierarchyPath(transform()), Shown(now - m_lastPosition), Shown(m_lastPosition),
                      Shown(now));
    }
    // Kept apart from the fixed-step position, so each loop reports its own delta even when
    // several fixed steps fall into one frame.
    m_lastPosition = now;
}

// The JSON holder.

const Value& GOU_JsonDocument::jsonDocument()
{
    if (!m_jsonDocument && !m_jsonSource.empty()) {
        // A text that does not parse is remembered as a null value, so it is not parsed again on
        // every call. An empty text is not remembered, and a text set later is read on the next
        // call.
        m_jsonDocument = Json::TryParse(m_jsonSource).value_or(Value());
    }
    // Static, so that the returned reference stays valid when there is no value to refer to.
    static const Value none;
    return m_jsonDocument ? *m_jsonDocument : none;
}

// Drops the kept value and parses at once. False for an empty text, for one that does not parse
// and for a plain JSON null. References returned earlier must not be used after this.
bool GOU_JsonDocument::Reload()
{
    m_jsonDocument.reset();
    return !jsonDocument().isNull();
}

bool GOU_JsonDocument::Save(std::string newSource, bool pretty)
{
    if (newSource.empty()) {
        m_jsonSource.clear();
        return true;
    }
    const std::optional<Value> parsed = Json::TryParse(newSource);
    // Returns before the stored text is touched, so a bad edit leaves the previous one in place.
    if (!parsed || parsed->isNull()) {
        return false;
    }
    // Written from the parsed value, so the spacing of the input is replaced by the chosen style.
    // Only the text changes here: a value already read stays until Reload.
    m_jsonSource = Json::Write(*parsed, pretty ? Json::Style::Indented : Json::Style::Compact);
    return true;
}

} // namespace GOUtility
