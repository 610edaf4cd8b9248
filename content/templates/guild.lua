-- The guild: its home with the chat and the energy between members, the way to join or found one, its details and
-- members, the editor and pickers of its settings, its tasks, and the announcement of a ranking's reward.

use "ui"

local cells = require "taskcells"

local color, gap = theme.color, theme.gap
local small = theme.fontSize.small

local TEXT = {
    guild = 3706001, join = 3706002, found = 3706003, search = 3706004, hint = 3706005, none = 3706006,
    look = 3706007, joinButton = 3706008, foundButton = 3706009, back = 3706010, emblem = 3706011, labels = 3706012,
    type = 3706013, joinLevel = 3706014, name = 3706015, change = 3706016, choose = 3706017, chat = 3706020,
    ask = 3706021, tasks = 3706022, shop = 3706023, asked = 3706024, give = 3706025, gifts = 3706026,
    phrases = 3706028, faces = 3706029, details = 3706030, settings = 3706031, leave = 3706032, save = 3706034,
    emblems = 3706035, labelTitle = 3706036, taskTitle = 3706038, points = 3706039, detailTitle = 3706041,
    reward = 3706042, editor = 3706043, exp = 3706044, noChat = 3706045, energyInAll = 3706046, collect = 1000010, ok = 1000018,
}

-- What a cost shows: its item's icon and the count.
local function cost(name, spec)
    return box(name)(merge({
        size = {220, 64},
        component "BtnCost" {},
        component "Image" {sprite = "@Common/rounded", color = "#140C28C0"},
        icon "CostIcon" {size = {56, 56}, at = "left", pos = {8, 0}},
        caption "CostCount" {inset = {64, 0, 12, 4}, fontSize = small},
        caption "Des" {size = {1, 1}, active = false},
    }, spec or {}))
end

-- A guild's card. Its buttons: "join", the look and the join of a list of guilds; "detail", the way to its details;
-- none on the details themselves.
local function guildCard(name, kind, spec)
    local buttons = kind == "join" and {
        button "BtnLook" {tone = "blue", text = TEXT.look, size = {170, 80}, at = "topRight", pos = {-20, -12}},
        button "BtnJoin" {tone = "green", text = TEXT.joinButton, size = {170, 80}, at = "bottomRight", pos = {-20, 12}},
    } or kind == "detail" and {
        button "BtnDetail" {tone = "blue", text = TEXT.details, size = {200, 96}, at = "right", pos = {-24, 0}},
    } or {}
    return box(name)(merge({
        size = {900, 190},
        component "GuildBaseInfoItem" {},
        image "_bg" {sprite = "@Common/card"},
        image "_disc" {sprite = "@Common/disc", color = color.night, size = {150, 150}, at = "left", pos = {20, 0}},
        icon "Icon" {size = {120, 120}, at = "left", pos = {35, 0}},
        text "GuildName" {size = {480, 64}, at = "topLeft", pos = {190, -20}, alignment = "Left", fontSize = theme.fontSize.button},
        text "GuildId" {size = {220, 48}, at = "bottomLeft", pos = {190, 22}, alignment = "Left", fontSize = small, color = color.faint},
        text "Level" {size = {120, 48}, at = "bottomLeft", pos = {410, 22}, alignment = "Left", fontSize = small},
        box "_members" {
            size = {150, 48}, at = "bottomLeft", pos = {530, 22},
            icon "_people" {sprite = "@Menu/partner", size = {44, 44}, at = "left"},
            text "MemberNum" {inset = {50, 0, 0, 0}, alignment = "Left", fontSize = small},
        },
        buttons,
    }, spec or {}))
end

-- A guild's labels, each on a tag.
local function labelItem(name, spec)
    return box(name)(merge({
        size = {900, 70},
        component "GuildLabelItem" {},
        list "LabelList" {
            inset = 0, spacing = gap / 2, alignment = "Left",
            box "Tag" {size = {160, 60}, component "Image" {sprite = "@Common/rounded", color = theme.tone.blue[2]},
                caption "Label" {inset = {8, 0, 8, 4}, fontSize = small - 4}},
        },
    }, spec or {}))
end

-- A guild's level, join level, type and state.
local function infoItem(name)
    return grid(name) {
        size = {900, 110}, columns = 2, cellSize = {440, 50}, spacing = {10, 10},
        component "GuildInfoItem" {},
        text "GuildLv" {alignment = "Left", fontSize = small},
        text "GuildLimit" {alignment = "Left", fontSize = small},
        text "GuildType" {alignment = "Left", fontSize = small},
        text "GuildState" {alignment = "Left", fontSize = small},
    }
end

-- A choice between values with a button to each side.
local function chooser(name, label, value)
    return row(name) {
        size = {900, 110}, spacing = gap, alignment = "Left",
        text "_caption" {text = label, size = {260, 80}, alignment = "Left"},
        roundButton(name .. "Left") {icon = "@Common/arrow_left", size = {100, 100}},
        caption(value) {size = {300, 80}},
        roundButton(name .. "Right") {icon = "@Common/arrow_right", size = {100, 100}},
    }
end

-- The settings that founding and editing share: emblem, labels, type and join level.
local function settings(iconButton)
    return {
        row "EmblemRow" {
            size = {900, 170}, spacing = gap, alignment = "Left",
            text "_caption" {text = TEXT.emblem, size = {260, 80}, alignment = "Left"},
            box "_emblem" {size = {150, 150}, image "_disc" {sprite = "@Common/disc", color = color.night},
                icon "GuildIcon" {size = {120, 120}}},
            button(iconButton) {tone = "blue", text = TEXT.change, size = {240, 110}},
        },
        row "LabelRow" {
            size = {900, 110}, spacing = gap, alignment = "Left",
            text "_caption" {text = TEXT.labels, size = {260, 80}, alignment = "Left"},
            button "BtnSelectGuildLabel" {tone = "blue", text = TEXT.choose, size = {240, 110}},
        },
        chooser("BtnType", TEXT.type, "TxtType"),
        chooser("BtnLimit", TEXT.joinLevel, "TxtLimit"),
    }
end

window "GuildCreateWindow" {
    m_BtnTypeLeft = "BtnTypeLeft", m_BtnTypeRight = "BtnTypeRight",
    m_BtnLimitLeft = "BtnLimitLeft", m_BtnLimitRight = "BtnLimitRight",
    page {
        title = TEXT.guild, tone = "blue",
        column "JoinPanel" {
            size = {1000, 1400}, spacing = gap,
            row "SearchRow" {
                size = {960, 110}, spacing = gap / 2,
                input "InputGuildName" {hint = TEXT.hint, size = {520, 100},
                    roundButton "BtnClear" {tone = "red", icon = "@Common/close", size = {72, 72}, at = "right", pos = {-14, 0}, free = true}},
                button "BtnSearch" {tone = "blue", text = TEXT.search, size = {220, 110}},
            },
            box "Guilds" {
                size = {960, 1040},
                component "Image" {sprite = "@Common/well"},
                loopList "GuildList" {inset = 8, spacing = gap / 2, padding = {0, 10, 0, 10}, guildCard("Guild", "join")},
                text "GuildNullTips" {text = TEXT.none, size = {600, 80}, color = color.faint},
            },
            button "BtnJoinCreate" {
                tone = "green", size = {440, 150},
                -- The words above the price, clear of it.
                caption "_found" {text = TEXT.found, inset = {20, 4, 20, 76}},
                cost("JoinCreateCost", {at = "bottom", pos = {0, 12}}),
            },
        },
        column "CreatePanel" {
            size = {1000, 0}, spacing = gap, padding = {40, 48, 40, 48},
            component "Image" {sprite = "@Common/panel"},
            component "ContentFitter" {fitHeight = true},
            row "NameRow" {
                size = {900, 110}, spacing = gap, alignment = "Left",
                text "_caption" {text = TEXT.name, size = {260, 80}, alignment = "Left"},
                input "InputCreateGuildName" {hint = TEXT.name, size = {600, 100}},
            },
            settings("BtnChangeIcon"),
            labelItem("labelItem"),
            row "Buttons" {
                size = {900, 160}, spacing = gap * 2,
                button "BtnBack" {tone = "blue", text = TEXT.back, size = {300, 124}},
                button "BtnCreate" {
                    tone = "green", size = {400, 150},
                    caption "_found" {text = TEXT.foundButton, inset = {20, 8, 20, 60}},
                    cost("CreateCost", {at = "bottom", pos = {0, 14}}),
                },
            },
        },
    },
}

window "GuildEditorWindow" {
    m_BtnTypeLeft = "BtnTypeLeft", m_BtnTypeRight = "BtnTypeRight",
    m_BtnLimitLeft = "BtnLimitLeft", m_BtnLimitRight = "BtnLimitRight",
    dialog {
        title = TEXT.editor, tone = "blue", width = 1000,
        caption "GuildName" {size = {900, 80}, fontSize = theme.fontSize.button},
        settings("BtnChangeIcon"),
        labelItem("LabelItem"),
        button "BtnSave" {tone = "green", text = TEXT.save, size = {360, 124}},
    },
}

window "GuildIconWindow" {
    dialog {
        title = TEXT.emblems, tone = "blue",
        list "IconList" {
            flow = "grid", size = {840, 400}, columns = 4, cellSize = {180, 180}, spacing = {gap, gap},
            tapArea "Emblem" {
                icon "Picture" {size = {140, 140}},
                image "Selected" {sprite = "@Common/select", inset = -6, active = false},
            },
        },
    },
}

window "GuildLabelWindow" {
    dialog {
        title = TEXT.labelTitle, tone = "blue",
        list "ListLabel" {
            flow = "grid", size = {840, 420}, columns = 2, cellSize = {400, 90}, spacing = {gap / 2, gap / 2},
            checkbox "Tag" {size = {400, 90}, text "Label" {inset = {92, 0, 0, 0}, alignment = "Left"}},
        },
        caption "TxtSelectCount" {size = {300, 60}},
        button "BtnOk" {tone = "green", text = TEXT.ok, size = {320, 124}},
    },
}

-- Lines of the chat: the player's own on the right, others' on the left, and the guild's news across.
local function chatLine(name, mine)
    local side, x, align = mine and "topRight" or "topLeft", mine and -20 or 20, mine and "Right" or "Left"
    local bubbleAt = mine and {-150, -60} or {150, -60}
    return box(name) {
        size = {920, 220},
        component "GuildChatItem" {},
        box "_portrait" {
            size = {120, 120}, at = side, pos = {x, -10},
            icon "HeadIcon" {size = {104, 104}},
            icon "HeadFrame" {inset = 0},
        },
        icon "Flag" {size = {48, 48}, at = side, pos = {mine and -150 or 150, -10}},
        text "PlayerName" {size = {400, 48}, at = side, pos = {mine and -210 or 210, -10}, alignment = align, fontSize = small},
        text "SendTime" {size = {200, 40}, at = mine and "topLeft" or "topRight", pos = {mine and 40 or -40, -14},
            alignment = mine and "Left" or "Right", fontSize = small - 6, color = color.faint},
        box "_bubble" {
            size = {560, 130}, at = side, pos = bubbleAt,
            component "Image" {sprite = "@Common/card"},
            text "ChatMessage" {inset = {20, 8, 20, 8}, alignment = align},
            box "Bubble" {inset = 0, icon "Emoji" {size = {110, 110}}},
        },
    }
end

-- A member's request for energy, with the gift that answers it.
local function powerCard(name)
    return box(name) {
        size = {900, 190},
        component "GuildGetPowerItem" {m_Rect = "."},
        image "_bg" {sprite = "@Common/card"},
        box "_portrait" {
            size = {130, 130}, at = "left", pos = {24, 0},
            icon "HeadIcon" {size = {112, 112}},
            icon "HeadFrame" {inset = 0},
        },
        text "PlayerName" {size = {400, 70}, at = "left", pos = {176, 20}, alignment = "Left"},
        cost("Power", {at = "left", pos = {176, -40}}),
        button "BtnSend" {tone = "green", text = TEXT.give, size = {220, 110}, at = "right", pos = {-24, 0}},
    }
end

-- A side button of the home.
local function menuButton(name, label, icon, badge)
    return iconButton(name) {icon = icon, text = label, size = {170, 180}, badge}
end

window "GuildMainWindow" {
    m_GuildInfo = "GuildCard", m_ScrollViewNevigation = "Chat", m_GuildChatList = "ChatLines", m_ChatEmpty = "ChatEmpty",
    m_MenuAnimaIn = "Menu/AnimaIn", m_MenuAnimaOut = "Menu/AnimaOut",
    page {
        title = TEXT.guild, tone = "blue",
        guildCard("GuildCard", "detail"),
        box "ChatArea" {
            size = {1000, 900},
            component "Image" {sprite = "@Common/well"},
            scroll "Chat" {
                inset = 8,
                component "ScrollViewNevigation" {},
                column "ChatLines" {wide = 0, at = "top", pivot = {0.5, 1}, spacing = gap / 2, padding = {0, 10, 0, 10},
                    component "ContentFitter" {fitHeight = true}, component "CommonList" {}},
            },
            -- What a chat without a line shows.
            text "ChatEmpty" {text = TEXT.noChat, size = {900, 120}, active = false},
        },
        box "Requests" {
            size = {1000, 200},
            component "Mask" {},
            powerCard "GetPowerItem1",
            powerCard "GetPowerItem2",
        },
        row "Ask" {
            size = {1000, 150}, spacing = gap,
            button "BtnGetPower" {tone = "yellow", text = TEXT.ask, size = {300, 124}, redPoint "RedPoint" {id = 176}},
            column "_left" {
                size = {300, 124}, spacing = 4,
                text "_asked" {text = TEXT.asked, size = {300, 50}, fontSize = small, color = color.faint},
                caption "ApllyPowerCount" {size = {300, 64}},
            },
            box "CoolDown" {
                size = {240, 80},
                component "Image" {sprite = "@Common/rounded", color = "#140C28C0"},
                icon "_clock" {sprite = "@Menu/clock", size = {56, 56}, at = "left", pos = {10, 0}},
                caption "ApllyPowerTime" {inset = {70, 0, 10, 4}, fontSize = small},
            },
        },
    },
    roundButton "BtnShowMenu" {tone = "yellow", icon = "@Common/arrow_left", size = {120, 120}, at = "right", pos = {-20, 300}},
    roundButton "BtnHideMenu" {tone = "yellow", icon = "@Common/arrow_right", size = {120, 120}, at = "right", pos = {-20, 300}},
    column "Menu" {
        size = {190, 620}, at = "right", pos = {-10, -80}, spacing = gap / 2, pivot = {1, 0.5},
        component "Image" {sprite = "@Common/panel"},
        menuButton("BtnChat", TEXT.chat, "@Menu/mail"),
        menuButton("BtnTask", TEXT.tasks, "@Menu/task", redPoint "RedPoint" {id = 10102}),
        menuButton("BtnGuildShop", TEXT.shop, "@Menu/shop"),
        box "AnimaIn" {size = {0, 0}, component "Sequencer" {steps = {
            {target = "..", property = "Transform.localScale", from = {0, 1, 1}, to = {1, 1, 1}, duration = 0.2},
        }}},
        box "AnimaOut" {size = {0, 0}, component "Sequencer" {steps = {
            {target = "..", property = "Transform.localScale", from = {1, 1, 1}, to = {0, 1, 1}, duration = 0.2},
        }}},
    },
    box "Patterns" {
        active = false,
        chatLine("ChatItemSelf", true),
        chatLine("ChatItemOther", false),
        box "GuildMessage" {
            size = {920, 80}, component "GuildChatItem" {},
            text "ChatMessage" {inset = 0, fontSize = small, color = color.faint},
        },
    },
}

window "GuildGetPowerWindow" {
    m_Total = "Total",
    dialog {
        title = TEXT.gifts, tone = "green",
        box "Givers" {
            size = {840, 300},
            component "Image" {sprite = "@Common/well"},
            loopList "PowerList" {inset = 8, spacing = gap / 2, padding = {0, 10, 0, 10},
                box "Giver" {size = {800, 90}, text "Text" {inset = {20, 0, 20, 0}, alignment = "Left"}}},
        },
        -- How much the gifts come to.
        caption "Total" {size = {840, 70}, color = theme.color.gold},
        button "BtnGet" {tone = "green", text = TEXT.collect, size = {360, 124}},
    },
}

window "GuildMessageWindow" {
    m_RacastTargetObj = "Panel",
    dialog {
        title = TEXT.chat, tone = "blue", close = false,
        tabs "Tabs" {
            tab "TogMessage" {text = TEXT.phrases, isOn = true},
            tab "TogFace" {text = TEXT.faces, isOn = false},
        },
        box "Lists" {
            size = {840, 640},
            list "MessageList" {
                flow = "grid", inset = 0, columns = 2, cellSize = {410, 110}, spacing = {gap / 2, gap / 2},
                tapArea "Phrase" {image "_bg" {sprite = "@Common/card"}, text "Text" {inset = {12, 0, 12, 0}, fontSize = small}},
            },
            list "FaceList" {
                flow = "grid", inset = 0, columns = 4, cellSize = {190, 190}, spacing = {gap / 2, gap / 2}, active = false,
                tapArea "Face" {icon "Picture" {size = {150, 150}}},
            },
        },
    },
}

-- A member of the guild in the details' list.
local memberRow = widget({size = {900, 170}}, function(_, contents)
    return {
        component "GuildMemberInfoItem" {},
        image "Bg" {sprite = "@Competition/rank_6"},
        tapArea "BtnHead" {
            size = {130, 130}, at = "left", pos = {20, 0},
            icon "Head" {size = {112, 112}},
            icon "HeadFrame" {inset = 0},
        },
        icon "Flag" {size = {48, 48}, at = "topLeft", pos = {170, -20}},
        text "NickName" {size = {330, 56}, at = "topLeft", pos = {226, -16}, alignment = "Left", color = color.ink},
        text "Job" {size = {200, 48}, at = "bottomLeft", pos = {170, 20}, alignment = "Left", fontSize = small, color = color.ink},
        text "Stage" {size = {200, 48}, at = "bottomLeft", pos = {380, 20}, alignment = "Left", fontSize = small, color = color.ink},
        text "OnlineState" {size = {260, 48}, at = "topRight", pos = {-24, -16}, alignment = "Right", fontSize = small, color = color.ink},
        row "_numbers" {
            size = {300, 48}, at = "bottomRight", pos = {-24, 20}, spacing = 8, alignment = "Right",
            icon "_help" {sprite = "@Item/energy", size = {40, 40}},
            text "HelpCount" {size = {80, 48}, alignment = "Left", fontSize = small, color = color.ink},
            icon "_contribution" {sprite = "@Item/medal", size = {40, 40}},
            text "Contribute" {size = {90, 48}, alignment = "Left", fontSize = small, color = color.ink},
        },
        contents,
    }
end)

window "GuildDetailWindow" {
    m_BtnBack = "BtnClose", m_GuildBaseInfo = "GuildCard", m_GuildLabel = "Labels", m_GuildInfo = "Info",
    m_ExpSlider = "ExpBar/Track/Fill", m_ExpValue = "ExpBarText",
    dialog {
        title = TEXT.detailTitle, tone = "blue", width = 1000,
        guildCard("GuildCard"),
        labelItem("Labels"),
        infoItem "Info",
        row "_exp" {
            size = {900, 60}, spacing = gap,
            text "_caption" {text = TEXT.exp, size = {200, 50}, alignment = "Left", fontSize = small},
            bar "ExpBar" {tone = "yellow", amount = 0, size = {660, 48}},
        },
        box "Members" {
            size = {920, 760},
            component "Image" {sprite = "@Common/well"},
            loopList "MemberList" {inset = 8, spacing = gap / 2, padding = {0, 10, 0, 10}, memberRow "Member" {}},
        },
        row "Buttons" {
            size = {900, 130}, spacing = gap * 2,
            button "BtnEditor" {tone = "blue", text = TEXT.settings, size = {300, 124}},
            button "BtnLeave" {tone = "red", text = TEXT.leave, size = {300, 124}},
        },
    },
}

window "GuildOtherDetailWindow" {
    m_GuildBaseInfo = "GuildCard", m_GuildLabel = "Labels", m_GuildInfo = "Info",
    dialog {
        title = TEXT.detailTitle, tone = "blue", width = 1000,
        guildCard("GuildCard"),
        labelItem("Labels"),
        infoItem "Info",
        button "BtnJoin" {tone = "green", text = TEXT.joinButton, size = {360, 124}},
    },
}

window "GuildMemberOperateWindow" {
    image "Blocker" {sprite = "@Common/white", color = "#00000001", raycastTarget = true},
    -- Placed at the tapped portrait; its buttons stand to the portrait's right.
    box "OperateObj" {
        size = {0, 0},
        column "_buttons" {
            size = {340, 0}, pos = {80, 0}, pivot = {0, 0.5}, spacing = gap / 2, padding = 20,
            component "Image" {sprite = "@Common/panel"},
            component "ContentFitter" {fitHeight = true},
            button "BtnKickOut" {tone = "blue", size = {300, 110}, caption "Text" {inset = {16, 8, 16, 26}}},
            button "BtnQuit" {tone = "red", size = {300, 110}, caption "Text" {inset = {16, 8, 16, 26}}},
        },
    },
}

window "GuildTaskWindow" {
    m_RacastTargetObj = "Panel", m_SliderBar = "ScoreBar/Track/Fill",
    dialog {
        title = TEXT.taskTitle, tone = "green", width = 1000,
        box "Progress" {
            size = {920, 300},
            box "Score" {
                size = {170, 170}, at = "left", pos = {0, 5},
                image "_disc" {sprite = "@Common/disc", color = color.night},
                icon "_points" {sprite = "@Item/item_103", size = {110, 110}, pos = {0, 20}},
                caption "TxtScore" {size = {170, 60}, at = "bottom", pos = {0, 8}},
            },
            bar "ScoreBar" {tone = "yellow", amount = 0, size = {700, 40}, at = "right", pos = {-40, -45}},
            -- Each box stands over the points that it needs, which the window works out.
            list "BoxList" {size = {700, 190}, at = "right", pos = {-40, 55}, spacing = 0, alignment = "Left",
                cells.scoreBox "Box" {free = true, at = "left", pivot = {0.9, 0.5}}},
        },
        box "Tasks" {
            size = {920, 900},
            component "Image" {sprite = "@Common/well"},
            loopList "TaskList" {inset = 0, spacing = gap / 2, padding = {0, 8, 0, 8}, cells.taskRow "Task" {
                -- A task's count stands after its description: the line runs on above the claim, on one line.
                size = {900, 300}, description = {650, 72},
                list "ItemList" {size = {330, 96}, at = "left", pos = {214, 0}, spacing = 12, alignment = "Left", cell "Reward" {size = {96, 96}}},
            }},
        },
    },
}

window "GuildRankRewardWindow" {
    dialog {
        title = TEXT.reward, tone = "yellow",
        caption "TxtRank" {size = {840, 80}, fontSize = theme.fontSize.title, color = color.gold},
        paragraph "TxtDesc" {size = {840, 120}},
        list "ItemList" {size = {840, 190}, spacing = gap, cell "Item" {}},
        button "BtnGet" {tone = "green", text = TEXT.collect, size = {360, 124}, component "WindowCloseButton" {}},
    },
}
