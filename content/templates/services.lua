-- The pages of the outside services, in the languages of the device: "Default/UI/Services/<language>/<Page>". The
-- client's services add their own component to a copy, which finds its buttons and labels by these names.

use "ui"

local SPRITES = "Default/UI/Texture/services.png#"
local fontSize = theme.fontSize

local TEXTS = {
    en = {
        signInTitle = "Sign in", signInBody = "Brightmoor would like to sign you in with the account of this device.",
        continue = "Continue", cancel = "Cancel",
        sponsored = "Sponsored", countdown = "Reward in {0} s", earned = "Reward earned", close = "Close",
        reviewTitle = "Enjoying Brightmoor?", reviewBody = "Tell other players what you think in the store.",
        rate = "Rate", notNow = "Not now",
    },
    zh = {
        signInTitle = "登录", signInBody = "Brightmoor 想用这台设备上的账号为你登录。",
        continue = "继续", cancel = "取消",
        sponsored = "广告", countdown = "{0} 秒后获得奖励", earned = "已获得奖励", close = "关闭",
        reviewTitle = "喜欢 Brightmoor 吗？", reviewBody = "在商店里告诉其他玩家你的看法。",
        rate = "评分", notNow = "以后再说",
    },
}

local function veil(tint)
    return image "Veil" {sprite = SPRITES .. "white", color = tint, raycastTarget = true}
end

local function choice(name, sprite, label, place)
    return box(name) (merge({
        size = {360, 124},
        component "Image" {sprite = SPRITES .. sprite},
        component "Button" {},
        caption(name .. "Text") {text = label, fontSize = fontSize.button, inset = {24, 10, 24, 28}},
    }, place))
end

local function sheet(height, contents)
    return box "Sheet" (merge({size = {900, height}, component "Image" {sprite = SPRITES .. "sheet"}}, contents))
end

local function page(language, name, contents)
    template("Default/UI/Services/" .. language .. "/" .. name, canvas(name) (merge({sortingOrder = 2000}, contents)))
end

for language, say in pairs(TEXTS) do
    page(language, "SocialSignInPage", {
        veil "#000000A0",
        sheet(700, {
            text "Title" {text = say.signInTitle, fontSize = fontSize.title, size = {800, 90}, at = "top", pos = {0, -70}},
            text "Body" {text = say.signInBody, size = {780, 220}, pos = {0, 60}},
            choice("Continue", "blue", say.continue, {at = "bottom", pos = {200, 70}}),
            choice("Cancel", "grey", say.cancel, {at = "bottom", pos = {-200, 70}}),
        }),
    })

    page(language, "RewardVideoPage", {
        veil "#000000FF",
        caption "Sponsored" {text = say.sponsored, fontSize = fontSize.small, size = {400, 60}, at = "topLeft", pos = {240, -150}},
        image "Video" {sprite = SPRITES .. "video", size = {960, 540}},
        caption "Countdown" {text = say.countdown, size = {800, 80}, pos = {0, -360}},
        caption "Earned" {text = say.earned, size = {800, 80}, pos = {0, -360}},
        choice("Close", "grey", say.close, {size = {240, 110}, at = "topRight", pos = {-150, -150}}),
    })

    local stars = {}
    for index = 1, 5 do
        stars[index] = icon("Star" .. index) {sprite = SPRITES .. "star", size = {110, 110}, at = "top", pos = {(index - 3) * 130, -290}}
    end
    page(language, "StoreReviewPage", {
        veil "#000000A0",
        -- As tall as what it holds, so that it hides no more of the screen under it than it must.
        sheet(680, {
            text "Title" {text = say.reviewTitle, fontSize = fontSize.title, size = {800, 90}, at = "top", pos = {0, -70}},
            text "Body" {text = say.reviewBody, size = {780, 120}, at = "top", pos = {0, -180}},
            stars,
            choice("Rate", "blue", say.rate, {at = "bottom", pos = {200, 70}}),
            choice("NotNow", "grey", say.notNow, {at = "bottom", pos = {-200, 70}}),
        }),
    })
end
