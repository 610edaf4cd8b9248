-- The noise signals that a camera shake can be given by name: waves along one axis, along all three, and all three
-- with a turn. Amplitudes are in world units and degrees, for a gain of 1.

use "objects"

local PRESETS = "ScriptableObjects/MotionImpulse/Presets/Noise/"

local function wave(frequency, amplitude)
    return {Frequency = frequency, Amplitude = amplitude}
end

local still = wave(0, 0)

local function noise(name, position, orientation)
    asset(PRESETS .. name .. ".asset", data "MotionNoiseSettings" {
        PositionNoise = position,
        OrientationNoise = orientation or {},
    })
end

noise("X Shake", {{X = wave(18, 0.25), Y = still, Z = still}})
noise("Y Shake", {{X = still, Y = wave(18, 0.25), Z = still}})
noise("3D Shake", {{X = wave(17, 0.2), Y = wave(19, 0.2), Z = wave(13, 0.1)}})
noise("6D Shake", {{X = wave(17, 0.2), Y = wave(19, 0.2), Z = wave(13, 0.1)}}, {{X = wave(11, 0.6), Y = wave(9, 0.6), Z = wave(7, 1)}})
