-- Battle flow graphs, for asset("BattleFlow/name.asset", data "BattleFlowScriptable" {nodes = ...}).
-- docs/content.md describes a graph's nodes and links.

local flow = {}

-- flow.chain {"EnterNode", {"MainPlayerNode", m_showTime = 2}, "BattleStartNode"}: each step is a node kind, or a
-- table of a kind and its stored fields. The nodes are numbered from 1, and each one's "Out" leads to the next one's
-- "In".
function flow.chain(steps)
    local nodes = {}
    for index, step in ipairs(steps) do
        local node = {id = index, inputs = index > 1 and {"In"} or nil}
        if type(step) == "table" then
            for key, value in pairs(step) do
                node[key] = value
            end
            node[1], node.kind = nil, step[1]
        else
            node.kind = step
        end
        node.outputs = {index < #steps and {name = "Out", to = {index + 1, "In"}} or "Out"}
        nodes[index] = node
    end
    return nodes
end

return flow
