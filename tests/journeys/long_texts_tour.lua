-- The window tour of both languages, with every text that a player reads as the server sends it (every name, guild,
-- mail, notice and line of a ranking) 32 KB long and full of tags: each window shows it as sent, its tags as written,
-- and within its box, cut with an ellipsis or scrolled.

local opening = "<size=400><color=#E02020>Wynnfrith"
local words = {"</color></size>", " <b>WWWWWWWWWWWW</b>", " 长长的名字", " <sprite name=\"coin\">", " <i>W</i>",
               "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", " <lt>", " <color=red>x</color>"}
local parts, bytes = {opening}, #opening
-- As long as a text of a message may be, 32,767 bytes, with no character cut in two.
local LONGEST = 32767
for i = 1, math.huge do
    local word = words[(i - 1) % #words + 1]
    if bytes + #word > LONGEST then
        break
    end
    parts[#parts + 1] = word
    bytes = bytes + #word
end

EVERY_TEXT = {text = table.concat(parts), opening = opening, word = "Wynnfrith"}
dofile(debug.getinfo(1, "S").source:match "^@(.*)/[^/]*$" .. "/windows.lua")
