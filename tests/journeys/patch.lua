-- Newer content, published by the packer, changes what the login window shows at the next start.

local function reach_login()
    wait_until(function() return call "Brightmoor.curStateId" == "Login" end, "the login state", 90)
end

start {}
reach_login()
expect_text("LoginWindow/Bottom/Mode/guest", "Play as guest", 30)

server.publish_patch { { file = "texts/login.csv", find = "3300011,Play as guest,", replace = "3300011,Enter as a guest," } }
restart {}
reach_login()
expect_text("LoginWindow/Bottom/Mode/guest", "Enter as a guest", 30)
screenshot "patched"

-- A window that a patch changes comes in its new bundle, though the package holds the window's older one, even where
-- the game has not opened it yet.
server.publish_patch { { file = "templates/bossrush.lua", find = 'icon "bossIcon" {size = {150, 150}',
    replace = 'icon "bossIcon" {size = {151, 150}' } }
server.content_requests()
restart {}
reach_login()
local bundles = 0
for _, path in ipairs(server.content_requests()) do
    bundles = bundles + (path:find("%.ab$") and 1 or 0)
end
expect(bundles > 0, "the changed window's bundle is fetched")
