-- The entries of a table, each written by `format` from its key and then its value, in the order of the keys, so that
-- what is printed of a table reads the same from run to run: in_order({[202] = 30, [201] = 90}, "%d x%s") gives
-- {"201 x90", "202 x30"}.

return function(entries, format)
    local keys = {}
    for key in pairs(entries) do
        keys[#keys + 1] = key
    end
    table.sort(keys)
    local written = {}
    for _, key in ipairs(keys) do
        written[#written + 1] = format:format(key, entries[key])
    end
    return written
end
