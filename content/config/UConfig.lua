-- Tuning values and curves. A curve's key is {time, value, unused, in tangent, out tangent}.
local Float, Curve = 2, 4

return {
    __type_list__ = {
        Camera_Shake_MaxAmount = Float,
        Camera_Shake_Time = Float,
        Camera_Shake_Curve1 = Curve,
        Monster_Blink_Time = Float,
        Monster_Blink_Power = Float,
        Monster_Blink_Curve = Curve,
    },

    Camera_Shake_MaxAmount = 1,
    Camera_Shake_Time = 0.3,
    -- A jolt that swings twice and dies away.
    Camera_Shake_Curve1 = {keys = {{0, 0}, {0.1, 1}, {0.35, -0.6}, {0.6, 0.3}, {0.8, -0.1}, {1, 0}}},

    Monster_Blink_Time = 0.15,
    Monster_Blink_Power = 1,
    -- A struck monster drops to black and brightens back.
    Monster_Blink_Curve = {keys = {{0, 0}, {1, 1}}},
}
