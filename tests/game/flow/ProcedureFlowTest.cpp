/*
 * Checks the game's flow of procedure nodes: the edge table, its metadata and the runner that
 * moves between nodes. The table maps a node's type and id to a function that builds the next node
 * for a given port, and the runner uses it when a node exits, swapping the running node and
 * calling exit and enter. The plain tests query the table directly, while the fixture tests step a
 * live runner, partly with a node that records its callbacks. One shared list of expected edges
 * feeds the table, metadata and missing-port tests, so an edge change must be made there too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

#include "engine/core/GlobalState.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/Exceptions.h"
#include "game/flow/GameProcedure.h"
#include "game/flow/LoadNodes.h"
#include "game/flow/ProcedureFlowMap.h"
#include "game/flow/ProcedureGraphMetadata.h"
#include "game/flow/RaceNodes.h"
#include "support/ExpectError.h"
#include "support/GameFixture.h"

namespace game {
namespace {

// The game's entry objects with empty content: the entrance's start-up then waits for a setting
// that never comes, and the other nodes find no level.
class ProcedureFlowTest : public test::GameFixture {
protected:
    // The runner is only created here, not started, so each test picks its first node with
    // StartProcedure or StartProcedureFrom. It belongs to its game object.
    void SetUp() override {
        GameFixture::SetUp();
        runner = engine::GameObject::Create("GameProcedure")->AddComponent<GameProcedure>();
    }

    // Leaves the running node through `port` and answers the node entered.
    static ProcedureNodeBase* Leave(int port) {
        // Needs a running node. The answer is a raw pointer, to be used only while that node is
        // kept alive by the runner or by a shared pointer.
        GameProcedure::RunningNode()->ExitProcedure(port);
        return GameProcedure::RunningNode();
    }

    GameProcedure* runner = nullptr;
};

// from and fromId together form the lookup key, and to and toId describe the node built for port.
// The racing node has two rows, port 0 to id 4 and port 1 to id 6, so the 11 rows cover 10 keys.
struct EdgeCase {
    std::type_index from;
    int fromId;
    int port;
    std::type_index to;
    int toId;
};

// The whole edge table, one row per edge.
const EdgeCase kEdges[] = {
    {typeid(GameStartUpInitNode), 0, 0, typeid(FirstLoadNode), 1},
    {typeid(FirstLoadNode), 1, 0, typeid(UpgradePropertiesNode), 8},
    {typeid(UpgradePropertiesNode), 8, 0, typeid(ChooseCarTypeNode), 9},
    {typeid(ChooseCarTypeNode), 9, 0, typeid(LevelWaitingStartNode), 2},
    {typeid(LevelWaitingStartNode), 2, 0, typeid(LevelRacingNode), 3},
    {typeid(LevelRacingNode), 3, 0, typeid(EvaluationSuccessNode), 4},
    {typeid(LevelRacingNode), 3, 1, typeid(EvaluationFailNode), 6},
    {typeid(EvaluationSuccessNode), 4, 0, typeid(UnloadLevelNode), 5},
    {typeid(EvaluationFailNode), 6, 0, typeid(UnloadLevelNode), 5},
    {typeid(UnloadLevelNode), 5, 0, typeid(LoadNextLevelNode), 7},
    {typeid(LoadNextLevelNode), 7, 0, typeid(UpgradePropertiesNode), 8},
};

TEST(ProcedureFlowMapTest, EveryEdgeBuildsANewNodeOfItsTargetAndOtherPortsGiveNull) {
    const auto& map = ProcedureFlowMap::FlowMap();
    EXPECT_EQ(map.size(), 10u) << "one entry per vertex";
    for (const EdgeCase& e : kEdges) {
        const auto it = map.find(FlowMapKey{e.from, e.fromId});
        ASSERT_NE(it, map.end()) << e.from.name();
        // Asking twice for the same port shows that the function builds a node per call rather
        // than handing out a stored one.
        const auto first = it->second(e.port);
        const auto second = it->second(e.port);
        ASSERT_TRUE(first);
        EXPECT_EQ(std::type_index(typeid(*first)), e.to);
        EXPECT_EQ(first->ID(), e.toId);
        EXPECT_NE(first, second) << "nodes are never reused";
        // No row uses a port above 1, so 2 lies just past the used range and -1 just below it.
        EXPECT_EQ(it->second(2), nullptr);
        EXPECT_EQ(it->second(-1), nullptr);
    }
}

// One comparer object serves as both equality (two keys) and hash (one key). Type and id must both
// match, and both enter the hash: the type's hash times 397, then XOR with the id, here 3.
TEST(ProcedureFlowMapTest, KeysCompareTypeAndIdAndHashAsSpecified) {
    const FlowMapKeyComparer comparer;
    const FlowMapKey a{typeid(LevelRacingNode), 3};
    EXPECT_TRUE(comparer(a, FlowMapKey{typeid(LevelRacingNode), 3}));
    EXPECT_FALSE(comparer(a, FlowMapKey{typeid(LevelRacingNode), 4}));
    EXPECT_FALSE(comparer(a, FlowMapKey{typeid(FirstLoadNode), 3}));
    EXPECT_EQ(comparer(a), (std::hash<std::type_index>{}(a.type) * 397u) ^ 3u);
}

TEST(ProcedureFlowMapTest, EntranceIsANewStartUpNodeWithIdZero) {
    const auto entrance = ProcedureFlowMap::GetEntranceNode();
    EXPECT_EQ(std::type_index(typeid(*entrance)), std::type_index(typeid(GameStartUpInitNode)));
    EXPECT_EQ(entrance->ID(), 0);
    EXPECT_NE(entrance, ProcedureFlowMap::GetEntranceNode());
}

TEST(ProcedureGraphMetadataTest, EveryNodeIsDescribedAndEveryEdgePortIsNamed) {
    EXPECT_EQ(ProcedureGraphMetadata().size(), 10u);
    for (const EdgeCase& e : kEdges) {
        const ProcedureNodeMetadata* meta = FindProcedureNodeMetadata(e.from);
        ASSERT_NE(meta, nullptr) << e.from.name();
        // The menu path has no folder part, so it equals the node's name.
        EXPECT_EQ(meta->node.nodeMenuPath, meta->node.nodeName);
        EXPECT_TRUE(meta->node.nodeDescription.empty());
        bool named = false;
        for (const auto& port : meta->flowOutPorts) named = named || port.portId == e.port;
        EXPECT_TRUE(named) << meta->node.nodeName << " port " << e.port;
    }
    // The port at index 1 is the one taken when the NPC wins; its name means "Npc reaches the
    // finish line". at() throws if the second port is missing.
    EXPECT_EQ(FindProcedureNodeMetadata(typeid(LevelRacingNode))->flowOutPorts.at(1).portName, "Npc抵达终点");
}

TEST_F(ProcedureFlowTest, RunnerIsCurrentFromCreationAndIdleUntilStarted) {
    EXPECT_EQ(GameProcedure::Current(), runner);
    EXPECT_EQ(GameProcedure::RunningNode(), nullptr);
    runner->StartProcedure();
    ProcedureNodeBase* node = GameProcedure::RunningNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->ID(), 0);
    // With empty content the entrance never finishes its start-up, so five frames must not move
    // the flow on.
    engine::MainLoop::Step(5);
    EXPECT_EQ(GameProcedure::RunningNode(), node) << "nodes wait until told to leave";
}

TEST_F(ProcedureFlowTest, RacingLeavesToSuccessOnPortZeroAndToFailureOnPortOne) {
    for (const auto& [port, expected, id] : {std::tuple{LevelRacingNode::FlowOutPort::PlayerReachFinishLine,
                                                        std::type_index(typeid(EvaluationSuccessNode)), 4},
                                             std::tuple{LevelRacingNode::FlowOutPort::NpcReachFinishLine,
                                                        std::type_index(typeid(EvaluationFailNode)), 6}}) {
        auto racing = std::make_shared<LevelRacingNode>();
        // Edges are found by type and id, so a racing node made by hand needs id 3 before it can
        // leave.
        racing->SetID(3);
        runner->StartProcedureFrom(racing);
        ProcedureNodeBase* next = Leave(port);
        EXPECT_EQ(std::type_index(typeid(*next)), expected);
        EXPECT_EQ(next->ID(), id);
    }
}

TEST_F(ProcedureFlowTest, UnconnectedPortRaisesWithTheFullTypeNameAndKeepsTheNode) {
    // One node of every vertex: the entrance and every edge's target.
    std::vector<std::shared_ptr<ProcedureNodeBase>> nodes{ProcedureFlowMap::GetEntranceNode()};
    // The entrance has no incoming edge and is added by hand; the 11 edge targets follow in table
    // order, making 12 nodes.
    for (const EdgeCase& e : kEdges) {
        nodes.push_back(ProcedureFlowMap::FlowMap().at(FlowMapKey{e.from, e.fromId})(e.port));
    }
    // Runs parallel to nodes. UnloadLevelNode and UpgradePropertiesNode appear twice because two
    // edges lead to each of them.
    const std::vector<std::string> names{"GameStartUpInitNode",   "FirstLoadNode",         "UpgradePropertiesNode",
                                         "ChooseCarTypeNode",     "LevelWaitingStartNode", "LevelRacingNode",
                                         "EvaluationSuccessNode", "EvaluationFailNode",    "UnloadLevelNode",
                                         "UnloadLevelNode",       "LoadNextLevelNode",     "UpgradePropertiesNode"};
    ASSERT_EQ(nodes.size(), names.size());
    // A plain base node runs throughout, and ChangeProcedure takes the edges of the node passed
    // in, so one runner can try every vertex.
    runner->StartProcedureFrom(std::make_shared<ProcedureNodeBase>());
    ProcedureNodeBase* running = GameProcedure::RunningNode();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The message says that switch port 2 of the named procedure is not connected to any
        // procedure. It must carry the namespace, and the failed change must leave the running
        // node in place.
        test::ExpectThrowWithMessage<GameLogicException>([&] { runner->ChangeProcedure(*nodes[i], 2); },
                                                         "流程game::" + names[i] + "的2号流程切换口,没有连接任何流程");
        EXPECT_EQ(GameProcedure::RunningNode(), running);
    }
}

// Two cases differ here: a known key with an unconnected port raises, as tested above, while an
// unknown key is ignored. No row has id 42, so ports 0 and 2 both do nothing.
TEST_F(ProcedureFlowTest, ANodeWhoseIdLeftTheTableCannotLeave) {
    runner->StartProcedureFrom(std::make_shared<LevelRacingNode>());
    ProcedureNodeBase* node = GameProcedure::RunningNode();
    node->SetID(42);
    node->ExitProcedure(0);
    node->ExitProcedure(2);  // not even the missing-connection error
    EXPECT_EQ(GameProcedure::RunningNode(), node);
}

// Vertex 8 is entered after the first load and again after each next-level load, which closes the
// loop of levels. Both edges must agree on type and id yet build separate objects.
TEST(ProcedureFlowMapTest, VertexEightFromOneAndFromSevenAreTwoFreshObjects) {
    const auto& map = ProcedureFlowMap::FlowMap();
    const std::shared_ptr<ProcedureNodeBase> fromFirstLoad = map.at(FlowMapKey{typeid(FirstLoadNode), 1})(0);
    const std::shared_ptr<ProcedureNodeBase> fromNextLoad = map.at(FlowMapKey{typeid(LoadNextLevelNode), 7})(0);
    EXPECT_NE(fromFirstLoad, fromNextLoad);
    for (const auto& node : {fromFirstLoad, fromNextLoad}) {
        EXPECT_EQ(std::type_index(typeid(*node)), std::type_index(typeid(UpgradePropertiesNode)));
        EXPECT_EQ(node->ID(), 8);
    }
}

// Records its callbacks. It is not in the edge table, so it leaves through the edges of `leaveAs`
// (a table node), which the runner looks up while this node is the one running.
std::vector<std::string> trace;

class Recording : public ProcedureNodeBase {
public:
    // Must be set before the node leaves, since Leave dereferences it. It only lends its type and
    // id for the lookup and never runs itself.
    std::shared_ptr<ProcedureNodeBase> leaveAs;
    // Ports start at 0, so -1 means that the node stays.
    int leaveOnEnter = -1;
    int leaveOnUpdate = -1;

    void OnEnter() override {
        trace.push_back("enter " + std::to_string(ID()));
        if (leaveOnEnter >= 0) Leave(leaveOnEnter);
    }
    void OnExit() override { trace.push_back("exit " + std::to_string(ID())); }
    void OnUpdate(float elapse, float realElapse) override {
        trace.push_back("update " + std::to_string(elapse) + " " + std::to_string(realElapse));
        if (leaveOnUpdate >= 0) Leave(leaveOnUpdate);
    }

private:
    // ChangeProcedure calls OnExit before it returns, so a trace reads "exit" and then "left".
    void Leave(int port) {
        GameProcedure::Current()->ChangeProcedure(*leaveAs, port);
        // Still alive after leaving: the runner frees exited nodes at its next tick.
        trace.push_back("left " + std::to_string(ID()));
    }
};

// Clears the shared trace, so call it once per test, before the node starts; a second call would
// drop what the first node recorded.
std::shared_ptr<Recording> MakeRecording(int id) {
    trace.clear();
    auto node = std::make_shared<Recording>();
    node->SetID(id);
    node->leaveAs = std::make_shared<LevelRacingNode>();
    // Id 3 gives access to the racing node's edges: port 0 leads to id 4, port 1 to id 6.
    node->leaveAs->SetID(3);
    return node;
}

TEST_F(ProcedureFlowTest, RunningNodeTicksWithScaledAndUnscaledDeltaAndTheNextNodeWaitsAFrame) {
    auto node = MakeRecording(99);
    node->leaveOnUpdate = LevelRacingNode::FlowOutPort::NpcReachFinishLine;
    runner->StartProcedureFrom(node);
    engine::Time::SetTimeScale(0.5f);
    // A frame of 0.25 s at time scale 0.5 gives a scaled delta of 0.125 and an unscaled one of
    // 0.25. Both are exact in binary, so the six decimals of std::to_string match.
    engine::MainLoop::Step(1, 0.25);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter 99", "update 0.125000 0.250000", "exit 99", "left 99"}));
    EXPECT_EQ(std::type_index(typeid(*GameProcedure::RunningNode())), std::type_index(typeid(EvaluationFailNode)));
    EXPECT_EQ(GameProcedure::RunningNode()->ID(), 6);
    engine::MainLoop::Step(1, 0.25);
    EXPECT_EQ(trace.size(), 4u) << "the exited node gets no more ticks";
}

// The change happens inside StartProcedureFrom, while OnEnter is still on the stack. The runner
// must not put the first node back once OnEnter returns, so id 4 has to be the one left running.
TEST_F(ProcedureFlowTest, ANodeMayLeaveFromItsOwnEnter) {
    auto node = MakeRecording(99);
    node->leaveOnEnter = LevelRacingNode::FlowOutPort::PlayerReachFinishLine;
    runner->StartProcedureFrom(node);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter 99", "exit 99", "left 99"}));
    EXPECT_EQ(GameProcedure::RunningNode()->ID(), 4);
}

TEST_F(ProcedureFlowTest, StartingAgainLeavesTheRunningNodeAndReturnsToTheEntrance) {
    runner->StartProcedureFrom(MakeRecording(99));
    runner->StartProcedure();
    // There is no "left" entry because the runner itself ended the node, not the node's own Leave.
    EXPECT_EQ(trace, (std::vector<std::string>{"enter 99", "exit 99"}));
    EXPECT_EQ(std::type_index(typeid(*GameProcedure::RunningNode())), std::type_index(typeid(GameStartUpInitNode)));
}

TEST_F(ProcedureFlowTest, DestroyingTheRunnerClearsCurrentAndLaterExitsAreIgnored) {
    runner->StartProcedure();
    // Shared ownership keeps the node alive past the runner, so the last call acts on a valid
    // object.
    const auto node = GameProcedure::RunningNode()->shared_from_this();
    engine::Destroy(runner->gameObject());
    // Destroy takes effect during a frame, so one has to pass before the checks.
    engine::MainLoop::Step(1);
    EXPECT_EQ(GameProcedure::Current(), nullptr);
    EXPECT_EQ(GameProcedure::RunningNode(), nullptr);
    // With no current runner this must return quietly; the test passes if nothing throws or
    // crashes.
    node->ExitProcedure(0);
}

}  // namespace
}  // namespace game
