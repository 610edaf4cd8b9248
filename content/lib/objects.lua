-- The nodes and components that templates and scenes are made of.

local objects = {}

-- component "SpriteRenderer" {sprite = "@Effect/soft"}: a registered type and its fields.
function objects.component(typeName)
    return function(fields)
        return located {type = typeName, fields = fields}
    end
end

-- The same for an object that is stored by itself: asset("Fx/Glow.mat", data "Material" {...}).
objects.data = objects.component

-- node "Name" {active, layer, tag, position, rotation, scale, components and child nodes...}
function objects.node(name)
    return function(spec)
        local node = merge(spec, {name = name})
        if node.position or node.rotation or node.scale then
            local placement = {localPosition = node.position, localRotation = node.rotation, localScale = node.scale}
            node.position, node.rotation, node.scale = nil, nil, nil
            node[#node + 1] = objects.component "Transform" (placement)
        end
        return located(node)
    end
end

return objects
