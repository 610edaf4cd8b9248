/*
 * Queues timed tasks on channels and folds their values into one result on each update. Both ways
 * of adding a task wrap its curve in a function of elapsed time and pass it to Queue, which
 * enables the component. Advance then reads the front task of each channel, blends the values in
 * channel order, drops what has ended and tells the listeners last. The first update that finds no
 * channel left clears the result and disables the component.
 */
#include "objects/clocks/GOU_CurveModifier.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/lua/UConfig.h"

#include <algorithm>

namespace GOUtility {

using namespace OrvenKit;

namespace {

// Keeps the duration that is passed to the ease function above 0.
constexpr float kShortestTween = 0.01F;

// Reached through Service, so the modifiers share one generator rather than numbering their
// channels separately.
struct ChannelIds {
    ID32Generator generator;
};

float Blend(GOU_CurveModifier::BlendType blend, float soFar, float value)
{
    switch (blend) {
    case GOU_CurveModifier::BlendType::Multiplicative:
        return soFar * value;
    case GOU_CurveModifier::BlendType::Additive:
        return soFar - value;
    case GOU_CurveModifier::BlendType::Replace:
        // Replace discards what earlier channels gave, but channels made later still work on the
        // new value.
        return value;
    }
    return soFar;
}

/// The configuration's curve of that key; null when there is none, as when the shared default would stand for it.
const Curve* FindCurve(std::string_view id)
{
    if (!UConfig::valid() || id.empty()) {
        return nullptr;
    }
    for (const UConfig::Value& value : UConfig::sharedInstance()->values()) {
        if (value.key == id) {
            // The first value with the key decides. If it holds no curve the answer is null, and
            // later values are not tried.
            return value.curve();
        }
    }
    return nullptr;
}

/// The first value of the configuration that holds a curve.
const UConfig::Value* FirstCurve()
{
    if (UConfig::valid()) {
        for (const UConfig::Value& value : UConfig::sharedInstance()->values()) {
            if (value.curve() != nullptr) {
                return &value;
            }
        }
    }
    return nullptr;
}

} // namespace

ENGINE_REGISTER(GOU_CurveModifier)
{
    type.Field("m_curveId", &GOU_CurveModifier::m_curveId);
    type.Field("m_baseValue", &GOU_CurveModifier::baseValue);
    type.Field("m_manualUpdate", &GOU_CurveModifier::manualUpdate);
    type.Property("curCurveTime", &GOU_CurveModifier::curCurveTime);
}

const Curve* GOU_CurveModifier::FindConfiguredCurve(std::string_view id)
{
    return FindCurve(id);
}

ID32 GOU_CurveModifier::AllocChannelId()
{
    return Service<ChannelIds>().generator.GenerateUUID();
}

ID32 GOU_CurveModifier::AddTweenCurve(Interpolate::EaseType easeType, float startValue, float targetValue,
                                      float totalTime, TaskOptions options)
{
    const Interpolate::Function ease = Interpolate::Ease(easeType);
    // Thrown before anything is queued, so a bad ease type leaves the channels as they were.
    if (ease == nullptr) {
        throw std::invalid_argument("There is no such ease type.");
    }
    totalTime = std::max(totalTime, kShortestTween);
    // The ease function takes the change and not the target: from 1 to 0.1 it gets a start of 1
    // and a change of -0.9.
    const auto evaluate = [=](float time) { return ease(startValue, targetValue - startValue, time, totalTime); };
    return Queue({evaluate, targetValue, totalTime, std::move(options)});
}

std::optional<ID32> GOU_CurveModifier::AddCustomCurve(std::string_view curveId, float curveScale, float totalTime,
                                                      TaskOptions options)
{
    const Curve* curve = FindCurve(curveId.empty() ? std::string_view(m_curCurveId) : curveId);
    if (curve == nullptr || curve->keys().empty()) {
        return std::nullopt;
    }
    const CurveKey last = curve->keys().back();
    // A curve whose last key lies at 2 s, stretched over 4 s, gets a speed of 0.5, so at 4 s it is
    // read at 2 s. Without a total time it runs at its own pace.
    const float speed = totalTime > 0 ? last.time / totalTime : 1;
    // The task holds its own copy of the curve and stays valid if the configuration's curve
    // changes.
    const auto evaluate = [=, curve = *curve](float time) { return curve.Evaluate(time * speed) * curveScale; };
    return Queue({evaluate, last.value * curveScale, totalTime > 0 ? totalTime : last.time, std::move(options)});
}

ID32 GOU_CurveModifier::Queue(Task task)
{
    const ID32 id = task.options.channel ? *task.options.channel : AllocChannelId();
    auto channel = std::ranges::find(m_channels, id, &Channel::id);
    if (channel == m_channels.end()) {
        // New channels go to the end. Order matters to the result as soon as blend types are
        // mixed.
        channel = m_channels.insert(channel, {id, {}});
    }
    channel->queue.push_back(std::move(task));
    SetEnabled(true);
    return id;
}

bool GOU_CurveModifier::StopChannel(ID32 id, bool notify)
{
    const auto channel = std::ranges::find(m_channels, id, &Channel::id);
    if (channel == m_channels.end()) {
        return false;
    }
    // The tasks are moved out and the channel is erased before any listener is called, because a
    // listener may add or stop tasks and so invalidate the iterator. Waiting tasks are stopped
    // along with the running one.
    const std::deque<Task> stopped = std::move(channel->queue);
    m_channels.erase(channel);
    for (const Task& task : stopped) {
        Release(task, notify ? std::optional(TaskState::Canceled) : std::nullopt);
    }
    return true;
}

void GOU_CurveModifier::StopAll(bool notify)
{
    // The list is emptied first, so tasks that listeners add during the loop are kept.
    for (const Channel& channel : std::exchange(m_channels, {})) {
        for (const Task& task : channel.queue) {
            Release(task, notify ? std::optional(TaskState::Canceled) : std::nullopt);
        }
    }
}

void GOU_CurveModifier::ManualUpdate(float dt)
{
    // OnFrame makes the opposite test, so time is counted by one of the two and never by both.
    if (manualUpdate) {
        Advance(dt);
    }
}

void GOU_CurveModifier::OnCreate()
{
    m_timeline = TimelineWrapper(sceneObject());
    if (m_curveId.empty()) {
        if (const UConfig::Value* first = FirstCurve()) {
            m_curCurve = *first->curve();
            m_curveId = first->key;
            // Both ids are set alike so that curCurve does not look the curve up again.
            m_curCurveId = first->key;
        }
    }
}

const Curve* GOU_CurveModifier::curCurve()
{
    const bool stale = !m_curCurve || m_curCurveId.empty() || m_curCurveId != m_curveId;
    if (!m_curveId.empty() && stale) {
        // If the new id has no curve, the earlier copy stays and the lookup is repeated on the
        // next call.
        if (const Curve* configured = FindCurve(m_curveId)) {
            m_curCurve = *configured;
            m_curCurveId = m_curveId;
        }
    }
    return m_curCurve ? &*m_curCurve : nullptr;
}

float GOU_CurveModifier::curCurveTime()
{
    const Curve* curve = curCurve();
    return curve != nullptr && !curve->keys().empty() ? curve->keys().back().time : 0;
}

void GOU_CurveModifier::OnFrame()
{
    if (!manualUpdate) {
        Advance(m_timeline.deltaTime());
    }
}

void GOU_CurveModifier::Advance(float dt)
{
    if (m_channels.empty()) {
        m_curResult.reset();
        SetEnabled(false);
        return;
    }
    // The listeners hear after the walk, since they may change the channels.
    std::vector<Task> finished;
    float result = baseValue;
    for (Channel& channel : m_channels) {
        Task& task = channel.queue.front();
        // The value is read before the time advances, so a task starts exactly at its start value.
        // With a length of 1 s and steps of 0.4 s, the updates give the values at 0 and 0.4, and
        // then the final value as the time reaches 1.2. The 0.2 left over is not passed on to the
        // next task.
        const float value = task.evaluate(task.time);
        task.time += dt;
        const bool hasEnded = task.time >= task.totalTime;
        result = Blend(task.options.blend, result, hasEnded ? task.finalValue : value);
        if (hasEnded) {
            finished.push_back(std::move(task));
            channel.queue.pop_front();
        }
    }
    // Restores the rule that no channel has an empty queue, which the call to front above relies
    // on. It comes before the listeners, which may walk or change the list themselves.
    std::erase_if(m_channels, [](const Channel& channel) { return channel.queue.empty(); });
    m_curResult = result;
    for (const Task& task : finished) {
        Release(task, TaskState::Finished);
    }
}

void GOU_CurveModifier::Release(const Task& task, std::optional<TaskState> outcome)
{
    if (outcome) {
        Utils::PCall(task.options.onEvent, *outcome);
    }
    Utils::PCall(task.options.onEvent, TaskState::Destroied);
}

} // namespace GOUtility
