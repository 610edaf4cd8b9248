-- Prints the figures that the measuring scripts take from the client.

local in_order = require "in_order"

local figures = {}

-- One line: what was measured, then each figure by name, in the order of the names.
function figures.print(what, measured)
    print(what .. ": " .. table.concat(in_order(measured, "%s=%.3f"), " "))
end

return figures
