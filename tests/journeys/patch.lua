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
