-- Prints the figures that the measuring scripts take from the client.

local figures = {}

-- One line: what was measured, then each figure by name, in the order of the names.
function figures.print(what, measured)
    local names = {}
    for name in pairs(measured) do
        names[#names + 1] = name
    end
    table.sort(names)
    local parts = {}
    for _, name in ipairs(names) do
        parts[#parts + 1] = ("%s=%.3f"):format(name, measured[name])
    end
    print(what .. ": " .. table.concat(parts, " "))
end

return figures
