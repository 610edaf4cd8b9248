-- What grows for a price, and what gives back, each request cut off as the server serves it and its answer lost: a
-- piece of equipment's level, its reset, its break-down, a merge and a quick merge, a position's refinement, the
-- leaders' level, a leader's skill learnt and reset, the medal's level, a pet hatched, levelled, broken through and its
-- slots rolled, re-rolled and kept, a collection activated, a crown's level and star, and a talent. First the link is
-- cut and the game resumes its session; then, from the same start, the game is killed there and the player logs in
-- anew. Either way the server takes the price once and grows once, and the window shows what it holds. A star asked
-- for anew just after a resume is served as new.

local battle = require "battle"
local cuts = require "cuts"
local modes = require "modes"

local kOre, kEgg, kTreat, kCrystal, kRune = 206001, 2301, 2302, 2303, 2304
local kPolish, kRelicShard, kTalentPoint = 204001, 204002, 200002
local kEmber, kHoot, kWyrm = 1, 2, 3

local at = cuts.at

local function back(window, button)
    tap(window .. "/" .. (button or "BtnClose"))
    wait_gone(window)
end

-- Back to the lobby through those of `windows` that are open, what a reset gave back put away first.
local function closing(windows)
    return function()
        if exists "GetItemWindow/=OK" then
            back("GetItemWindow", "=OK")
        end
        cuts.close_open(windows)
    end
end

-- What a case's request adds to the server's state, as `growth` says, and takes from the bag, as `cost` says.
local function grows(growth, cost)
    local change = {}
    for name, num in pairs(growth) do
        change[name] = num
    end
    for item, num in pairs(cost) do
        change[item] = -num
    end
    return change
end

-- Equipment: the first spare piece of the bag, one level at a time; the step from level L costs L ore and 100 L gold.
local function piece_level()
    local highest = 1
    for _, pair in ipairs(server.saved("Armoury").pieces) do
        highest = math.max(highest, pair[2].level)
    end
    return highest
end
local cases = {}
cases.equip_level = {
    request = "U2G_EquipUpLv",
    open = function() battle.open_first_piece "expand" end,
    count = cuts.with_bag(function() return {level = piece_level()} end),
    change = function()
        local level = piece_level()
        return grows({level = 1}, {[kOre] = level, [cuts.GOLD] = 100 * level})
    end,
    send = function() tap "EquipDetailWindow/expand" end,
    shown = function() return text "EquipDetailWindow/level" == ("Lv.%d/10"):format(piece_level()) end,
    close = function() cuts.close_open {"EquipDetailWindow", "StorageWindow"} end,
}

-- The levelled piece back to level 1, with what its levels cost, L (L - 1) / 2 ore and 100 times that in gold from
-- level L; then broken down into 5 ore.
local function open_piece()
    battle.open_first_piece "reset"
end
local close_piece = closing {"EquipResetLvWindow", "EquipDetailWindow", "StorageWindow"}
local function reset_or_break()
    tap "EquipDetailWindow/reset"
    tap "EquipResetLvWindow/sure"
end
cases.equip_reset = {
    request = "U2G_EquipResetLv",
    open = open_piece,
    count = cuts.with_bag(function() return {level = piece_level()} end),
    change = function()
        local level = piece_level()
        local steps = level * (level - 1) / 2
        return grows({level = 1 - level}, {[kOre] = -steps, [cuts.GOLD] = -100 * steps})
    end,
    send = reset_or_break,
    shown = function() return text "EquipDetailWindow/level" == "Lv.1/10" end,
    close = close_piece,
}
local function pieces()
    return #server.saved("Armoury").pieces
end
cases.equip_break = {
    request = "U2G_EquipDebase",
    open = open_piece,
    count = cuts.with_bag(function() return {pieces = pieces()} end),
    change = grows({pieces = -1}, {[kOre] = -5}),
    send = reset_or_break,
    -- The sword, the bag's first spare piece, is gone from it.
    shown = function() return text "EquipDetailWindow/equipName" ~= "Knight's Sword" end,
    close = close_piece,
}

-- Three bows merged into a longbow: the bag's first bow, chosen in the merge window, and the next two.
local kBow, kLongbow = 10301, 10302
local function made(cfgId)
    local held = 0
    for _, pair in ipairs(server.saved("Armoury").pieces) do
        held = held + (pair[2].cfgId == cfgId and 1 or 0)
    end
    return held
end
local mix = "EquipMixWindow/equipScroll/Content/"
cases.equip_merge = {
    request = "U2G_EquipMix",
    open = function()
        tap "MainWindow/MainBtnList/Bag/bg"
        wait_for "StorageWindow/BtnMix"
        tap "StorageWindow/BtnMix"
        wait_for(mix .. "#1")
        wait(0.5)
    end,
    count = cuts.with_bag(function() return {bows = made(kBow), longbows = made(kLongbow)} end),
    change = {bows = -3, longbows = 1},
    send = function()
        local row = 1
        while text "EquipMixWindow/EquipName" ~= "Longbow" do
            tap(mix .. "#" .. row)
            wait(0.3)
            row = row + 1
        end
        tap(mix .. "#1")
        tap(mix .. "#1")
        wait_for "EquipMixWindow/mix"
        wait(0.5)
        tap "EquipMixWindow/mix"
    end,
    -- The window lists every piece that the server holds, the bows gone.
    shown = function() return count "EquipMixWindow/equipScroll/Content" == #server.saved("Armoury").pieces end,
    -- The merged piece is shown a moment after.
    close = function()
        wait(1.5)
        modes.dismiss_rewards(true)
        if exists "EquipMixWindow/back" then
            back("EquipMixWindow", "back")
        end
        back "StorageWindow"
    end,
}

-- The three bows left, merged with the rest of the bag by the quick merge.
cases.equip_quick_merge = {
    request = "U2G_EquipFastMix",
    open = cases.equip_merge.open,
    count = cases.equip_merge.count,
    change = {bows = -3, longbows = 1},
    send = function() tap "EquipMixWindow/quick" end,
    shown = cases.equip_merge.shown,
    close = cases.equip_merge.close,
}

-- The first position's refinement, whose first two levels cost an ore and 100 and 200 gold.
local function refined()
    return at(server.saved("Refinement").levels, 1) or 0
end
cases.refine = {
    request = "U2G_EquipFortifyUp",
    open = function()
        battle.tap_right_bar "Refine"
        -- The stage's last level offers its breakthrough in place of a refinement.
        wait_for "EquipRefineWindow/BaseLv"
        wait(0.5)
    end,
    count = cuts.with_bag(function() return {level = refined()} end),
    change = function() return grows({level = 1}, {[kOre] = 1, [cuts.GOLD] = 100 * (refined() + 1)}) end,
    send = function() tap "EquipRefineWindow/BtnRefine" end,
    shown = function() return text "EquipRefineWindow/BaseLv" == "Stage 1 Lv." .. refined() end,
    close = function() back "EquipRefineWindow" end,
}

-- The leaders' shared level: the step from level L costs 100 L gold up to the fifth.
local function leaders_level()
    return server.saved("Leaders").level or 1
end
local function open_leaders()
    battle.tap_right_bar "Leaders"
    wait_for "MasterWindow/Roles/#4"
    wait(0.5)
end
cases.leaders_level = {
    request = "U2G_RoleLeaderUpLevel",
    open = open_leaders,
    count = cuts.with_bag(function() return {level = leaders_level()} end),
    change = function() return grows({level = 1}, {[cuts.GOLD] = 100 * leaders_level()}) end,
    send = function() tap "MasterWindow/level_up_Btn" end,
    shown = function() return text "MasterWindow/master_lv" == tostring(leaders_level()) end,
    close = function() back "MasterWindow" end,
}

-- The first skill of the wanderer, who fights: learnt for 200 gold once the leaders reach level 5, and reset for 50
-- diamonds, which gives the gold back.
local function skill_level()
    return at(at(server.saved("Leaders").skills, 1), 1) or 0
end
local function open_skill()
    open_leaders()
    tap "MasterWindow/Skills/#1/btn"
    -- The second level wants the leaders at level 10, and offers no level-up before.
    wait_for "MasterSkillLevelUpWindow/old_skill_lv"
    wait(0.5)
end
local close_skill = closing {"MasterSkillResetWindow", "MasterSkillLevelUpWindow", "MasterWindow"}
local function skill_shown()
    local level = skill_level()
    return text "MasterSkillLevelUpWindow/old_skill_lv" == (level > 0 and "Lv." .. level or "Not learnt")
end
cases.leader_skill = {
    request = "U2G_RoleLeaderSkillUpLevel",
    prepare = function()
        open_leaders()
        while text "MasterWindow/master_lv" ~= "5" do
            local level = text "MasterWindow/master_lv"
            tap "MasterWindow/level_up_Btn"
            wait_until(function() return text "MasterWindow/master_lv" ~= level end, "the leaders' next level")
        end
        back "MasterWindow"
    end,
    open = open_skill,
    count = cuts.with_bag(function() return {level = skill_level()} end),
    change = grows({level = 1}, {[cuts.GOLD] = 200}),
    send = function() tap "MasterSkillLevelUpWindow/level_up_btn" end,
    shown = skill_shown,
    close = close_skill,
}
cases.leader_skill_reset = {
    request = "U2G_RoleLeaderSkillReSet",
    open = open_skill,
    count = cuts.with_bag(function() return {level = skill_level()} end),
    change = grows({level = -1}, {[cuts.GEMS] = 50, [cuts.GOLD] = -200}),
    send = function()
        tap "MasterSkillLevelUpWindow/reset_btn"
        -- Its buttons work once it has opened.
        wait_for "MasterSkillResetWindow/reset_btn"
        wait(0.5)
        tap "MasterSkillResetWindow/reset_btn"
    end,
    shown = skill_shown,
    close = close_skill,
}

-- The medal, whose first level waits only for its 500 gold, the tasks claimed.
local function medal_level()
    return (server.saved "MedalRecord" or {}).level or 0
end
cases.medal_level = {
    request = "U2G_MedalUpLv",
    open = function()
        open_leaders()
        tap "MasterWindow/Medal"
        wait_for "MedalUpGradeWindow/BtnUpGrade"
        wait(0.5)
    end,
    count = cuts.with_bag(function() return {level = medal_level()} end),
    change = grows({level = 1}, {[cuts.GOLD] = 500}),
    send = function() tap "MedalUpGradeWindow/BtnUpGrade" end,
    shown = function() return text "MasterWindow/Medal/MedalLevel" == "Medal Lv." .. medal_level() end,
    close = function() cuts.close_open {"MedalUpGradeWindow", "MasterWindow"} end,
}

-- The pets. Those that the eggs can hatch list first, the best first.
local function pets()
    return server.saved("Pets").owned or {}
end
local function pet(id)
    return at(pets(), id) or {}
end
local function open_pets()
    cuts.tap_left_bar "Pets"
    wait_for "PetWindow/Pets/#3"
    wait(0.5)
end
local kPetNames = {[kEmber] = "Ember", [kHoot] = "Hoot", [kWyrm] = "Wyrm"}
-- Opens the strengthening of pet `id` on its tab `tab`, once `ready` shows. The cards show no names: the window does.
local function strengthen(id, tab, ready)
    return function()
        open_pets()
        for row = 1, count "PetWindow/Pets" do
            if exists("PetWindow/Pets/#" .. row .. "/detailBtn") then
                tap("PetWindow/Pets/#" .. row .. "/detailBtn")
                wait_for "PetStrengthenWindow/BtnBack"
                wait(0.5)
                if text("PetStrengthenWindow/m_name"):find(kPetNames[id], 1, true) then
                    break
                end
                back("PetStrengthenWindow", "BtnBack")
            end
        end
        if tab then
            tap("PetStrengthenWindow/" .. tab)
        end
        wait_for("PetStrengthenWindow/" .. ready)
        wait(0.5)
    end
end
-- Back from the windows over the pets, as far as the lobby.
local function close_pets()
    for _, step in ipairs {{"PetSlotActiveWindow", "BtnClose"}, {"PetSlotFixWindow", "BtnClose"},
                           {"PetStrengthenWindow", "BtnBack"}, {"PetWindow", "BtnBack"}} do
        if exists(step[1] .. "/" .. step[2]) then
            back(step[1], step[2])
        end
    end
end
local function owned()
    return #pets()
end
local kHatch = {[kWyrm] = 20, [kHoot] = 3}
cases.pet_hatch = {
    request = "U2G_PetActive",
    open = open_pets,
    count = cuts.with_bag(function() return {owned = owned()} end),
    -- The wyrm, the best, first while the eggs hatch it.
    change = function() return grows({owned = 1}, {[kEgg] = kHatch[pet(kWyrm).level and kHoot or kWyrm]}) end,
    send = function() tap "PetWindow/Pets/#1/activeBtn" end,
    -- A card that the server holds hatched shows its strengthening.
    shown = function()
        local hatched = 0
        for row = 1, count "PetWindow/Pets" do
            hatched = hatched + (exists("PetWindow/Pets/#" .. row .. "/detailBtn") and 1 or 0)
        end
        return hatched == owned()
    end,
    close = close_pets,
}
-- Ember, at the first stage's cap, breaks through for a crystal and 500 gold, and goes on from level 5: the step from
-- level L costs 2 L treats and 100 L gold.
cases.pet_break = {
    request = "U2G_PetBreak",
    -- A break-through made offers the level-up in its place.
    open = strengthen(kEmber, nil, "m_lv"),
    count = cuts.with_bag(function() return {broken = pet(kEmber).breakLevel or 0} end),
    change = grows({broken = 1}, {[kCrystal] = 1, [cuts.GOLD] = 500}),
    send = function() tap "PetStrengthenWindow/BtnBreak" end,
    shown = function() return text "PetStrengthenWindow/m_name" == "Ember +" .. (pet(kEmber).breakLevel or 0) end,
    close = close_pets,
}
cases.pet_level = {
    request = "U2G_PetUpLevel",
    open = strengthen(kEmber, nil, "BtnLevelUp"),
    count = cuts.with_bag(function() return {level = pet(kEmber).level} end),
    change = function()
        local level = pet(kEmber).level
        return grows({level = 1}, {[kTreat] = 2 * level, [cuts.GOLD] = 100 * level})
    end,
    send = function() tap "PetStrengthenWindow/BtnLevelUp" end,
    shown = function() return text "PetStrengthenWindow/m_lv" == "Lv." .. pet(kEmber).level end,
    close = close_pets,
}
-- Ember's first slot: its first roll, a re-roll, and a re-roll kept; each for a rune.
local function slot(pos)
    return at(pet(kEmber).slots, pos) or {group = 0}
end
local function rolling()
    local held = server.saved "Pets"
    return held.rollingPet == kEmber and held.rollingGroup or 0
end
local kEffects = {"Flame", "Frost", "Gale"}
local open_slots = strengthen(kEmber, "TabFix", "FixSlots/#1/btn")
local function open_fix()
    open_slots()
    tap "PetStrengthenWindow/FixSlots/#1/btn"
    wait_for "PetSlotFixWindow/BtnFix"
    wait(0.5)
end
-- A roll left unsaved is thrown away as the window closes.
local function close_fix()
    if exists "PetSlotFixWindow/BtnClose" then
        tap "PetSlotFixWindow/BtnClose"
        wait(0.5)
        if exists "PetSlotFixWindow/BtnDiscard" then
            tap "PetSlotFixWindow/BtnDiscard"
            wait_for "PetSlotFixWindow/BtnFix"
            tap "PetSlotFixWindow/BtnClose"
        end
        wait_gone "PetSlotFixWindow"
    end
    close_pets()
end
cases.pet_roll = {
    request = "U2G_PetSlot",
    open = open_slots,
    close = close_fix,
    count = cuts.with_bag(function() return {rolled = slot(1).group > 0 and 1 or 0} end),
    change = grows({rolled = 1}, {[kRune] = 1}),
    send = function()
        tap "PetStrengthenWindow/FixSlots/#1/btn"
        tap "PetSlotActiveWindow/BtnActive"
    end,
    -- The slot holds its effect: it offers a re-roll.
    shown = function()
        if not exists "PetSlotFixWindow" then
            tap "PetStrengthenWindow/FixSlots/#1/btn"
            wait_for "PetSlotFixWindow/BtnFix"
            wait(0.5)
        end
        return text "PetSlotFixWindow/m_effect_name_1" == kEffects[slot(1).group]
    end,
}
cases.pet_reroll = {
    request = "U2G_PetSlot",
    open = open_fix,
    change = {[kRune] = -1},
    send = function() tap "PetSlotFixWindow/BtnFix" end,
    -- The roll that the server holds beside the slot's effect, which stays till it is kept.
    shown = function()
        return text "PetSlotFixWindow/m_effect_name_1" == kEffects[slot(1).group] and
                   (not exists "PetSlotFixWindow/BtnSave" or
                    text "PetSlotFixWindow/m_effect_name_2" == kEffects[rolling()])
    end,
    close = close_fix,
}
-- A re-roll kept: the roll comes first as the window opens, and is counted with it.
local kept_rolled
cases.pet_keep = {
    request = "U2G_PetSlotSave",
    prepare = function() kept_rolled = false end,
    open = function()
        open_fix()
        if not kept_rolled then
            kept_rolled = true
            tap "PetSlotFixWindow/BtnFix"
            wait_for "PetSlotFixWindow/BtnSave"
        end
    end,
    count = cuts.with_bag(function() return {group = slot(1).group} end),
    change = function() return {group = rolling() - slot(1).group, [kRune] = -1} end,
    send = function() tap "PetSlotFixWindow/BtnSave" end,
    shown = function() return text "PetSlotFixWindow/m_effect_name_1" == kEffects[slot(1).group] end,
    close = close_fix,
}

-- The crown: a level for 2 L polish from level L, and its second star for ten relic shards.
local function crown()
    return at(server.saved("Collections").owned, 1) or {}
end
local function open_collection(name, tab)
    return function()
        battle.tap_right_bar "Collections"
        wait_for "CollectionWindow/Collections/Content/#6"
        wait(0.5)
        local row = 1
        while text("CollectionWindow/Collections/Content/#" .. row .. "/Item/TxtName") ~= name do
            row = row + 1
        end
        tap("CollectionWindow/Collections/Content/#" .. row .. "/Item/BtnDetail")
        wait_for "CollectionDetailWindow/BtnClose"
        if tab then
            tap("CollectionDetailWindow/Tabs/" .. tab)
        end
        wait(0.5)
    end
end
local function open_crown(tab)
    return open_collection("Sun Crown", tab)
end
local function close_crown()
    back "CollectionDetailWindow"
    back "CollectionWindow"
end
local function collections_owned()
    return #server.saved("Collections").owned
end
-- The ring, activated for five relic shards.
cases.crown_activate = {
    request = "U2G_CollectionActive",
    open = open_collection "Moon Ring",
    count = cuts.with_bag(function() return {owned = collections_owned()} end),
    change = grows({owned = 1}, {[kRelicShard] = 5}),
    send = function() tap "CollectionDetailWindow/BtnActive" end,
    shown = function() return not exists "CollectionDetailWindow/BtnActive" end,
    close = close_crown,
}
cases.crown_level = {
    request = "U2G_CollectionUpLevel",
    open = open_crown "TogUpLv",
    count = cuts.with_bag(function() return {level = crown().level} end),
    change = function() return grows({level = 1}, {[kPolish] = 2 * crown().level}) end,
    send = function() tap "CollectionDetailWindow/BtnUpLv" end,
    shown = function() return text "CollectionDetailWindow/Card/TxtLevel" == ("Lv.%d/10"):format(crown().level) end,
    close = close_crown,
}
cases.crown_star = {
    request = "U2G_CollectionUpStar",
    open = open_crown "TogUpStar",
    count = cuts.with_bag(function() return {star = crown().star} end),
    change = grows({star = 1}, {[kRelicShard] = 10}),
    send = function() tap "CollectionDetailWindow/BtnUpStar" end,
    -- The stars' page shows the cap that the next star brings: 10 and two more a star.
    shown = function()
        return text "CollectionDetailWindow/Card/TxtLevel" == ("Lv.%d/%d"):format(crown().level, 10 + 2 * crown().star)
    end,
    close = close_crown,
}

-- The bonds, each activated for nothing once its members are there: the crown's, the ring's and the beads', the
-- wanderer's and the ranger's, and Fern's and Shade's.
local function bonds(feature)
    return #((server.saved(feature) or {}).bonds or {})
end
local function bond_case(request, state, window, button, open, close)
    local bond = window .. "/Bonds/#1/"
    return {
        request = request,
        open = function()
            open()
            wait_for(window .. "/Bonds/#1")
            wait(0.5)
        end,
        count = cuts.with_bag(state),
        change = {bonds = 1},
        send = function()
            wait_for(bond .. button)
            tap(bond .. button)
        end,
        shown = function() return not exists(bond .. button) end,
        close = function()
            back(window)
            close()
        end,
    }
end
cases.crown_bond = bond_case("U2G_CollectionTrammels", function() return {bonds = bonds "Collections"} end,
                             "CollectionTrammalWindow", "active_btn", function()
    battle.tap_right_bar "Collections"
    wait_for "CollectionWindow/BtnTrammal"
    tap "CollectionWindow/BtnTrammal"
end, function() back "CollectionWindow" end)
cases.leader_bond = bond_case("U2G_RoleLeaderTrammels",
                              function() return {bonds = #((server.saved "Leaders" or {}).trammels or {})} end,
                              "MasterTrammalWindow", "activeBtn", function()
    open_leaders()
    tap "MasterWindow/trammal_Btn"
end, function() back "MasterWindow" end)
cases.partner_bond = bond_case("U2G_RolePartnerTrammels", function() return {bonds = bonds "Partners"} end,
                               "PartnerTrammalWindow", "active_btn", function()
    cuts.tap_left_bar "Partners"
    wait_for "PartnerWindow/partnerList/#2"
    tap "PartnerWindow/BtnTrammal"
end, function() back "PartnerWindow" end)

-- The first talent of the ladder's left branch, for a talent point.
local function talent()
    return at(server.saved("Talents").learned, 1) or 0
end
cases.talent = {
    request = "U2G_RoleTalentActive",
    open = function()
        tap "MainWindow/MainBtnList/Talents/bg"
        wait_for "LevelTalentWindow/ScrollList/Content/#1"
        wait(0.5)
        tap "LevelTalentWindow/ScrollList/Content/#-1/BtnLeft"
        wait_for "LevelTalentWindow/Detail"
        wait(0.5)
    end,
    count = cuts.with_bag(function() return {learnt = talent()} end),
    change = grows({learnt = 1}, {[kTalentPoint] = 1}),
    send = function() tap "LevelTalentWindow/Detail/BtnUnlock" end,
    shown = function() return not exists "LevelTalentWindow/Detail/BtnUnlock" end,
    close = function()
        wait_gone("PropertyChangeTipsWindow/Tip", 4)
        back "LevelTalentWindow"
    end,
}

-- A pet request left waiting for its answer would hold up those after it: the slots' come before the others.
local order = {"equip_level", "equip_reset", "equip_break", "equip_merge",
               "equip_quick_merge", "refine", "leaders_level", "leader_skill",
               "leader_skill_reset", "medal_level", "pet_hatch", "pet_roll", "pet_reroll", "pet_keep", "pet_break",
               "pet_level", "crown_activate", "crown_level", "crown_star", "crown_bond", "leader_bond", "partner_bond",
               "talent"}

-- The same start for each way: a new account's equipment and five bows more for the merges, Ember at the first
-- stage's cap, the crown and the beads owned, no bond active, the medal's tasks claimed.
local kKit = {10101, 10201, 10301, 20101, 30101, 40101, 10301, 10301, 10301, 10301, 10301}
local function start_state()
    local armoury = {pieces = {}, worn = {{1, 1}}, lastId = #kKit}
    for id, cfgId in ipairs(kKit) do
        armoury.pieces[id] = {id, {cfgId = cfgId}}
    end
    return {
        Armoury = armoury,
        Refinement = {},
        Leaders = {},
        PlayerRecord = {level = 8, energy = 60, isNew = false},
        Campaign = {finished = 1001, challengeTime = 50},
        Bag = {items = {{cuts.GOLD, 20000}, {cuts.GEMS, 200}, {kOre, 20}, {kEgg, 23}, {kTreat, 40}, {kCrystal, 1},
                        {kRune, 10}, {kPolish, 40}, {kRelicShard, 40}, {kTalentPoint, 3}}},
        Pets = {owned = {{kEmber, {level = 5}}}},
        Collections = {owned = {{1, {level = 1, star = 1}}, {3, {level = 1, star = 1}}}},
        Partners = {},
        Talents = {},
        MedalRecord = {level = 0, claimed = {1, 2, 3}},
    }
end

-- Two stars more of the crown, the second asked for as soon as the session has resumed after a cut that came once
-- the first's answer had: a request that names only what grows, like the last one served, asked anew and not sent
-- again. The server takes both, and the window shows what it holds.
local function star_asked_anew()
    local what = "a star asked for anew after a resume"
    local before, shards = crown().star, cuts.held(kRelicShard)
    local function shown(star)
        return function()
            return text "CollectionDetailWindow/Card/TxtLevel" == ("Lv.%d/%d"):format(crown().level, 10 + 2 * star)
        end
    end
    open_crown "TogUpStar"()
    tap "CollectionDetailWindow/BtnUpStar"
    wait_until(shown(before + 1), "the first star shown")
    cuts.break_off("cut", what)
    modes.dismiss_rewards(true)
    tap "CollectionDetailWindow/BtnUpStar"
    wait_until(function() return crown().star == before + 2 end, "the second star served: " .. what)
    wait_until(shown(before + 2), "the second star shown: " .. what)
    expect(cuts.held(kRelicShard) == shards - 20, "two stars paid: " .. what)
    close_crown()
end

battle.returning_player(start_state())
for _, name in ipairs(order) do
    cuts.play(cases[name], "cut")
end
star_asked_anew()
-- Later than the moments after a resume in which the server takes a request like the last one served for the same,
-- sent again.
quit()
server.save(start_state())
start {later = 600}
battle.log_in()
battle.enter_lobby()
for _, name in ipairs(order) do
    cuts.play(cases[name], "kill")
end
