#pragma once

#include "objects/lighting/GOU_LightXFormOverwrite.h"

namespace Engine {
class Camera;
} // namespace Engine

namespace GOUtility {

/// A light placement that keeps to the view: this object's local position and rotation are read in the space of the
/// camera, and the light follows as the camera moves, smoothed by one of three interpolators. A rate of 0 or less
/// snaps; the first placement is always taken as it is.
class GOU_LightXFormOverwriteSource_LocalView final : public GOU_LightXFormOverwriteSource {
    ENGINE_TYPE(GOU_LightXFormOverwriteSource_LocalView, GOU_LightXFormOverwriteSource);

public:
    enum class Interpolator : int32_t { Exponential = 0, Spring = 1, DampedSpring = 2 };

    /// An exponential approach over the frame's time.
    struct ETween {
        static Engine::Vector3 Step(Engine::Vector3 current, Engine::Vector3 target, float omega);
        static Engine::Vector4 Step(Engine::Vector4 current, Engine::Vector4 target, float omega);
        static Engine::Quaternion Step(Engine::Quaternion current, Engine::Quaternion target, float omega);
    };

    /// A critically damped spring over the frame's time, on one float or per component.
    struct DTween {
        DTween(float position, float omega) : position(position), omega(omega) {}

        static float Step(float current, float& velocity, float target, float omega);
        static Engine::Vector2 Step(Engine::Vector2 current, Engine::Vector2& velocity, Engine::Vector2 target,
                                    float omega);
        static Engine::Vector3 Step(Engine::Vector3 current, Engine::Vector3& velocity, Engine::Vector3 target,
                                    float omega);
        static Engine::Vector4 Step(Engine::Vector4 current, Engine::Vector4& velocity, Engine::Vector4 target,
                                    float omega);
        /// Takes the nearer of the target and its negation.
        static Engine::Quaternion Step(Engine::Quaternion current, Engine::Vector4& velocity, Engine::Quaternion target,
                                       float omega);
        float Step(float target) { return position = Step(position, velocity, target, omega); }
        operator float() const { return position; }

        float position = 0;
        float velocity = 0;
        float omega = 0;
    };

    static Engine::Vector4 ToVector4(Engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }
    static Engine::Quaternion ToQuaternion(Engine::Vector4 v) { return {v.x, v.y, v.z, v.w}; }
    /// All zero, not the identity, for a length of 0.00001 or less.
    static Engine::Quaternion ToNormalizedQuaternion(Engine::Vector4 v);

    Engine::Vector3 SpringPosition(Engine::Vector3 current, Engine::Vector3 target);
    Engine::Quaternion SpringRotation(Engine::Quaternion current, Engine::Quaternion target);

    Interpolator _interpolator = Interpolator::DampedSpring;
    float m_positionSpeed = 0;
    float m_rotationSpeed = 2;
    /// When not empty, the camera has to see one of these layers.
    int32_t m_cameraCullingMask = 0;

    Engine::Vector3 m_curVelPosition;
    Engine::Vector4 m_curVelRotation;
    bool m_curPositionIsValid = false;
    Engine::Vector3 m_curPosition;
    Engine::Quaternion m_curRotation;

protected:
    void OnFrameUpdate(Settings& settings) override;

private:
    Engine::Ref<Engine::Camera> FindCamera() const;
    Engine::Vector3 StepPosition(Engine::Vector3 target);
    Engine::Quaternion StepRotation(Engine::Quaternion target);
};

ENGINE_ENUM(GOU_LightXFormOverwriteSource_LocalView::Interpolator, Exponential, Spring, DampedSpring);

} // namespace GOUtility
