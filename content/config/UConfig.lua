-- Tuning values and curves. A curve's key is {time, value, unused, in tangent, out tangent}.
local Float, Curve = 2, 4

return {
    __type_list__ = {
        Camera_Shake_MaxAmount = Float,
        Camera_Shake_Time = Float,
        Camera_Shake_Curve0 = Curve,
        Camera_Shake_Curve1 = Curve,
        Camera_Shake_Curve2 = Curve,
        Monster_Blink_Time = Float,
        Monster_Blink_Power = Float,
        Monster_Blink_Curve = Curve,
        Slowmo_Curve = Curve,
    },

    Camera_Shake_MaxAmount = 1,
    Camera_Shake_Time = 0.3,
    -- A knock: one swing each way.
    Camera_Shake_Curve0 = {keys = {{0, 0}, {0.25, 1}, {0.5, 0}, {0.75, -1}, {1, 0}}},
    -- A jolt that swings twice and dies away.
    Camera_Shake_Curve1 = {keys = {{0, 0}, {0.1, 1}, {0.35, -0.6}, {0.6, 0.3}, {0.8, -0.1}, {1, 0}}},
    -- A rumble that grows and settles.
    Camera_Shake_Curve2 = {keys = {{0, 0}, {0.15, 0.4}, {0.3, -0.7}, {0.45, 1}, {0.6, -0.8}, {0.75, 0.5}, {0.9, -0.2}, {1, 0}}},

    -- A struck unit flashes four times as bright and comes back to its colour in a straight line, as the crowd's monsters
    -- do; back a little before the end, since the last step's colour stays on the unit.
    Monster_Blink_Time = 0.2,
    Monster_Blink_Power = 4,
    Monster_Blink_Curve = {keys = {{0, 1, 0, -1, -1}, {0.75, 0.25, 0, -1, 0}, {1, 0.25}}},

    -- Slow motion over a scene clock: down to a tenth, held, and back.
    Slowmo_Curve = {keys = {{0, 1}, {0.25, 0.1}, {0.75, 0.1}, {1, 1}}},
}
