#pragma once

#include "engine/core/math/Curve.h"
#include "engine/scene/Behaviour.h"
#include "kit/base/runtime/math/Easing.h"
#include "kit/base/values/ID.h"
#include "kit/core/services/TimelineWrapper.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace GOUtility {

/// Makes one value over time, by laying timed curves over a base value. The tasks of a channel run one after another;
/// the channels run at once, and are applied in the order of their making. It is enabled only while it has work.
class GOU_CurveModifier final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_CurveModifier, Engine::Behaviour);

public:
    /// `Additive` takes the task's value away from the value so far.
    enum class BlendType : int32_t { Multiplicative, Additive, Replace };
    /// Every task ends with `Destroied`.
    enum class TaskState : int32_t { Normal, Finished, Canceled, Destroied };

    struct TaskOptions {
        BlendType blend = BlendType::Multiplicative;
        /// The channel to queue on, which is made if need be. Without one, the task gets a channel of its own.
        std::optional<OrvenKit::ID32> channel;
        /// It may add and stop tasks.
        std::function<void(TaskState)> onEvent;
    };

    static OrvenKit::ID32 AllocChannelId();
    /// The configuration's curve of that key; null when there is none, as when the shared default would stand for it.
    static const Engine::Curve* FindConfiguredCurve(std::string_view id);

    /// These give the task's channel. A tween takes 0.01 s at least.
    OrvenKit::ID32 AddTweenCurve(OrvenKit::Interpolate::EaseType easeType, float startValue, float targetValue,
                                 float totalTime, TaskOptions options = {BlendType::Multiplicative, {}, {}});
    /// A curve of `UConfig`, stretched over `totalTime` if that is above 0. An empty id means the component's current
    /// curve. Nothing when there is no such curve.
    std::optional<OrvenKit::ID32> AddCustomCurve(std::string_view curveId, float curveScale, float totalTime,
                                                 TaskOptions options = {BlendType::Multiplicative, {}, {}});

    /// With `notify`, the tasks hear `Canceled` first. The result stays until the next update.
    bool StopChannel(OrvenKit::ID32 id, bool notify);
    void StopAll(bool notify);

    /// Works only with `manualUpdate`.
    void ManualUpdate(float dt);

    /// The configured curve of the component's id, looked up again when the id changes; null when there is none. An
    /// id left empty takes the configuration's first curve on creation.
    const Engine::Curve* curCurve();
    /// Of its last key; 0 without a curve.
    float curCurveTime();

    bool hasResult() const { return m_curResult.has_value(); }
    float curResult() const { return m_curResult.value_or(baseValue); }

    float baseValue = 1;
    bool manualUpdate = false;

private:
    struct Task {
        /// By the time that has passed.
        std::function<float(float)> evaluate;
        float finalValue = 0;
        float totalTime = 0;
        TaskOptions options;
        float time = 0;
    };

    struct Channel {
        OrvenKit::ID32 id;
        /// Never empty.
        std::deque<Task> queue;
    };

    void OnCreate() override;
    void OnFrame() override;

    OrvenKit::ID32 Queue(Task task);
    void Advance(float dt);
    static void Release(const Task& task, std::optional<TaskState> outcome);

    std::string m_curveId;
    std::optional<Engine::Curve> m_curCurve;
    std::string m_curCurveId;
    std::optional<float> m_curResult;
    OrvenKit::TimelineWrapper m_timeline;
    std::vector<Channel> m_channels;
};

} // namespace GOUtility
