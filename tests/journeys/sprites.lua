-- Animated monsters of eight sheets with their shadows, damage numbers, hit flashes and sparks and a camera shake, drawn by
-- instancing and then by batching on the processor; and a big monster whose material flashes when it is struck.

for _, instanced in ipairs {true, false} do
    local path = instanced and "instanced" or "batched"
    start { scene = "Sprites" }
    frames(2)
    call("SpriteStage.Fill", 120, instanced)
    frames(20)
    expect_equal(call "SpriteStage.drawnSheets", 8)
    expect_equal(call "SpriteStage.bossBrightness", 1)
    screenshot(path .. "-field")
    call("SpriteStage.Strike", 10)
    frames(2)
    expect(call "SpriteStage.shakeOffset" > 0.01, "the camera to shake")
    expect_equal(call "SpriteStage.activeEffects", 10)
    expect(call "SpriteStage.bossBrightness" > 2, "the struck monster to flash as the others do")
    screenshot(path .. "-strike")
    wait(2)
    expect_equal(call "SpriteStage.shakeOffset", 0)
    quit()
end
