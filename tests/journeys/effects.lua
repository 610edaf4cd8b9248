-- Plays a blow, dust and an aura through the effect manager, and shakes the camera with an impulse from the blow.

start { scene = "Effects" }
frames(2)
expect_equal(call "EffectStage.activeEffects", 0)
call "EffectStage.Play"
expect_equal(call "EffectStage.activeEffects", 3)
frames(6)
expect(call "EffectStage.shakeOffset" > 0.01, "the camera to shake")
screenshot "blow"

-- The one-shot effects end by themselves and the shake fades; the aura stays with the hero.
wait(2.5)
expect_equal(call "EffectStage.activeEffects", 1)
expect_equal(call "EffectStage.shakeOffset", 0)
screenshot "after"
