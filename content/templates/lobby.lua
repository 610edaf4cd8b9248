-- The lobby: its bars, the campaign's page, and the list of stages.

use "ui"

local color, gap = theme.color, theme.gap

local DAILY = {blessing = 3522001, curse = 3522002, boxes = 3522003, box = 3522004, back = 3522005}

local TEXT = {stages = 3400001, start = 3400002, choose = 3400003, best = 3400004, go = 3400006, claim = 3400007}

-- How much of one thing the player has, with a button that leads to more and, for energy, the time to the next point.
local coin = widget({size = {300, 80}}, function(_, contents)
    return {
        component "Image" {sprite = "@Common/well_dark"},
        icon "Icon" {size = {92, 92}, at = "left", pos = {-22, 0}},
        caption "Num" {inset = {64, 4, 70, 0}, fontSize = theme.fontSize.small + 4},
        roundButton "Add" {tone = "green", icon = "@Common/plus", size = {68, 68}, at = "right", pos = {-6, 0}},
        box "CountDown" {
            size = {160, 44}, at = "bottom", pos = {-10, -40},
            component "Image" {sprite = "@Common/rounded", color = "#140C28C0"},
            caption "Text" {inset = 0, fontSize = theme.fontSize.small - 4},
        },
        contents,
    }
end)

window "TopResWindow" {
    m_Level = "Level",
    m_ExpFill = "Fill",
    m_HeadIcon = "Head",
    m_HeadFrameIcon = "HeadFrame",
    m_GmOffOn = "BtnGm",
    box "Bar" {
        size = {0, 330}, wide = 0, at = "top", pos = {0, -120},
        box "Player" {
            size = {520, 180}, at = "topLeft", pos = {30, 0},
            -- The portrait leads to the profile.
            component "Image" {sprite = "@Common/white", color = "#00000000", raycastTarget = true},
            component "Button" {},
            component "OpenWindowOnClick" {m_targetWindow = "PlayerHeadWindow"},
            image "HeadFrame" {size = {172, 172}, at = "left", pos = {-6, 0}, sprite = "@Common/disc", color = theme.tone.yellow[2]},
            image "Head" {size = {150, 150}, at = "left", pos = {5, 0}, sprite = "@Portrait/wizard", preserveAspect = true},
            box "LevelBadge" {
                size = {76, 76}, at = "bottomLeft", pos = {-6, -6},
                component "Image" {sprite = "@Common/round_yellow"},
                caption "Level" {inset = {0, 0, 0, 6}, fontSize = theme.fontSize.small},
            },
            caption "PlayerName" {size = {340, 64}, at = "topLeft", pos = {180, -20}, alignment = "Left"},
            bar "Exp" {tone = "blue", amount = 0, size = {320, 36}, at = "bottomLeft", pos = {180, 36}},
        },
        tapArea "BtnGm" {size = {80, 80}, at = "topRight", active = false},
        box "Rescoin" {
            size = {0, 80}, wide = 30, at = "bottom", pos = {0, 20},
            component "ResCoin" {},
            list "CoinList" {inset = 0, spacing = gap * 2, alignment = "Right", coin "Coin" {}},
        },
    },
}

-- A feature's button on a bar: its icon, its name under it in a box `nameHeight` high that stands `nameWide` past its
-- sides, the time it has left over the foot of its icon where it runs for a while, and a lock while it is closed.
local function barButton(nameHeight, nameWide)
    return function(_, contents, name)
        return {
            component "MenuComponent" {m_Icon = name .. "Icon", m_MenuName = name .. "Text", m_CountDown = name .. "Time", m_Lock = "Lock", m_BtnMenu = ".", m_BigIcon = false, m_TxtRank = false},
            component "Image" {sprite = "@Common/white", color = "#00000000"},
            image "Disc" {sprite = "@Common/disc", color = "#140C2870", size = {130, 130}, at = "top"},
            icon(name .. "Icon") {size = {110, 110}, at = "top", pos = {0, -10}},
            caption(name .. "Time") {size = {0, 36}, wide = -nameWide, at = "top", pos = {0, -84}, fontSize = theme.fontSize.small - 4, color = color.gold, active = false},
            caption(name .. "Text") {size = {0, nameHeight}, wide = -nameWide, at = "bottom", fontSize = theme.fontSize.small},
            icon "Lock" {sprite = "@Menu/lock", size = {56, 56}, at = "topRight", pos = {-6, -6}, active = false},
            redPoint "RedPoint" {pos = {-6, -6}},
            component "Button" {},
            contents,
        }
    end
end

local menuButton = widget({size = {150, 170}}, barButton(48, 10))

-- One in the right bar, whose names have the bar's room, from the stage's buttons to the screen's edge.
local sideButton = widget({size = {150, 170}}, barButton(48, 9))

-- One in the left bar's drawer, whose name keeps its full size on two lines where it needs them.
local drawerButton = widget({size = {162, 190}}, barButton(76, 0))

-- The left bar's room, beside the stage's awards, card and buttons and above the bottom bar, as wide as its buttons; the
-- most of it that the drawer's scroll takes, the rest being the fold's button under it.
local leftRoom = {4, 800, 914, 390}
local foldButton = 96
-- The right bar's room, beside the stage's card and its buttons and above the bottom bar, as wide as its buttons' names.
local rightRoom = {912, 800, 0, 280}
local drawerRoom = theme.canvas[2] - leftRoom[2] - leftRoom[4] - foldButton - gap / 3

-- A main button of the bottom bar, bound to its MainMenu row. The selected one is wider, and shows its name and a
-- larger icon that stands out over the bar.
local function mainTab(name, id)
    return box(name) {
        size = {295, 260},
        component "LayoutElement" {preferredWidth = 295, preferredHeight = 260},
        image "bg" {
            inset = {6, 20, 6, 0}, sprite = "@Common/rounded", color = "#140C28B0", raycastTarget = true,
            component "MenuComponent" {m_MenuId = id, m_Icon = "icon", m_MenuName = "name", m_Lock = "Lock", m_BtnMenu = ".", m_BigIcon = false, m_TxtRank = false},
            component "Button" {},
            image "selected" {inset = 0, sprite = "@Common/rounded", color = theme.tone.yellow[2], active = false},
            icon "icon" {size = {132, 146}, at = "bottom", pivot = {0.5, 0}, pos = {0, 64}},
            caption "name" {size = {0, 64}, wide = 8, at = "bottom", pos = {0, 8}, active = false},
            icon "Lock" {sprite = "@Menu/lock", size = {64, 64}, at = "topRight", pos = {-10, -10}, active = false},
            redPoint "RedPoint" {pos = {-8, -8}},
        },
    }
end

-- The bottom bar leads to the pages of the bottom layer: the shop, the bag, the campaign (the middle one, selected at
-- first), the game modes and the talents; it is scaled to the screen's width. The side bars fill themselves from the MainMenu rows of their type; the
-- left one folds to the rows that keep their place. Pages of the bottom layer replace each other, and the bar follows
-- them.
window "MainWindow" {
    m_MainBtnList = "MainBtnList",
    m_Activity = "Activity",
    m_Mask = "Mask",
    row "MainBtnList" {
        at = "bottom", pivot = {0.5, 0}, spacing = 0, scale = 0.66,
        mainTab("Shop", 100017),
        mainTab("Bag", 100090),
        mainTab("Battle", 100001),
        mainTab("Challenges", 100004),
        mainTab("Talents", 100112),
    },
    -- Each bar has a room of its own, beside the player's panel or the stage's card and above the bottom bar, and
    -- shrinks to stay inside it when it holds more buttons than fit.
    box "SettingRoom" {
        size = {500, 200}, at = "topRight", pos = {-24, -140},
        row "SettingBar" {
            at = "topRight", pivot = {1, 1}, spacing = gap,
            component "MenuController" {m_MeunPrefab = "Menu", m_MenuType = 64, m_BtnHideMenu = false, m_FitIntoParent = true},
            menuButton "Menu" {},
        },
    },
    -- The campaign's own bars, shown over its page alone.
    box "Activity" {
        inset = 0,
        -- Folded, the left bar holds the features that keep their place, and its scroll is as long as they are;
        -- unfolded, it holds every feature at full size and scrolls within its room. The fold's button hangs under the
        -- scroll, its arrow pointing down while the bar is folded.
        box "LeftRoom" {
            inset = leftRoom,
            column "LeftDrawer" {
                wide = 0, at = "top", pivot = {0.5, 1}, spacing = gap / 3,
                scroll "LeftScroll" {
                    size = {theme.canvas[1] - leftRoom[1] - leftRoom[3], foldButton},
                    component "ContentFitter" {fitHeight = true, maxSize = {0, drawerRoom}},
                    column "LeftBar" {
                        wide = 0, at = "top", pivot = {0.5, 1}, spacing = gap / 3,
                        component "ContentFitter" {fitHeight = true},
                        component "MenuController" {m_MeunPrefab = "Menu", m_MenuType = 4, m_BtnHideMenu = "BtnHideLeft"},
                        drawerButton "Menu" {},
                    },
                },
                roundButton "BtnHideLeft" {size = {foldButton, foldButton}, icon = "@Common/arrow_down", badge "RedPoint" {}},
            },
        },
        -- The right bar holds every feature of its own at full size, and scrolls within its room when they are more
        -- than it shows.
        box "RightRoom" {
            inset = rightRoom,
            scroll "RightScroll" {
                size = {theme.canvas[1] - rightRoom[1] - rightRoom[3], 0}, at = "top", pivot = {0.5, 1},
                component "ContentFitter" {fitHeight = true, maxSize = {0, theme.canvas[2] - rightRoom[2] - rightRoom[4]}},
                column "RightBar" {
                    wide = 0, at = "top", pivot = {0.5, 1}, spacing = gap,
                    component "ContentFitter" {fitHeight = true},
                    component "MenuController" {m_MeunPrefab = "Menu", m_MenuType = 8, m_BtnHideMenu = false},
                    sideButton "Menu" {},
                },
            },
        },
    },
    image "Mask" {sprite = "@Common/white", color = "#00000001", raycastTarget = true, active = false},
}

-- A feature of the campaign's own, on its page: its picture over its name, bound to its MainMenu row.
local pageMenu = widget({size = {170, 180}}, function(properties, contents, name)
    local own = take(properties, {"id"})
    return {
        component "MenuComponent" {m_MenuId = own.id, m_Icon = name .. "Icon", m_MenuName = name .. "Text", m_Lock = false, m_BtnMenu = ".", m_BigIcon = false, m_TxtRank = false},
        component "Image" {sprite = "@Common/white", color = "#00000000"},
        image "Disc" {sprite = "@Common/disc", color = "#140C2870", size = {140, 140}, at = "top"},
        icon(name .. "Icon") {size = {116, 116}, at = "top", pos = {0, -12}},
        caption(name .. "Text") {size = {220, 48}, at = "bottom", fontSize = theme.fontSize.small},
        redPoint "RedPoint" {pos = {-10, -6}},
        component "Button" {},
        contents,
    }
end)

-- A box of the daily challenge, which a beaten boss opens.
local function dailyBox()
    return box "Box" {
        size = {200, 240},
        component "Image" {sprite = "@Common/card"},
        component "Button" {},
        icon "Chest" {sprite = "@Item/chest", size = {140, 140}, at = "top", pos = {0, -20}},
        text "des" {text = DAILY.box, size = {184, 60}, at = "bottom", pos = {0, 16}, fontSize = theme.fontSize.small},
        image "mask" {sprite = "@Common/rounded", color = "#140C28A0", inset = 0, active = false,
            icon "Opened" {sprite = "@Common/check", color = theme.tone.green[2], size = {100, 100}}},
        redPoint "RedPoint" {id = 137, pos = {-6, -6}},
    }
end

-- The daily challenge, in place of the main panel: today's blessing and curse, the three boxes, and the button that
-- fights or resets.
local function buff(name, label, sprite, tone)
    return button(name) {
        tone = tone, text = label, icon = sprite, size = {340, 124},
    }
end

local function dailyChallenge()
    return box "DailyChallengeNode" {
        inset = 0, active = false,
        component "DailyChallenge" {},
        ribbon "Ribbon" {text = 1000067, tone = "red", at = "top", pos = {0, -560}},
        caption "RefreshTime" {size = {800, 60}, at = "top", pos = {0, -700}},
        row "Buffs" {
            size = {720, 124}, at = "top", pos = {0, -800}, spacing = gap,
            buff("BtnPlayerBuff", DAILY.blessing, "@Skill/speed", "green"),
            buff("BtnMonsterBuff", DAILY.curse, "@Menu/skull", "purple"),
        },
        text "BoxesTitle" {text = DAILY.boxes, size = {800, 60}, at = "center", pos = {0, 220}},
        -- Clear of the lobby's side buttons, which stay beside it.
        list "BoxList" {size = {660, 240}, at = "center", pos = {0, 40}, spacing = gap, alignment = "Center", dailyBox()},
        button "BtnStart" {
            size = {560, 170}, at = "center", pos = {0, -240},
            caption "TxtStartBattle" {inset = {24, 10, 24, 60}, fontSize = theme.fontSize.title},
            box "Cost" {
                size = {200, 60}, at = "bottom", pos = {0, -62},
                component "BtnCost" {},
                component "Image" {sprite = "@Common/rounded", color = "#140C28C0"},
                icon "CostIcon" {size = {56, 56}, at = "left", pos = {8, 0}},
                caption "CostCount" {inset = {64, 0, 12, 4}, fontSize = theme.fontSize.small},
                caption "Des" {size = {1, 1}, active = false},
            },
        },
        text "TxtCount" {size = {600, 60}, at = "center", pos = {0, -400}},
        button "BtnBackToMain" {tone = "blue", text = DAILY.back, icon = "@Common/arrow_left", size = {360, 124}, at = "center", pos = {0, -520}},
    }
end

window "StageSelectWindow" {
    m_StageIcon = "StageIcon",
    m_StageSpecialTag = "SpecialTag",
    m_ChallengeTimeText = "BestScore",
    image "Backdrop" {sprite = "UI/Texture/lobby.png", raycastTarget = true, cover = true},
    box "MainNode" {
        inset = 0,
        box "MainTaskNode" {
            size = {960, 250}, at = "top", pos = {0, -520}, active = false,
            component "Image" {sprite = "@Common/panel"},
            -- It stops short of the mark of a finished task, which stands at its end.
            text "MainTaskDesc" {size = {350, 90}, at = "topLeft", pos = {40, -30}, alignment = "Left"},
            slider "TaskSlider" {tone = "green", size = {420, 60}, at = "bottomLeft", pos = {30, 40}},
            list "TaskReward" {
                size = {260, 130}, at = "right", pos = {-222, -10}, spacing = gap / 2,
                cell "Reward" {
                    size = {120, 120},
                    box "LimitTime" {
                        size = {120, 40}, at = "top", pos = {0, 20}, active = false,
                        box "_timeBg" {inset = 0, component "Image" {sprite = "@Common/rounded", color = color.bad},
                            caption "ExTime" {inset = 0, fontSize = theme.fontSize.small - 8}},
                    },
                },
            },
            button "GoToTask" {tone = "green", text = TEXT.go, size = {180, 100}, at = "right", pos = {-24, 0}},
            button "MainTaskGetReward" {text = TEXT.claim, size = {180, 100}, at = "right", pos = {-24, 0}, active = false},
            redPoint "RedPoint" {id = 146},
            icon "MainTaskComplete" {sprite = "@Common/check", color = theme.tone.green[2], size = {64, 64}, at = "topLeft", pos = {400, -20}, active = false},
        },
        -- Between the main task and the stage: what the campaign gathers and awards.
        row "Modes" {
            size = {700, 180}, at = "top", pos = {0, -800}, spacing = gap * 3,
            pageMenu "BtnAwards" {id = 100201},
            pageMenu "BtnPatrol" {id = 100202},
            -- Locked until its menu's stage is cleared; the page's own tap shows the panel or says what opens it.
            iconButton "BtnDailyChallenge" {
                icon = "@Menu/daily", text = 1000067, size = {170, 180},
                component "MenuComponent" {m_MenuId = 100203, m_Icon = false, m_MenuName = false, m_Lock = "Lock", m_BtnMenu = false, m_BigIcon = false, m_TxtRank = false},
                icon "Lock" {sprite = "@Menu/lock", size = {64, 64}, at = "topRight", pos = {-4, -4}, active = false},
            },
        },
        column "Stage" {
            size = {860, 0}, at = "center", pos = {0, 60}, spacing = gap,
            card "Picture" {
                size = {620, 520},
                icon "StageIcon" {size = {380, 380}, pos = {0, 30}},
                image "SpecialTag" {sprite = "@Common/star", size = {96, 96}, at = "topRight", pos = {-24, -24}, active = false},
                box "Best" {
                    size = {560, 70}, at = "bottom", pos = {0, 26},
                    text "BestTitle" {text = TEXT.best, size = {200, 70}, at = "left", alignment = "Left", pos = {20, 0}},
                    text "BestScore" {size = {320, 70}, at = "right", alignment = "Right", pos = {-20, 0}},
                },
            },
            caption "StageTitleText" {size = {860, 90}, fontSize = theme.fontSize.title},
            row "Choices" {
                size = {744, 124}, spacing = gap,
                button "BtnSelectStage" {tone = "blue", text = TEXT.stages, icon = "@Menu/map", size = {360, 124}},
                -- The page of the other game modes.
                button "BtnChallenges" {
                    tone = "purple", text = 3521001, icon = "@Menu/challenge", size = {360, 124},
                    component "MenuComponent" {m_MenuId = 100004, m_Icon = false, m_MenuName = false, m_Lock = false, m_BtnMenu = ".", m_BigIcon = false, m_TxtRank = false},
                    redPoint "RedPoint" {id = 112},
                },
            },
            button "BtnStartBattle" {
                text = TEXT.start, size = {560, 170}, fontSize = theme.fontSize.title,
                box "Cost" {
                    size = {200, 60}, at = "bottom", pos = {0, -62},
                    component "Image" {sprite = "@Common/rounded", color = "#140C28C0"},
                    icon "CostIcon" {sprite = "@Item/energy", size = {56, 56}, at = "left", pos = {8, 0}},
                    caption "ChallengeCost" {inset = {64, 0, 12, 4}, fontSize = theme.fontSize.small},
                },
            },
        },
    },
    dailyChallenge(),
    -- The entrance: the stage and its buttons grow into place, the modes above them a moment later.
    box "Anima" {component "Sequencer" {steps = {
        {target = "../MainNode/Stage", property = "Transform.localScale", from = 0.9, to = 1, duration = 0.3, ease = "OutBack"},
        {target = "../MainNode/Modes", property = "Transform.localScale", from = 0.8, to = 1, duration = 0.3, ease = "OutBack", withPrevious = true},
    }}},
}

-- A stage of the carousel. Its first child is the picture, which grows towards the middle of the screen.
local stageCell = widget({size = {360, 620}}, function(_, contents)
    return {
        icon "StageIcon" {
            size = {220, 220}, pos = {0, 10},
            icon "lock" {sprite = "@Menu/lock", size = {96, 96}, pos = {0, 140}},
        },
        image "SpecialTag" {sprite = "@Common/star", size = {72, 72}, at = "top", pos = {90, -110}, active = false},
        -- A tap brings the stage to the middle; a drag that starts on it still moves the list.
        tapArea "Tap" {},
        contents,
    }
end)

window "StageWindow" {
    m_ScrollRect = "Stages",
    m_ScrollAnima = "Coasting",
    m_StopScrollAnima = "Resting",
    image "Veil" {sprite = "@Common/white", color = color.shade, raycastTarget = true},
    ribbon "Ribbon" {text = TEXT.stages, tone = "blue", at = "top", pos = {0, -520}},
    -- Three cells fill the width without gaps, so that the middle one is in the middle of the screen.
    loopList "Stages" {flow = "row", size = {0, 700}, wide = 0, pos = {0, 200}, spacing = 0, stageCell "Stage" {}},
    box "Coasting" {size = {0, 0}, active = false},
    box "Resting" {size = {0, 0}},
    panel "Details" {
        size = {900, 500}, at = "center", pos = {0, -420},
        caption "StageNameText" {size = {820, 90}, at = "top", pos = {0, -40}, fontSize = theme.fontSize.title},
        paragraph "StageDescText" {size = {780, 200}, at = "top", pos = {0, -150}, grow = 0, alignment = "Top"},
        button "BtnSelectStage" {text = TEXT.choose, size = {420, 124}, at = "bottom", pos = {0, 50}},
        -- In the button's place while the stage is locked: what opens it.
        caption "LockedText" {size = {820, 124}, at = "bottom", pos = {0, 50}, active = false},
    },
    roundButton "BtnBack" {tone = "blue", icon = "@Common/arrow_left", size = {136, 136}, at = "bottomLeft", pos = {36, 36},
        component "WindowCloseButton" {}},
}

-- Item icons that fly into the counters. It stops no tap.
window "IconFlyWindow" {
    m_ResCoinItem = "FlyIcon",
    box "Root" {inset = 0, icon "FlyIcon" {size = {88, 88}, active = false}},
}

window "StageUnlockWindow" {
    dialog {
        title = 3400008, tone = "green",
        card "Picture" {size = {420, 360}, icon "StageIcon" {size = {280, 280}}},
        paragraph "MapDesc" {},
    },
}

window "LevelUpWindow" {
    m_BtnBack = "BtnBack",
    dialog {
        title = 3400009, tone = "yellow", close = false,
        caption "Level" {size = {300, 140}, fontSize = theme.fontSize.huge},
        paragraph "LevelDesc" {},
        list "AwardsList" {spacing = gap, size = {600, 168}, alignment = "Center", cell "Award" {}},
        button "BtnBack" {text = 3400010},
    },
}

-- What the player has just gained, in a grid that grows with it up to most of the screen.
window "GetItemWindow" {
    m_ScrollViewRect = "Scroll",
    m_GridLayout = "ItemList",
    m_Back = "BtnBack",
    dialog {
        title = 3400011, tone = "yellow", close = false,
        scrollList "Scroll" {size = {780, 200}, list = "ItemList", flow = "grid", columns = 4, cell "Item" {}},
        button "BtnBack" {text = 3400010},
    },
}

-- A feature that has just opened; its icon flies to the feature's button as the window closes.
window "UnlockWindow" {
    m_RootNode = "Panel",
    dialog {
        title = 3400012, tone = "green",
        card "Picture" {size = {300, 300}, icon "MenuIcon" {size = {220, 220}}},
        caption "MenuName" {size = {600, 80}},
    },
}
