-- Opens every window of the game by its id from the lobby, in English and in Chinese, and looks at each as a player
-- would: every text fits its box and reads as a text, what should be seen lies on the screen with no other window
-- over it, the counters of what the player holds read the bag and the server, and a ranking marks the player's row.
-- A window that comes later is covered as soon as its id exists. `WINDOWS` picks some ids, by a Lua pattern (which
-- has no "|").
-- With `EVERY_TEXT` set, as long_texts_tour.lua sets it, the server sends its `text` for every text that a player
-- reads, and each window shows it as sent, its tags as written, within its box: cut with an ellipsis, or scrolled.

local bars = require "bars"
local battle = require "battle"
local figures = require "figures"
local tour = require "tour"
local samples = tour.samples
local state = tour.state
local every_text = rawget(_G, "EVERY_TEXT")

-- The first of the window's buttons whose badge is dark, as what is wrong.
local function unlit(id, buttons)
    for _, button in ipairs(buttons) do
        if not exists(("%s/%s/RedPoint/News"):format(id, button)) then
            return ("%s shows no badge"):format(button)
        end
    end
end

-- The window's name, on its ribbon, as what is wrong where another label reads it again, alone or within more words
-- ("Arena fund" under "Fund").
local function named_once(id)
    local title = text(id .. "/Ribbon/Title")
    local times = 0
    for _, label in ipairs(layout(id)) do
        times = times + ((label.text or ""):lower():find(title:lower(), 1, true) and 1 or 0)
    end
    if times ~= 1 then
        return ("%q reads %d times"):format(title, times)
    end
end

-- Under a dialog's ribbon lies the room of the dialog's top margin, and a text's own above its first line; a plate
-- between them would add its own height.
local ROOM_UNDER_RIBBON = 100

-- English counts one of a thing in the singular: "1 Days" reads wrong. The words that end in "s" in the singular, or
-- follow a count as verbs, are not plurals.
local NOT_PLURALS = {has = true, was = true, bonus = true, boss = true, pass = true, its = true, this = true}

local function counts_one_as_many(text)
    for word in text:gmatch "%f[%w]1 (%a+s)%f[%A]" do
        if not NOT_PLURALS[word:lower()] and not word:find "ss$" then
            return word
        end
    end
end

-- A countdown reads in the units of the short form, "Opens in 11h 57m": "Opens in 11:57:33" reads as a clock's time.
local function counts_down_as_a_clock(text)
    return text:find "[Ii]n %d+:%d%d" or text:find "%d+:%d%d:%d%d后"
end

-- What a window must show besides texts that fit, given the sample state. Each gives what is wrong, or nil.
local checks = {
    -- The count on the sign-in's disc and the word under it read as one: "1" over "Day".
    SignInWindow = function(language)
        local disc = "SignInWindow/TotalSignIn/Days/"
        local days = text(disc .. "Text") .. " " .. text(disc .. "Unit")
        if language == "English" and counts_one_as_many(days) then
            return ("the disc reads %q"):format(days)
        end
    end,
    -- The commands that the client knows are named in the player's language.
    GmWindow = function(language)
        local name = text "GmWindow/Orders/#1/OrderName"
        if name ~= (language == "English" and "Add items" or "添加道具") then
            return ("the first command reads %q"):format(name)
        end
    end,
    -- What the energy given comes to: one gift, of one energy.
    GuildGetPowerWindow = function(language)
        local total = text "GuildGetPowerWindow/Total"
        if total ~= (language == "English" and "1 energy in all" or "共1点体力") then
            return ("the gifts come to %q"):format(total)
        end
    end,
    -- The sample player's five floors read as floors.
    TowerRankWindow = function(language)
        local counts = text "TowerRankWindow/Ranks/Viewport/Content/#1/ScroeDes"
        if counts ~= (language == "English" and "Floors" or "层") then
            return ("the score of five floors reads 5 %q"):format(counts)
        end
    end,
    -- The board's own notices read in the player's language, each text under its title indented as the title is.
    NoticeWindow = function(language)
        local title = text "NoticeWindow/Notices/#1/NoticeName"
        if title ~= (language == "English" and "Welcome to Brightmoor" or "欢迎来到Brightmoor") then
            return ("the first notice reads %q"):format(title)
        end
        local scale = bars.pixels_per_unit()
        -- Where the ink of a label, which stands at the left of its box, begins.
        local function left(path)
            local ink = bars.ink(path, scale)
            return ink.x - ink.halfWidth
        end
        for i = 1, count "NoticeWindow/Notices" do
            local notice = "NoticeWindow/Notices/#" .. i
            local off = (left(notice .. "/NoticeContent") - left(notice .. "/NoticeName")) / scale
            if math.abs(off) > 1 then
                return ("notice %d's text starts %.0f from its title's"):format(i, off)
            end
        end
    end,
    -- The ranking's name stands once, on the ribbon, above the tabs and what the ranking holds.
    BossRushRankWindow = function() return named_once "BossRushRankWindow" end,
    -- The sample player's three waves read as waves, and the war game's ranking is named once, on its ribbon: its
    -- banner holds only the picture.
    CommonRankWindow = function(language)
        local counts = text "CommonRankWindow/Ranks/Viewport/Content/#1/ScroeDes"
        if counts ~= (language == "English" and "Waves" or "波") then
            return ("the score of three waves reads 3 %q"):format(counts)
        end
        return named_once "CommonRankWindow"
    end,
    -- The competition is named once, on the ribbon, and what it asks follows the ribbon at once, with no plate between.
    CompetitionSignUpWindow = function()
        local twice = named_once "CompetitionSignUpWindow"
        if twice then
            return twice
        end
        local scale = bars.pixels_per_unit()
        local ribbon = bars.extent("CompetitionSignUpWindow/Ribbon", scale)
        local words = bars.ink("CompetitionSignUpWindow/Desc", scale)
        local room = ((ribbon.y - ribbon.halfHeight) - (words.y + words.halfHeight)) / scale
        if room > ROOM_UNDER_RIBBON then
            return ("the description stands %.0f below the ribbon"):format(room)
        end
    end,
    -- The fund is named once, on the ribbon: the season's banner under it holds only the stadium.
    ArenaFundWindow = function() return named_once "ArenaFundWindow" end,
    -- A race is named once, on its ribbon: its banner holds its picture and the way to its rules.
    CompetitionWindow1 = function() return named_once "CompetitionWindow1" end,
    CompetitionWindow2 = function() return named_once "CompetitionWindow2" end,
    -- A gift's tag of its worth and its badge both read: the badge over the cell's corner lies clear of the tag, whose
    -- words stay within it; and the activity is named once, on the ribbon.
    ActivityGiftWindow = function()
        local scale = bars.pixels_per_unit()
        local tagged = 0
        for i = 1, count "ActivityGiftWindow/Gifts/Viewport/Content" do
            local gift = ("ActivityGiftWindow/Gifts/Viewport/Content/#%d/"):format(i)
            if exists(gift .. "_discountTag") then
                tagged = tagged + 1
                local tag = bars.extent(gift .. "_discountTag", scale)
                if not bars.inside(bars.ink(gift .. "_discountTag/TxtDiscount", scale), tag) then
                    return ("the words of gift %d's tag run out of it"):format(i)
                end
                if not exists(gift .. "RedPoint/News") then
                    return ("the tagged gift %d shows no badge"):format(i)
                end
                if not bars.apart(bars.extent(gift .. "RedPoint/News", scale), tag) then
                    return ("gift %d's badge lies over its tag"):format(i)
                end
            end
        end
        if tagged == 0 then
            return "no gift shows its tag"
        end
        return named_once "ActivityGiftWindow"
    end,
    -- The sign-in's activity is named once, on the ribbon.
    ActivitySignInWindow = function() return named_once "ActivitySignInWindow" end,
    -- A locked gift's lock stands clear of the count of its claims.
    ActivityLineGiftWindow = function()
        local scale = bars.pixels_per_unit()
        local locked = 0
        for i = 1, count "ActivityLineGiftWindow/Line" do
            local cell = "ActivityLineGiftWindow/Line/#" .. i
            if exists(cell .. "/Lock") then
                locked = locked + 1
                local lock, words = bars.extent(cell .. "/Lock/_lockIcon", scale), bars.ink(cell .. "/TxtCount", scale)
                local room = (math.abs(lock.x - words.x) - lock.halfWidth - words.halfWidth) / scale
                if room < 12 then
                    return ("gift %d's lock stands %.0f from %q"):format(i, room, text(cell .. "/TxtCount"))
                end
            end
        end
        if locked == 0 then
            return "no gift is locked"
        end
    end,
    -- The shown partner's next challenge is open to its level, and the challenge button says so.
    PartnerWindow = function()
        if not exists "PartnerWindow/Show/BtnFight/RedPoint/News" then
            return "the challenge button shows no badge"
        end
    end,
    -- A partners' bond that is ready to activate says so on its button, as a leaders' bond does.
    PartnerTrammalWindow = function()
        local offered = 0
        for i = 1, count "PartnerTrammalWindow/Bonds" do
            local button = ("PartnerTrammalWindow/Bonds/#%d/active_btn"):format(i)
            if exists(button) then
                offered = offered + 1
                if not exists(button .. "/RedPoint/News") then
                    return ("bond %d offers its activation without a badge"):format(i)
                end
            end
        end
        if offered == 0 then
            return "no bond is ready to activate"
        end
    end,
    -- Each order's name stays on the one line of its button.
    CollectionWindow = function()
        for _ = 1, 3 do
            local label = layout("CollectionWindow/BtnSort/BtnSortText")[1]
            if label.lines ~= 1 then
                return ("the sort button's %q takes %d lines"):format(label.text, label.lines)
            end
            tap "CollectionWindow/BtnSort"
            frames(2)
        end
        -- Once the star of the last tap has faded from the button's name.
        wait(0.5)
    end,
    -- The player holds the arena's third place, so the podium's third step is the player's. Today's free fights are
    -- all left, and the three fights of the season reach two steps of the fund, unclaimed: both buttons say so.
    ArenaMainWindow = function()
        local third = "ArenaMainWindow/Podium/Third/rank_top_node"
        local name = exists(third) and text(third .. "/name")
        if name ~= "Wren" then
            return ("the podium's third place reads %q"):format(tostring(name))
        end
        return unlit("ArenaMainWindow", {"BtnFight", "BtnFund"})
    end,
    -- The partner's next challenge is open to its level: the button that starts it says so.
    PartnerFightWindow = function() return unlit("PartnerFightWindow", {"BtnFight"}) end,
    -- The day's sweeps of the tower's cleared floors and of the war game's waves are left, and the troll stands all
    -- day with both entries left.
    TowerSweepRewardWindow = function() return unlit("TowerSweepRewardWindow", {"BtnSweep"}) end,
    WarGameRewardWindow = function() return unlit("WarGameRewardWindow", {"BtnSweep"}) end,
    BossRushWindow = function() return unlit("BossRushWindow", {"BtnStart"}) end,
    -- Each step of the reward's podium shows its place's medal, also where no leader stands.
    ArenaRewardWindow = function()
        for place, step in ipairs {"First", "Second", "Third"} do
            if not exists(("ArenaRewardWindow/%s/Mark%d"):format(step, place)) then
                return ("the podium's %s step shows no medal"):format(step:lower())
            end
        end
    end,
    -- The tour's player lacks one pouch of gold: the line names the purchase and its count in the player's language.
    ResBuyWindow = function(language)
        local tip = text "ResBuyWindow/Tips"
        if tip ~= (language == "English" and "Buy 1 × Pouch of gold to have enough" or "购买一袋金币×1即可补足") then
            return ("the line above the pouch reads %q"):format(tostring(tip))
        end
    end,
    -- The first level of the skill, learnt for 200 gold, gives them back.
    MasterSkillResetWindow = function()
        local refund = text "MasterSkillResetWindow/Refunds/#1/value"
        if refund ~= "×200" then
            return ("the refund reads %q"):format(tostring(refund))
        end
    end,
    -- The skill learnt and its next level say what each brings, and the next brings more.
    MasterSkillLevelUpWindow = function()
        local now, next = text "MasterSkillLevelUpWindow/old_skill_desc", text "MasterSkillLevelUpWindow/new_skill_desc"
        if now == next then
            return ("both levels read %q"):format(tostring(now))
        end
    end,
    -- The pet's tabs are named at one size, none shrunk to fill its tab from edge to edge.
    PetStrengthenWindow = function()
        local sizes = {}
        for _, label in ipairs(layout "PetStrengthenWindow/Tabs") do
            if label.text then
                sizes[#sizes + 1] = ("%s at %.0f"):format(label.text, label.shownSize)
            end
        end
        if #sizes ~= 3 or sizes[1]:match "%d+$" ~= sizes[2]:match "%d+$" or sizes[2]:match "%d+$" ~= sizes[3]:match "%d+$" then
            return "the tabs read " .. table.concat(sizes, ", ")
        end
    end,
    -- A free sweep's button stands on the line of the climb's, and its badge says that the day's sweep is left.
    TowerWindow = function()
        local _, sweep = position "TowerWindow/BtnSweep"
        local _, climb = position "TowerWindow/BtnChallenge"
        if math.abs(sweep - climb) > 2 then
            return ("the sweep's button stands %.0f pixels off the climb's line"):format(sweep - climb)
        end
        return unlit("TowerWindow", {"BtnSweep"})
    end,
    -- A pet's card shows a level once the pet is hatched, and the levels shown are those that the server saved.
    PetWindow = function()
        local saved, shown = {}, {}
        for _, pair in ipairs(server.saved("Pets").owned or {}) do
            saved[#saved + 1] = pair[2].level or 1
        end
        local cards = "PetWindow/ListBox/Pets"
        for k = 1, count(cards) do
            local card = ("%s/#%d"):format(cards, k)
            local level = exists(card .. "/_looks/level") and text(card .. "/_looks/level")
            if level and exists(card .. "/lockGroup") then
                return ("card %d offers to hatch its pet and reads %q"):format(k, level)
            end
            shown[#shown + 1] = level and tonumber(level:match "%d+") or nil
        end
        table.sort(saved)
        table.sort(shown)
        if table.concat(saved, " ") ~= table.concat(shown, " ") then
            return ("the cards read levels %s where the server saved %s"):format(table.concat(shown, " "),
                                                                              table.concat(saved, " "))
        end
    end,
    -- Every mode's button is named, a competition's by the time its phase has left.
    ChallengeRootWindow = function()
        local modes = "ChallengeRootWindow/Modes"
        for k = 1, count(modes) do
            if (text(modes .. "/#" .. k) or "") == "" then
                return ("the mode at %d has no name"):format(k)
            end
        end
    end,
}

-- A text that the tables lack shows as its key, or as its number.
local function reads_as_id(line)
    return line.text:find "^%a%w*_[%w_]+$" ~= nil or (line.textId and line.text == tostring(line.textId))
end

-- The surfaces of paper, which take the dark text: white with an outline, which reads on a picture or a dark ground,
-- runs into a blur on them once the outline is wide against its strokes, below the small size of the theme.
local paper = {panel = true, well = true, card = true}
local SMALLEST_CAPTION_ON_PAPER = 28

local function white_on_paper(line)
    return line.text ~= "" and line.outlined and line.lightness > 0.8 and line.shownSize < SMALLEST_CAPTION_ON_PAPER
        and paper[line.surface] and line.surfaceLightness > 0.8
end

-- Chinese sets what a text holds in brackets in the full-width ones, "登录游戏（1/1）", as every Chinese text of the
-- tables does: a narrow "(" after a Chinese character is a second form of one thing.
local CHINESE_THEN_NARROW_BRACKET = "[\228-\233][\128-\191][\128-\191]%("

-- Whether a label shows the server's text, and whether it shows it as sent: what a label reads is what it draws, so
-- one that read the tags of the text's `opening` shows its last `word` without them.
local function sent_text(line)
    if not every_text or not (line.text or ""):find(every_text.word, 1, true) then
        return false
    end
    return true, line.text:find(every_text.opening, 1, true) ~= nil
end

-- A text a few hundred characters long, shortened for a report.
local function quoted(text)
    return ("%q"):format(#text > 80 and text:sub(1, 80) .. "..." or text)
end

-- Chinese sets no spaces between its words, and its lines may break between any two characters and before a bracket:
-- there a count in brackets on the last line, "（1/1）", reads as the count of the line above, as a word cut from its
-- last character would not ("宁静草 / 地（1/1）").
local WITHOUT_SPACES = {ChineseSimplified = true}

local function a_bracketed_count(line_text)
    local count = line_text:match "^（(.*)）$" or line_text:match "^%((.*)%)$"
    return count ~= nil and count:find "^[%d/]+$" ~= nil
end

-- Chinese ends a question or a cry in the full-width marks, "复活？", "出发！", as every Chinese text of the tables does.
local CHINESE_THEN_NARROW_MARK = "[\228-\233][\128-\191][\128-\191][%?!]"

-- What a player would find wrong with one label or control.
local function faults_of(line, language)
    local faults = {}
    local function add(format, ...)
        faults[#faults + 1] = ("%s: " .. format):format(line.path, ...)
    end
    local sent, as_sent = sent_text(line)
    if sent and not as_sent then
        add("%s reads the server's tags", quoted(line.text))
    end
    if sent then
        -- A text of the server's may be cut with an ellipsis, where what is too long for the box is left out, but
        -- none runs past its box, and how it wraps is the server's.
        if line.width > line.boxWidth + 1 or line.height > line.boxHeight + 1 then
            add("%s needs %.0fx%.0f in a box of %.0fx%.0f", quoted(line.text), line.width, line.height, line.boxWidth,
                line.boxHeight)
        end
    elseif line.text then
        if line.text ~= "" and (line.width > line.boxWidth + 1 or line.height > line.boxHeight + 1 or line.truncated) then
            add("%q needs %.0fx%.0f in a box of %.0fx%.0f%s", line.text, line.width, line.height, line.boxWidth,
                line.boxHeight, line.truncated and ", and lost lines" or "")
        end
        -- A wrap that leaves a word of a letter or two alone under the rest, as "level" over "1".
        if (line.lines or 1) > 1 and line.lastLineWords == 1 and line.lastLineLetters <= 2
            and not (WITHOUT_SPACES[language] and a_bracketed_count(line.lastLine)) then
            add("%q leaves its last word alone on a line", line.text)
        end
        if white_on_paper(line) then
            add("%q is white on %s at %.0f", line.text, line.surface, line.shownSize)
        end
        if language == "ChineseSimplified" and line.text:find(CHINESE_THEN_NARROW_BRACKET) then
            add("%q opens a narrow bracket after Chinese", line.text)
        end
        if language == "ChineseSimplified" and line.text:find(CHINESE_THEN_NARROW_MARK) then
            add("%q ends in a narrow mark after Chinese", line.text)
        end
        if language == "English" and counts_one_as_many(line.text) then
            add("%q counts one %s", line.text, counts_one_as_many(line.text))
        end
        if counts_down_as_a_clock(line.text) then
            add("%q counts down as a clock", line.text)
        end
        if line.text:find "{%d+}" then
            add("%q shows a place for an argument", line.text)
        elseif line.textId and line.text == "" then
            add("text %d is empty", line.textId)
        elseif reads_as_id(line) then
            add("%q is an id", line.text)
        end
    end
    -- A node that lies wholly off the screen is parked there until it is wanted.
    if not line.masked and line.onScreen == "part" then
        add("the edge of the screen cuts it at %.0f, %.0f", line.x, line.y)
    end
    if line.coveredBy then
        add("%s lies over it", line.coveredBy)
    end
    return faults
end

-- A list that names the player among others marks the player's own row: the name stands on another ground than the
-- names of the others, so that a player finds their place at a glance, and tells it from another player of the same
-- name. The names of one list are the copies of one label, whose paths differ only in the rows' copies.
local function own_row_unmarked(lines, name)
    local lists, order = {}, {}
    for _, line in ipairs(lines) do
        if line.path:find("(Clone)", 1, true) then
            lists[(line.path:gsub("%(Clone%)", ""))] = {own = {}, others = {}}
        end
    end
    for _, line in ipairs(lines) do
        local looks = lists[(line.path:gsub("%(Clone%)", ""))]
        if looks and line.text and line.surface and line.onScreen ~= "none" then
            local look = ("%s %.2f"):format(line.surface, line.surfaceLightness)
            table.insert(line.text == name and looks.own or looks.others, look)
            order[#order + 1] = (line.path:gsub("%(Clone%)", ""))
        end
    end
    for _, list in ipairs(order) do
        local looks, others = lists[list], {}
        for _, look in ipairs(looks.others) do
            others[look] = true
        end
        local marked = #looks.own == 0 or #looks.others == 0
        for _, look in ipairs(looks.own) do
            marked = marked or not others[look]
        end
        if not marked then
            return ("%s: the player's own row looks as the others' (%s)"):format(list, looks.own[1])
        end
    end
end

-- The rows of tabs that windows hold, by their names.
local TAB_ROWS = {"Tabs", "Periods", "Kinds"}

-- A window keeps its place as its tabs are tapped, so that nothing moves under the finger from page to page: each
-- tab is tapped, the last first, ending on the first again, and the row of tabs is measured after each.
local function moves_between_tabs(id)
    for _, name in ipairs(TAB_ROWS) do
        local tabs = ("%s/%s"):format(id, name)
        -- A scroll of tabs holds its tabs in its viewport, which a tab's move does not measure.
        if exists(tabs) and not exists(tabs .. "/Viewport") and count(tabs) > 1 then
            local _, y0 = position(tabs)
            local moved
            for k = count(tabs), 1, -1 do
                local tab = ("%s/#%d"):format(tabs, k)
                if not obstacle(tab) then
                    tap(tab)
                    wait(0.3)
                    local _, y = position(tabs)
                    if not moved and math.abs(y - y0) > 1 then
                        moved = ("its tabs move %.0f px on %q"):format(y - y0, text(tab) or tab)
                    end
                end
            end
            return moved
        end
    end
end

-- Opens the window, looks at it and closes it again, unless it was open before. Gives what is wrong.
local function visit(id, language, sample, resident, name)
    if type(sample) == "function" then
        -- Its opener is tapped with nothing over it.
        tour.put_away_all_but(id, resident)
        sample(language)
    else
        call("WindowTour.Open", id, sample)
    end
    wait_until(function() return state(id) == "open" end, id .. " to open")
    tour.put_away_all_but(id, resident)
    local found = {}
    local lines = layout(id)
    local seen = false
    for _, line in ipairs(lines) do
        seen = seen or line.onScreen ~= "none"
        for _, fault in ipairs(faults_of(line, language)) do
            found[#found + 1] = fault
        end
    end
    if #lines > 0 and not seen then
        found[#found + 1] = "nothing of it lies on the screen"
    end
    found[#found + 1] = own_row_unmarked(lines, name)
    -- What the checks expect to read is the sample's, which the server's text replaces.
    local missing = not every_text and checks[id] and checks[id](language)
    if missing then
        found[#found + 1] = missing
    end
    local counters = figures.counters()
    if counters then
        found[#found + 1] = counters
    end
    local moved = moves_between_tabs(id)
    if moved then
        found[#found + 1] = moved
    end
    screenshot(("%s-%s"):format(language, id))
    if not resident[id] then
        call("WindowTour.Close", id)
        wait_until(function() return state(id) == "closed" end, id .. " to close")
    end
    -- A page of the lobby puts away the one it replaces, which comes back.
    for other, stays in pairs(resident) do
        if stays and state(other) == "closed" then
            call("WindowTour.Open", other, {})
            wait_until(function() return state(other) == "open" end, other .. " to open again")
        end
    end
    return found
end

-- The game's catalogue of window ids, as its source lists them.
local function catalogue()
    local root = debug.getinfo(1, "S").source:match "^@(.*)tests/journeys/[^/]*$"
    local ids = {}
    for line in io.lines(root .. "src/game/net/WindowIDs.inc") do
        ids[#ids + 1] = line:match "^WINDOW_ID%((%w+)%)"
    end
    return ids
end

local function look_at_every_window(language)
    -- What the lobby shows of itself stays; what it pushes at the player is put away.
    local resident = tour.resident()
    tour.join_guild(resident)
    local found = {}
    local pattern = os.getenv "WINDOWS"
    local ids, visited, unbuilt = call "WindowTour.ids", 0, {}
    local toured = {}
    for _, id in ipairs(ids) do
        toured[id] = true
    end
    for _, id in ipairs(catalogue()) do
        expect(toured[id], id .. ", of the game's catalogue, to be among the tour's windows")
    end
    local name = server.saved("PlayerRecord").name
    for _, id in ipairs(ids) do
        local sample = samples[id]
        if not call("WindowTour.HasTemplate", id) then
            unbuilt[#unbuilt + 1] = id
        elseif type(sample) ~= "string" and (not pattern or id:find(pattern)) then
            visited = visited + 1
            local ok, faults = pcall(visit, id, language, sample or {}, resident, name)
            for _, fault in ipairs(ok and faults or {faults}) do
                found[#found + 1] = ("%s, %s: %s"):format(language, id, fault)
            end
        end
    end
    print(("%s: %d of %d windows looked at; none yet for %s"):format(language, visited, #ids,
                                                                  table.concat(unbuilt, ", ")))
    -- A pattern that picks nothing (a Lua pattern has no "|") would pass having looked at nothing.
    expect(not pattern or visited > 0, ("WINDOWS=%s to pick a window with a template"):format(pattern))
    return found
end

local faults = {}

if every_text then
    server.send_every_text_as(every_text.text)
end

-- The language is the device's at the first start, so each has a player of its own.
for _, language in ipairs {"English", "ChineseSimplified"} do
    local options = {language = language, later = tour.later}
    if language ~= "English" then
        quit()
        options.dataDir = data_folder() .. "/zh"
    end
    battle.returning_player(tour.player, options)
    if language == "English" then
        -- The census tells a window that lies over another.
        for _, id in ipairs {"SettingWindow", "CommonHelpTipsWindow"} do
            call("WindowTour.Open", id, samples[id] or {})
            wait_until(function() return state(id) == "open" end, id .. " to open")
        end
        local title = layout("SettingWindow/Ribbon/Title")[1]
        expect((title.coveredBy or ""):find "CommonHelpTipsWindow", "the help to lie over the settings")
        expect(not layout("CommonHelpTipsWindow/Tips")[1].coveredBy, "nothing to lie over the help")
        for _, id in ipairs {"CommonHelpTipsWindow", "SettingWindow"} do
            call("WindowTour.Close", id)
            wait_until(function() return state(id) == "closed" end, id .. " to close")
        end
    end
    for _, fault in ipairs(look_at_every_window(language)) do
        faults[#faults + 1] = fault
    end
    print(("%s: the client holds %d MiB"):format(language, math.floor(census().residentKiB / 1024)))
end
expect(#faults == 0, "every window to look right:\n" .. table.concat(faults, "\n"))
