-- A first start on a full disk cannot unpack the game: the player is told that the storage is full, in a sentence that
-- ends once, and the game closes. Once there is room again, the next start unpacks the game and plays.

local battle = require "battle"

storage.small_disk(256)
storage.fill()
-- Whatever the game could not write or read back while it tried is in order here.
allow_error ""
start {}
local function notice(ending)
    return wait_until(function()
        local shown = exists "DefaultLoadingUI/Value" and text "DefaultLoadingUI/Value" or ""
        return shown:find(ending, 1, true) and shown
    end, "the notice that ends the start", 120)
end
expect_equal(notice "again", "The phone's storage is full. Free some space, then start the game again.")
screenshot "told"
wait_exit()
local folder = data_folder()
start { language = "ChineseSimplified", dataDir = folder .. "/zh" }
expect_equal(notice "重新", "手机存储空间已满，请清理空间后重新启动游戏")
wait_exit()

storage.free()
start { language = "English", dataDir = folder }
battle.log_in()
wait_until(function() return battle.state() == "World" or battle.state() == "Lobby" end, "the game", 60)
