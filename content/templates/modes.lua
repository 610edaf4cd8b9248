-- The game modes: the campaign's awards and the patrol.

use "ui"

local color, gap = theme.color, theme.gap

local TEXT = {
    awards = 3520001, claim = 1000010, back = 3520002, patrol = 3520003, quick = 3520004, rates = 3520005,
    energy = 3520006, advert = 3520007, quickTitle = 3520008, patrolled = 3520009,
}

-- An award of the carousel. Its first child is its face, which grows towards the middle of the screen.
local awardCell = widget({size = {360, 420}}, function(_, contents)
    return {
        component "ItemData" {},
        box "Face" {
            size = {300, 380},
            image "light" {sprite = "@Common/glow", inset = -40, color = theme.tone.yellow[1], active = false},
            card "Card" {},
            icon "Medal" {sprite = "@Menu/award", size = {150, 150}, at = "top", pos = {0, -40}},
            caption "LevelText" {size = {280, 70}, at = "center", pos = {0, -50}},
            text "TimeText" {size = {280, 60}, at = "bottom", pos = {0, 40}, fontSize = theme.fontSize.small},
        },
        contents,
    }
end)

window "StageAwardWindow" {
    m_ScrollRect = "Awards",
    m_HorizontalLayoutGroup = "Awards/Viewport/Content",
    m_Item = "Reward",
    m_TitleText = "StageName",
    m_AwardGetDesText = "Condition",
    image "Veil" {sprite = "@Common/white", color = color.shade, raycastTarget = true},
    ribbon "Ribbon" {text = TEXT.awards, tone = "yellow", at = "top", pos = {0, -420}},
    -- Three cells fill the width without gaps, so that the middle one is in the middle of the screen.
    loopList "Awards" {flow = "row", size = {0, 460}, wide = 0, pos = {0, 260}, spacing = 0, awardCell "Award" {}},
    panel "Details" {
        size = {900, 640}, at = "center", pos = {0, -330},
        caption "StageName" {size = {820, 90}, at = "top", pos = {0, -40}, fontSize = theme.fontSize.title},
        cell "Reward" {at = "top", pos = {0, -150}},
        paragraph "Condition" {size = {800, 120}, at = "bottom", pos = {0, 190}, grow = 0, alignment = "Center"},
        button "BtnGet" {text = TEXT.claim, size = {400, 124}, at = "bottom", pos = {0, 50}, redPoint "RedPoint" {id = 128}},
    },
    roundButton "BtnBack" {tone = "blue", icon = "@Common/arrow_left", size = {136, 136}, at = "bottomLeft", pos = {36, 36},
        component "WindowCloseButton" {}},
}

-- What one period of the patrol yields an hour, beside its icon.
local function rate(name, sprite)
    return row(name .. "Rate") {
        size = {380, 90}, spacing = gap / 2,
        icon(name .. "Icon") {sprite = sprite, size = {80, 80}},
        text(name) {size = {280, 80}, alignment = "Left"},
    }
end

window "PatrolWindow" {
    m_Res1Text = "ExpPerHour",
    m_Res2Text = "GoldPerHour",
    dialog {
        title = TEXT.patrol, tone = "green",
        box "Clock" {
            size = {700, 110},
            component "Image" {sprite = "@Common/rounded", color = "#140C2860"},
            icon "ClockIcon" {sprite = "@Menu/clock", size = {80, 80}, at = "left", pos = {20, 0}},
            caption "PatrolTimeText" {inset = {110, 0, 20, 4}},
        },
        text "Gathered" {text = TEXT.patrolled, size = {800, 60}},
        scrollList "Gains" {size = {820, 400}, well = "well", margin = 20, list = "ItemList", flow = "grid", columns = 4, cell "Item" {}},
        text "RatesTitle" {text = TEXT.rates, size = {800, 60}},
        row "Rates" {size = {800, 90}, spacing = gap, rate("ExpPerHour", "@Item/exp"), rate("GoldPerHour", "@Item/gold")},
        text "PatrolMaxTime" {size = {800, 60}, color = color.faint},
        row "Buttons" {
            size = {820, 170}, spacing = gap * 2,
            column "Quick" {
                size = {360, 170}, spacing = 4,
                button "BtnQuickPatrol" {tone = "blue", text = TEXT.quick, size = {360, 124}, component "OpenWindowOnClick" {m_targetWindow = "QuickPatrolWindow"}},
                text "PatrolCount" {size = {360, 44}, fontSize = theme.fontSize.small},
            },
            column "Claim" {
                size = {360, 170}, spacing = 4,
                button "BtnGet" {text = TEXT.claim, size = {360, 124}, redPoint "RedPoint" {id = 114}},
                box "_under" {size = {360, 44}},
            },
        },
    },
}

-- A way to pay for a quick patrol, what it costs, and how many are left today.
local function payment(name, button, cost)
    return column(name) {
        size = {380, 250}, spacing = 6,
        button,
        cost or box(name .. "Free") {size = {380, 56}},
        text(name .. "Count") {size = {380, 48}, fontSize = theme.fontSize.small},
    }
end

window "QuickPatrolWindow" {
    m_EnergyCount = "EnergyCount",
    m_AdvCount = "AdvertCount",
    dialog {
        title = TEXT.quickTitle, tone = "blue",
        paragraph "RewardTime" {},
        list "AwardsList" {flow = "grid", columns = 4, spacing = {gap, gap}, size = {760, 168}, cell "Award" {}},
        row "Buttons" {
            size = {820, 250}, spacing = gap * 2,
            payment("Energy", button "BtnCostEnergy" {text = TEXT.energy, icon = "@Item/energy", size = {380, 124}, redPoint "RedPoint" {id = 116}},
                row "Cost" {
                    size = {380, 56}, spacing = 6,
                    icon "CostIcon" {sprite = "@Item/energy", size = {50, 50}},
                    text "QuickCostText" {size = {120, 50}, alignment = "Left"},
                }),
            payment("Advert", button "BtnAdvertising" {tone = "green", text = TEXT.advert, icon = "@Menu/video", size = {380, 124}, redPoint "RedPoint" {id = 115}}),
        },
    },
}

-- The challenges: the page of the game modes, and the chapters of challenge stages.

local CHALLENGE = {
    root = 3521001, stages = 3521002, challenge = 3521003, locked = 3521004, claim = 1000010, rewards = 3521005,
    modes = 3521007,
}

-- A game mode on the challenges' page: its picture, its name, the time left where it runs for a while, and a lock
-- while it is closed.
local modeButton = widget({size = {360, 240}}, function(_, contents)
    return {
        component "MenuComponent" {m_Icon = "ModeIcon", m_MenuName = "ModeName", m_CountDown = "ModeTime", m_Lock = "Lock", m_BtnMenu = ".", m_BigIcon = false, m_TxtRank = false},
        component "Image" {sprite = "@Common/card"},
        icon "ModeIcon" {size = {120, 120}, at = "top", pos = {0, -12}},
        caption "ModeName" {size = {340, 56}, at = "bottom", pos = {0, 50}},
        caption "ModeTime" {size = {340, 44}, at = "bottom", pos = {0, 8}, fontSize = theme.fontSize.small},
        icon "Lock" {sprite = "@Menu/lock", size = {64, 64}, at = "topRight", pos = {-12, -12}, active = false},
        redPoint "RedPoint" {pos = {-6, -6}},
        component "Button" {},
        contents,
    }
end)

-- It lies under the lobby's bars, as the campaign's page does.
window "ChallengeRootWindow" {
    image "Backdrop" {sprite = "UI/Texture/page.png", raycastTarget = true, cover = true},
    ribbon "Ribbon" {text = CHALLENGE.root, tone = "purple", at = "top", pos = {0, -520}},
    grid "Modes" {
        -- Between the lobby's side bars, which stay over this page.
        at = "center", pos = {0, 0}, cellSize = {360, 240}, columns = 2, spacing = {30, 40}, size = {750, 800},
        component "MenuController" {m_MeunPrefab = "Mode", m_MenuType = 32, m_BtnHideMenu = false},
        modeButton "Mode" {},
    },
    -- Back to the campaign's page, which takes this page's place.
    roundButton "BtnBack" {tone = "blue", icon = "@Common/arrow_left", size = {136, 136}, at = "bottomLeft", pos = {36, 210},
        component "OpenWindowOnClick" {m_targetWindow = "StageSelectWindow"}},
}

-- A challenge stage: its picture and difficulty and its rewards. The mask dims one that is locked or cleared; a cleared
-- one shows whether its rewards wait.
local challengeCell = widget({size = {280, 400}}, function(_, contents)
    return {
        component "StageChallengeInfo" {m_AwardList = "AwardList"},
        card "Face" {inset = 0},
        icon "StageIcon" {size = {200, 200}, at = "top", pos = {0, -30}},
        icon "DiffIcon" {size = {70, 70}, at = "topLeft", pos = {10, -10}},
        list "AwardList" {size = {260, 130}, at = "bottom", pos = {0, 20}, spacing = gap / 2, alignment = "Center", cell "Award" {size = {120, 120}}},
        image "Mask" {sprite = "@Common/rounded", color = "#140C28A0", inset = 0, active = false},
        text "UnlockTips" {text = CHALLENGE.locked, size = {250, 150}, at = "center", pos = {0, 40}, color = color.white, active = false},
        box "CanReceive" {
            size = {220, 80}, at = "center", pos = {0, 60}, active = false,
            component "Image" {sprite = "@Common/button_yellow"},
            caption "ClaimText" {text = CHALLENGE.claim, inset = {10, 6, 10, 14}},
            redPoint "RedPoint" {id = 112},
        },
        icon "Received" {sprite = "@Common/check", color = theme.tone.green[2], size = {120, 120}, at = "center", pos = {0, 60}, active = false},
        -- Over the rest, so that a tap anywhere on the stage is its own.
        tapArea "BtnChapter" {},
        contents,
    }
end)

window "StageChallengeWindow" {
    m_LoopList = "Chapters",
    m_LoopScroll = "Chapters",
    page {
        title = CHALLENGE.stages, tone = "purple", close = false,
        loopList "Chapters" {
            rise = 1, wide = 0, spacing = gap, padding = {0, 10, 0, 10},
            box "Chapter" {
                size = {1000, 560},
                component "StageChallengeChapterInfo" {},
                panel "_frame" {},
                caption "ChapterTitle" {size = {900, 80}, at = "top", pos = {0, -24}, fontSize = theme.fontSize.title},
                -- Inside the panel's frame, some 30 units thick.
                list "StageList" {size = {900, 400}, at = "bottom", pos = {0, 46}, spacing = gap, alignment = "Center", challengeCell "Stage" {}},
            },
        },
    },
    roundButton "BtnClose" {tone = "blue", icon = "@Common/arrow_left", size = {136, 136}, at = "bottomLeft", pos = {36, 36},
        component "CloseParentOnClick" {}},
}

-- One of a stage's rules: its name, and under it what it does.
local function rule()
    return box "Rule" {
        size = {800, 130},
        text "Name" {size = {800, 50}, at = "top", alignment = "Left",
            text "Des" {size = {800, 70}, at = "bottom", pos = {0, -74}, alignment = "Left", fontSize = theme.fontSize.small, color = color.faint}},
    }
end

window "ChallengeStageDetailWindow" {
    as = "StageChallengeDetailWindow",
    m_Title = "Ribbon/Title",
    dialog {
        title = CHALLENGE.stages, tone = "purple",
        text "RewardsTitle" {text = CHALLENGE.rewards, size = {800, 60}},
        list "AwardsList" {size = {800, 168}, spacing = gap, alignment = "Center", cell "Award" {}},
        list "EffectList" {flow = "column", size = {800, 0}, spacing = gap / 2, rule()},
        button "BtnChallenge" {text = CHALLENGE.challenge, size = {420, 124}},
    },
}
