-- The showroom's sounds. sound(name, ...) writes "Sound/<folder>/<name>.wav" and enters it in the sound list under its
-- name.

local play = require("music").play

-- The workshop's ferry rings its bell twice as it puts out from the far landing.
sound("Workshop/ferry_bell", {echo = {0.2, 0.3}, play("bell", 0.3, "E5+B5 . E5+B5")})
