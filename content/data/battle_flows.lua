-- The openings of battles. A map names its own in the `battle_flow` column of its row, in full
-- ("Assets/Resources/BattleFlow/battle_flow_arena"); the others play the standard one.

use "objects"
local flow = require "flow"

-- The hero comes first, since the nodes after it act on it; the skill pool is ready once the stage's skill has been
-- shown, before any skill is given; the monsters come only at the start of the battle proper.
asset("BattleFlow/battle_flow_base.asset", data "BattleFlowScriptable" {
    nodes = flow.chain {
        "EnterNode",
        {"MainPlayerNode", m_showTime = 1},
        "ShowNarrativeNode",
        "ShowBuffWindowNode",
        "ShowBattleSkillNode",
        {"AddSkillsToMainPlayerNode", m_delay = 0.3},
        "AddBuffAndEffectToMainPlayerNode",
        "SetMapEffectNode",
        "WarGameRandomSkillNode",
        "ShowBattleWindowNode",
        "RecovertCameraNode",
        "ShowJoystickNode",
        "BattleStartNode",
    },
})

-- An arena battle also brings the rival's team onto the field, once the fighters have faced each other in the
-- battle window's intro: a rival that came sooner would fight before the battle begins.
asset("BattleFlow/battle_flow_arena.asset", data "BattleFlowScriptable" {
    nodes = flow.chain {
        "EnterNode",
        {"MainPlayerNode", m_showTime = 1},
        "ShowBattleSkillNode",
        {"AddSkillsToMainPlayerNode", m_delay = 0.3},
        "AddBuffAndEffectToMainPlayerNode",
        "SetMapEffectNode",
        "ShowBattleWindowNode",
        "RecovertCameraNode",
        "ShowJoystickNode",
        {"SpawnEnemyTeamNode", m_delay = 0.3},
        "BattleStartNode",
    },
})
