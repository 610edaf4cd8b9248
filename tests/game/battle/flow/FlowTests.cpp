/*
 * Checks how a flow graph is read from JSON, played tick by tick, hashed and printed. ProbeNode is
 * a node kind made for these tests: it appends its impulses and updates to one static string, so
 * the order in which a flow drives its nodes can be compared with a literal. Tests of the running
 * flow build nodes with Graph, and Run then calls Init, Start and Tick in that order. Tests of
 * data ports, hashes, printing and refusals ask the nodes or the asset directly and tick no flow.
 */
#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "game/battle/flow/BattleFlowScriptable.h"
#include "game/battle/flow/FlowBase.h"
#include "game/battle/flow/FlowNodeKinds.h"
#include "game/battle/flow/LogicNodes.h"
#include "support/kit/KitTest.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace TansyGame::Flow {

/// Writes "i<id>" for each impulse it takes and "u<id>" for each update, and finishes on its `finishOn`th update.
class ProbeNode final : public NodeBase {
    FLOW_NODE(ProbeNode, NodeBase);

public:
    // Shared by the probes of every graph, which is what lets it show the order between nodes. It
    // outlives a flow, so a test that runs a second one, or replays the first, clears it in
    // between.
    static inline std::string trace;

    void OnImpulse(std::string_view /*port*/, FlowContext& /*ctx*/) override { trace += fmt::format("i{} ", ID()); }
    bool OnNodeUpdate(float /*dt*/, FlowContext& ctx) override
    {
        trace += fmt::format("u{} ", ID());
        // The count starts at 0 with the node and is never set back, not even by a restart of the
        // flow. With finishOn 2 the first update gives 1 and goes on, the second gives 2 and
        // finishes, and any later one finishes at once.
        if (++m_updates < finishOn) {
            return false;
        }
        // Sent before the update returns, so the next node's "i" stands right behind this node's
        // "u" in the same tick, as in "u2 i3". A probe with no linked output makes the call too,
        // and nothing follows from it.
        ImpulseOutPort(OUT, ctx);
        return true;
    }

    // A value of 1 or less finishes on the first update, since the count is already 1 when it is
    // compared.
    int32_t finishOn = 1;

private:
    int32_t m_updates = 0;
};

// Registering the field is what lets a graph's JSON set "finishOn". A key that the kind does not
// have, such as "speed" in the refusal test below, makes the whole graph unreadable.
ENGINE_REGISTER(ProbeNode)
{
    type.Field("finishOn", &ProbeNode::finishOn);
}
FLOW_NODE_KIND(ProbeNode);

namespace {

using Engine::Shared;
using TansyGame::BattleFlowScriptable;
using TansyGame::FlowGraphError;

class FlowTest : public Testing::KitTest {
protected:
    FlowTest() { ProbeNode::trace.clear(); }

    /// A graph from its description in JSON.
    static NodeList Graph(std::string_view json) { return BattleFlowScriptable::ReadNodes(Engine::Json::Parse(json)); }

    // Plays the nodes on the fixture's current flow from Init on. A test that wants a separate run
    // ends that flow or puts a new one in its place first.
    void Run(const NodeList& nodes, int ticks)
    {
        flow->Init(nodes, 0);
        flow->Start();
        for (int tick = 1; tick <= ticks; ++tick) {
            // The bar comes before the tick, so what follows it belongs to that tick, and anything
            // ahead of the first bar was written during Start.
            ProbeNode::trace += fmt::format("| ");
            flow->Tick(0.1f);
        }
    }

    Shared<FlowBase> flow = Engine::MakeShared<FlowBase>();
};

// Entry 1 -> 2 -> 3; 2 takes two updates.
constexpr std::string_view kChain = R"([
    {"kind": "EnterNode", "id": 1, "outputs": [{"name": "Out", "to": [2, "In"]}]},
    {"kind": "ProbeNode", "id": 2, "finishOn": 2, "inputs": ["In"], "outputs": [{"name": "Out", "to": [3, "In"]}]},
    {"kind": "ProbeNode", "id": 3, "inputs": ["In"], "outputs": ["Out"]}
])";

TEST_F(FlowTest, RunsItsNodesInOrderOneTickAfterTheirImpulse)
{
    const NodeList nodes = Graph(kChain);
    Run(nodes, 5);
    // Tick 1 updates the entry, which sends the impulse to 2. Node 2 needs ticks 2 and 3 and
    // passes the impulse on in the latter, node 3 runs in tick 4, and tick 5 finds nothing left to
    // do.
    EXPECT_EQ(ProbeNode::trace, "| i2 | u2 | u2 i3 | u3 | ");
    EXPECT_TRUE(flow->tickDone());
    EXPECT_TRUE(flow->tickList().empty());
    EXPECT_EQ(flow->nodesInChain().size(), 3u);

    // Ending the flow forgets the graph; a second start of it is refused until it is built again.
    flow->MarkDone();
    flow->Start();
    EXPECT_FALSE(flow->begun());
    EXPECT_TRUE(flow->nodesInChain().empty());

    // Ended midway, while its second node runs, it updates none of its nodes again.
    const NodeList again = Graph(kChain);
    ProbeNode::trace.clear();
    Run(again, 2);
    EXPECT_EQ(ProbeNode::trace, "| i2 | u2 ");
    flow->MarkDone();
    ProbeNode::trace.clear();
    // Node 2 has had one of its two updates, so a flow that was still ticking would write "u2 i3"
    // in the first of these.
    for (int tick = 0; tick < 3; ++tick) {
        flow->Tick(0.1f);
    }
    EXPECT_EQ(ProbeNode::trace, "");
    EXPECT_FALSE(flow->tickDone()) << "nor says that its chain has run to its end";
}

TEST_F(FlowTest, IgnoresASecondStartAndReplaysItsChainOnARestart)
{
    const NodeList nodes = Graph(kChain);
    Run(nodes, 5);
    ProbeNode::trace.clear();

    // The chain has run to its end: starting it again while it is begun changes nothing.
    flow->Start();
    flow->Tick(0.1f);
    flow->Tick(0.1f);
    EXPECT_EQ(ProbeNode::trace, "");
    EXPECT_TRUE(flow->tickDone());

    // A restart takes the chain from its entry again, its finished nodes among it.
    flow->Restart();
    // Node 2 takes one update here and not two: its count stands at 2 from the first run, so the
    // next update makes it 3 and finishes. That is why the replay is over after three ticks where
    // the first run took four.
    for (int tick = 1; tick <= 3; ++tick) {
        ProbeNode::trace += "| ";
        flow->Tick(0.1f);
        EXPECT_EQ(flow->tickDone(), tick == 3) << "done with the last of its chain, not while it runs";
    }
    EXPECT_EQ(ProbeNode::trace, "| i2 | u2 i3 | u3 ");
    EXPECT_TRUE(flow->tickDone());
}

TEST_F(FlowTest, GlobalNodesRunBesideTheChainFromTheStart)
{
    const NodeList nodes = Graph(R"([
        {"kind": "EnterNode", "id": 1, "weight": 2, "outputs": [{"name": "Out", "to": [2, "In"]}]},
        {"kind": "ProbeNode", "id": 2, "inputs": ["In"], "outputs": ["Out"]},
        {"kind": "ProbeNode", "id": 9, "global": true, "weight": 3, "finishOn": 3}
    ])");
    Run(nodes, 4);
    // The global node gets its impulse in Start, before any tick, and needs no link for it. It is
    // updated after the chain's node in each tick and leaves its list after its third update, in
    // tick 3.
    EXPECT_EQ(ProbeNode::trace, "i9 | i2 u9 | u2 u9 | u9 | ");
    // 2 from the entry and 3 from the global node; node 2 gives no weight and adds nothing.
    EXPECT_EQ(flow->totalWeight(), 5);
    EXPECT_TRUE(flow->globalList().empty());
}

TEST_F(FlowTest, MarksTheNodesAStateNamesFinishedInTheChainAndAmongTheGlobals)
{
    // The entry and the parallel node have marks of their own, and are finished by them too.
    const NodeList nodes = Graph(R"([
        {"kind": "EnterNode", "id": 1, "outputs": [{"name": "Out", "to": [4, "In"]}]},
        {"kind": "ParallelNode", "id": 4, "outPutCount": 1, "inputs": ["In"], "outputs": [{"name": "1", "to": [2, "In"]}]},
        {"kind": "ProbeNode", "id": 2, "inputs": ["In"], "outputs": [{"name": "Out", "to": [3, "In"]}]},
        {"kind": "ProbeNode", "id": 3, "inputs": ["In"]},
        {"kind": "ProbeNode", "id": 8, "global": true},
        {"kind": "ProbeNode", "id": 9, "global": true}
    ])");
    flow->Init(nodes, 0);
    // The flow has not been started, so the marks come from this call alone and not from nodes
    // that ran. Ids 1, 2 and 4 are in the chain and 9 is a global node; 3 and 8 are left out, one
    // of each sort, to show that the rest stay unfinished.
    flow->ResetNodesState({1, 2, 4, 9}, {});
    for (const Shared<NodeBase>& node : nodes) {
        EXPECT_EQ(node->isLogicDone(), node->ID() != 3 && node->ID() != 8) << "node " << node->ID();
    }
}

TEST_F(FlowTest, UpdatesEachNodeOnceAPassWhenOneLeavesTheTickList)
{
    // Entry -> parallel(3) -> 2, 3, 4; node 2 finishes on its first update, so 4 moves into its place.
    const NodeList nodes = Graph(R"([
        {"kind": "EnterNode", "id": 1, "outputs": [{"name": "Out", "to": [9, "In"]}]},
        {"kind": "ParallelNode", "id": 9, "outPutCount": 3, "inputs": ["In"], "outputs": [
            {"name": "1", "to": [2, "In"]}, {"name": "2", "to": [3, "In"]}, {"name": "3", "to": [4, "In"]}]},
        {"kind": "ProbeNode", "id": 2, "inputs": ["In"]},
        {"kind": "ProbeNode", "id": 3, "finishOn": 3, "inputs": ["In"]},
        {"kind": "ProbeNode", "id": 4, "finishOn": 3, "inputs": ["In"]}
    ])");
    Run(nodes, 4);
    // Ticks 1 and 2 go to the entry and the parallel node, which write nothing. In tick 3 the list
    // is 2, 3, 4: node 2 leaves, 4 takes its place and is updated there, then 3 follows. Stepping
    // on after the removal would skip 4 in that tick, and keeping the order would give "u3 u4".
    EXPECT_EQ(ProbeNode::trace, "| | i2 i3 i4 | u2 u4 u3 | u4 u3 ");
}

TEST_F(FlowTest, AnOrNodeFiresOnceForTheFirstOfTwoImpulses)
{
    // The parallel node's first output reaches the or node's "2", its second the or node's "1".
    const NodeList nodes = Graph(R"([
        {"kind": "EnterNode", "id": 1, "outputs": [{"name": "Out", "to": [9, "In"]}]},
        {"kind": "ParallelNode", "id": 9, "inputs": ["In"], "outputs": [
            {"name": "1", "to": [7, "2"]}, {"name": "2", "to": [7, "1"]}]},
        {"kind": "OrNode", "id": 7, "inputs": ["1", "2"], "outputs": [{"name": "Out", "to": [3, "In"]}]},
        {"kind": "ProbeNode", "id": 3, "inputs": ["In"]}
    ])");
    Run(nodes, 5);
    const auto orNode = FlowBase::GetSpecNode<OrNode>(nodes);
    // Both impulses arrive in tick 2, "2" ahead of "1". Only the first is recorded, so the second
    // neither sets its condition nor makes node 3 run again.
    EXPECT_FALSE(orNode->condition1());
    EXPECT_TRUE(orNode->condition2());
    EXPECT_EQ(ProbeNode::trace, "| | | i3 | u3 | ");
}

TEST_F(FlowTest, AnAndNodeFiresOnlyOnceBothOfItsInputsHaveCome)
{
    struct Case {
        std::string_view links;
        bool fires;
    };
    // One input alone must not fire, whichever it is, so both halves are tried before the pair.
    for (const Case& c :
         {Case{R"({"name": "1", "to": [7, "1"]})", false}, Case{R"({"name": "1", "to": [7, "2"]})", false},
          Case{R"({"name": "1", "to": [7, "1"]}, {"name": "2", "to": [7, "2"]})", true}}) {
        SCOPED_TRACE(c.links);
        ProbeNode::trace.clear();
        const NodeList nodes = Graph(fmt::format(R"([
            {{"kind": "EnterNode", "id": 1, "outputs": [{{"name": "Out", "to": [9, "In"]}}]}},
            {{"kind": "ParallelNode", "id": 9, "inputs": ["In"], "outputs": [{}]}},
            {{"kind": "AndNode", "id": 7, "inputs": ["1", "2"], "outputs": [{{"name": "Out", "to": [3, "In"]}}]}},
            {{"kind": "ProbeNode", "id": 3, "inputs": ["In"]}}
        ])",
                                                 c.links));
        Run(nodes, 5);
        // Five ticks are enough for the pair: entry, parallel, and node, then the probe. Without
        // "i3" by then the node is still waiting.
        EXPECT_EQ(ProbeNode::trace.find("i3") != std::string::npos, c.fires) << ProbeNode::trace;
        // The end of the flow forgets what came.
        const auto andNode = FlowBase::GetSpecNode<AndNode>(nodes);
        andNode->DeactForEnd();
        EXPECT_FALSE(andNode->condition1());
        EXPECT_FALSE(andNode->condition2());
        // The flow of this case was never marked done, so the next case gets a new one.
        flow = Engine::MakeShared<FlowBase>();
    }
}

TEST_F(FlowTest, ALinkBackIntoItsOwnPathEndsTheChainAndTheGraphStillRuns)
{
    // 2 -> 3 -> 2 loops; the chain lists each once, and the loop is played one node a tick.
    const NodeList nodes = Graph(R"([
        {"kind": "EnterNode", "id": 1, "outputs": [{"name": "Out", "to": [2, "In"]}]},
        {"kind": "ProbeNode", "id": 2, "inputs": ["In"], "outputs": [{"name": "Out", "to": [3, "In"]}]},
        {"kind": "ProbeNode", "id": 3, "inputs": ["In"], "outputs": [{"name": "Out", "to": [2, "In"]}]}
    ])");
    Run(nodes, 4);
    EXPECT_EQ(log.Take("loops back to ProbeNode 2"), 1);
    // The entry, 2 and 3: the link back to 2 adds no second listing.
    EXPECT_EQ(flow->nodesInChain().size(), 3u);
    // A finished node ignores the impulse but comes back to the tick list.
    EXPECT_EQ(ProbeNode::trace, "| i2 | u2 i3 | u3 | u2 ");
}

TEST_F(FlowTest, PullsDataThroughItsPortsOfTheRightType)
{
    const NodeList nodes = Graph(R"([
        {"kind": "OutputBoolNode", "id": 1, "m_result": true, "outputs": [{"name": "r", "type": "bool", "to": [3, "c_1"]}]},
        {"kind": "OutputBoolNode", "id": 2, "outputs": [{"name": "r", "type": "bool", "to": [3, "c_2"]}]},
        {"kind": "CheckOrNode", "id": 3,
            "inputs": [{"name": "c_1", "type": "bool"}, {"name": "c_2", "type": "bool"}],
            "outputs": [{"name": "r", "type": "bool", "to": [5, "b"]}]},
        {"kind": "OutputFloatNode", "id": 4, "m_number": 2.5, "outputs": [{"name": "r", "type": "double", "to": [5, "f"]}]},
        {"kind": "ProbeNode", "id": 5, "inputs": [{"name": "b", "type": "bool"}, {"name": "f", "type": "double"}, {"name": "s", "type": "string"}]}
    ])");
    NodeBase& probe = *nodes[4];
    // Node 3 is asked for its "r" and in turn asks nodes 1 and 2. No flow is made or ticked: data
    // is pulled through the links when it is read, unlike impulses, which are pushed.
    EXPECT_TRUE(probe.GetDataBool("b"));
    EXPECT_DOUBLE_EQ(probe.GetDataFloat("f"), 2.5);
    // The port holds 2.5 as a double. Reading it as an integer does not convert it to 2 but gives
    // the default, as does a port with no link or no such name.
    EXPECT_EQ(probe.GetDataInt("f"), 0) << "a port of another type";
    EXPECT_EQ(probe.GetDataString("s"), "") << "an unlinked port";
    EXPECT_EQ(probe.GetDataBool("missing"), false);
}

TEST_F(FlowTest, TheLogicDataNodesCombineBothOfTheirInputs)
{
    struct Case {
        std::string_view kind;
        bool first, second, result;
    };
    for (const Case& c : {Case{"CheckAndNode", true, true, true}, Case{"CheckAndNode", true, false, false},
                          Case{"CheckAndNode", false, true, false}, Case{"CheckOrNode", false, false, false},
                          Case{"CheckOrNode", false, true, true}, Case{"CheckOrNode", true, false, true}}) {
        SCOPED_TRACE(fmt::format("{} {} {}", c.kind, c.first, c.second));
        // A bool is formatted as true or false, which is a valid JSON value as it stands.
        const NodeList nodes = Graph(fmt::format(R"([
            {{"kind": "OutputBoolNode", "id": 1, "m_result": {}, "outputs": [{{"name": "r", "type": "bool", "to": [3, "c_1"]}}]}},
            {{"kind": "OutputBoolNode", "id": 2, "m_result": {}, "outputs": [{{"name": "r", "type": "bool", "to": [3, "c_2"]}}]}},
            {{"kind": "{}", "id": 3,
                "inputs": [{{"name": "c_1", "type": "bool"}}, {{"name": "c_2", "type": "bool"}}],
                "outputs": [{{"name": "r", "type": "bool", "to": [4, "b"]}}]}},
            {{"kind": "ProbeNode", "id": 4, "inputs": [{{"name": "b", "type": "bool"}}]}}
        ])",
                                                 c.first, c.second, c.kind));
        EXPECT_EQ(nodes[3]->GetDataBool("b"), c.result);
        // "c_1" is one of node 3's inputs; its only output is "r". Asking for the wrong name gives
        // false, even in the cases where the result is true.
        EXPECT_FALSE(nodes[2]->OnGetOutputDataBool("c_1")) << "an output it does not have";
    }
}

TEST_F(FlowTest, AnOutputNodesHashHoldsItsValue)
{
    // Node 3 of version 0 with one output: (0 | 3 | 2) << 2 = 12, then (12 | value) << 2 in 64 bits. A boolean counts
    // 1 when true and 2 when false; a number its floor, held to 32 bits, and the lowest of them for positive infinity.
    struct Case {
        std::string_view node;
        int64_t hash;
    };
    // The finite 3e9 is held to the largest 32-bit integer, while 1e300 ends at the smallest. For
    // -0.5 the floor is -1, whose bits are all set, so 12 | -1 is still -1 and the shift gives -4.
    // The last two multiply by 4 in place of the shift by 2 and need 64 bits: the first of them is
    // 2147483647 * 4 = 8589934588.
    const Case cases[] = {
        {R"("kind": "OutputBoolNode", "m_result": true, "outputs": [{"name": "r", "type": "bool"}])", (12 | 1) << 2},
        {R"("kind": "OutputBoolNode", "m_result": false, "outputs": [{"name": "r", "type": "bool"}])", (12 | 2) << 2},
        {R"("kind": "OutputFloatNode", "m_number": 2.5, "outputs": [{"name": "r", "type": "double"}])", (12 | 2) << 2},
        {R"("kind": "OutputFloatNode", "m_number": -0.5, "outputs": [{"name": "r", "type": "double"}])", -4},
        {R"("kind": "OutputFloatNode", "m_number": 3e9, "outputs": [{"name": "r", "type": "double"}])",
         (12 | int64_t{std::numeric_limits<int32_t>::max()}) * 4},
        {R"("kind": "OutputFloatNode", "m_number": 1e300, "outputs": [{"name": "r", "type": "double"}])",
         (12 | int64_t{std::numeric_limits<int32_t>::min()}) * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        const NodeList nodes = Graph(fmt::format(R"([{{"id": 3, {}}}])", c.node));
        EXPECT_EQ(nodes.at(0)->GetNodeHashCode(), c.hash);
    }
}

TEST_F(FlowTest, HashesAndPrintsTheGraph)
{
    // Probe 5 of version 1 with one input and one output: (1 | 6 | 2) << 2 = 28. The int node 3 with one output:
    // (0 | 3 | 2) << 2 = 12, then (12 | 9) << 2 = 52.
    const auto asset = Engine::Create<BattleFlowScriptable>();
    // An asset without a description has no nodes, and its hash is 0.
    EXPECT_EQ(asset->GetFlowHashCode(), 0);
    asset->SetDescription(Engine::Json::Parse(R"([
        {"kind": "ProbeNode", "id": 5, "version": 1, "inputs": ["In"], "outputs": ["Out"]},
        {"kind": "OutputIntNode", "id": 3, "m_number": 9, "outputs": [{"name": "r", "type": "long"}]}
    ])"));
    EXPECT_EQ(asset->nodes()[0]->GetNodeHashCode(), 28);
    EXPECT_EQ(asset->nodes()[1]->GetNodeHashCode(), 52);
    // The nodes' hashes are joined bit by bit: 28 | 52 = 60.
    EXPECT_EQ(asset->GetFlowHashCode(), 60);
    // An unlinked port is printed as 0, which no node can have as its id because ids start at 1.
    // The int node's output carries data, so it is listed under "dataOutputs" and "outputs" stays
    // empty.
    EXPECT_EQ(asset->Print(), R"({"nodes":[{"version":1,"id":5,"nodeType":"ProbeNode","inputs":[0],"outputs":[0]},)"
                              R"({"version":0,"id":3,"nodeType":"OutputIntNode","inputs":[],"outputs":[],)"
                              R"("dataOutputs":[0],"data":9}],"hashCode":60})");
}

TEST_F(FlowTest, AnInputThatTwoOutputsReachIsPrintedAsLinkedToTheFirst)
{
    // Both impulses reach node 3, by the entry's output and then by node 2's.
    const auto asset = Engine::Create<BattleFlowScriptable>();
    asset->SetDescription(Engine::Json::Parse(R"([
        {"kind": "EnterNode", "id": 1, "outputs": [{"name": "Out", "to": [3, "In"]}]},
        {"kind": "ProbeNode", "id": 2, "inputs": ["In"], "outputs": [{"name": "Out", "to": [3, "In"]}]},
        {"kind": "ProbeNode", "id": 3, "inputs": ["In"]}
    ])"));
    // The 1 is the id of the entry, whose link is read first. The port has one entry in the list
    // however many outputs reach it.
    EXPECT_EQ(Engine::Json::Write(asset->nodes().at(2)->ToJson()),
              R"({"version":0,"id":3,"nodeType":"ProbeNode","inputs":[1],"outputs":[]})");
}

TEST_F(FlowTest, ASecondNodeKindOfOneNameIsRefusedAndTheFirstKept)
{
    const NodeKinds::Kind* first = NodeKinds::Find("ProbeNode");
    ASSERT_NE(first, nullptr);
    // The refused kind has the same name but no maker, so had it replaced the first, the check of
    // make below would find null.
    EXPECT_THROW(NodeKinds::Add({"ProbeNode", nullptr}), std::logic_error);
    EXPECT_EQ(NodeKinds::Find("ProbeNode"), first);
    EXPECT_NE(first->make, nullptr);
}

TEST_F(FlowTest, RefusesAGraphItCannotRead)
{
    struct Case {
        std::string_view graph, reason;
    };
    // Each reason is a part of the error's message and not the whole of it. The last case concerns
    // data inputs alone: an impulse input may be reached by several outputs, as the test of the
    // printed links shows.
    const Case cases[] = {
        {R"([{"kind": "LaunchMissilesNode", "id": 1}])", "there is no node kind \"LaunchMissilesNode\""},
        {R"([{"kind": "ProbeNode", "id": 0}])", "an id of 1 or more, not 0"},
        {R"([{"kind": "ProbeNode", "id": 1, "speed": 3}])", "speed"},
        {R"([{"kind": "ProbeNode", "id": 1}, {"kind": "ProbeNode", "id": 1}])", "two nodes have the id 1"},
        {R"([{"kind": "ProbeNode", "id": 1, "outputs": [{"name": "Out", "to": [2, "In"]}]}])", "does not exist"},
        {R"([{"kind": "ProbeNode", "id": 1, "outputs": [{"name": "Out", "to": [1, "Go"]}]}])", "no such input"},
        {R"([{"kind": "OutputIntNode", "id": 1, "outputs": [{"name": "r", "type": "long", "to": [2, "b"]}]},
             {"kind": "ProbeNode", "id": 2, "inputs": [{"name": "b", "type": "bool"}]}])",
         "different types"},
        {R"([{"kind": "OutputIntNode", "id": 1, "outputs": [{"name": "r", "type": "long", "to": [3, "n"]}]},
             {"kind": "OutputIntNode", "id": 2, "outputs": [{"name": "r", "type": "long", "to": [3, "n"]}]},
             {"kind": "ProbeNode", "id": 3, "inputs": [{"name": "n", "type": "long"}]}])",
         "the data input \"n\" takes one link only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graph);
        // A new asset for each case, so the empty node list at the end speaks for this graph only.
        const auto asset = Engine::Create<BattleFlowScriptable>();
        try {
            asset->SetDescription(Engine::Json::Parse(c.graph));
            // Reached only if the graph was accepted. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "read";
        } catch (const FlowGraphError& error) {
            EXPECT_NE(std::string_view(error.what()).find(c.reason), std::string_view::npos) << error.what();
        }
        // A refused graph leaves nothing behind, not even the nodes that were read before the
        // fault was found, such as the first of the two with id 1.
        EXPECT_TRUE(asset->nodes().empty());
    }
}

} // namespace
} // namespace TansyGame::Flow
