#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "game/core/CarType.h"
#include "game/core/CoroutineSystem.h"
#include "game/core/SceneSystem.h"
#include "game/data/DataTypes.h"
#include "game/data/settings/CarSetting.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/EntityGroupName.h"
#include "game/entity/EntitySystem.h"
#include "game/level/LevelTypes.h"
#include "game/level/RoadEntity.h"
#include "support/GameFixture.h"

namespace game::testing {

// What the journaling road elements saw, in order: "<tag>.<hook>".
inline std::vector<std::string>& RoadJournal() {
    static std::vector<std::string> journal;
    return journal;
}

// A road element that journals its hooks; it can fail its deployment.
class JournalRoadElement : public RoadElement {
public:
    std::string tag;
    bool throwOnDeploy = false;

    void OnRoadInit(RoadEntity* ownerRoad) override {
        RoadElement::OnRoadInit(ownerRoad);
        Write("init");
    }
    void OnRoadDeployed() override {
        Write("deployed");
        if (throwOnDeploy) {
            throw std::runtime_error(tag + " cannot deploy");
        }
    }
    void OnRoadShow() override { Write("show"); }
    void OnRoadHide() override { Write("hide"); }

    static void RegisterType() {
        engine::TypeRegistry::Register<JournalRoadElement>("JournalRoadElement")
            .Base<RoadElement>()
            .Field("tag", &JournalRoadElement::tag)
            .Field("throwOnDeploy", &JournalRoadElement::throwOnDeploy);
    }

private:
    void Write(const char* hook) { RoadJournal().push_back(tag + "." + hook); }
};

// A road segment template: a straight piece of `length` metres whose entrance and exit sit at the
// two ends (shifted sideways by `entranceX`), the exit turned by `exitYaw` degrees.
struct SegmentSpec {
    CarType bestCarType = CarType::SportsCar;
    float length = 100.0f;
    bool start = false;
    float exitYaw = 0.0f;
    float entranceX = 0.0f;
    bool throwOnDeploy = false;
};

inline std::string SegmentJson(const std::string& tag, const SegmentSpec& spec) {
    const std::string entity = spec.start ? "StartRoadEntity" : "RoadEntity";
    const std::string spawns =
        spec.start ? R"(, "playerInitTransform": {"path": "Player"}, "npcInitTransform": {"path": "Npc"})" : "";
    return fmt::format(R"({{
  "name": "{0}",
  "components": [{{"type": "{1}", "entrance": {{"path": "Entrance"}}, "exit": {{"path": "Exit"}},
                   "bestCarType": "{2}", "allRoadElements": [{{"path": "Element"}}]{3}}}],
  "children": [
    {{"name": "Entrance", "localPosition": [{4}, 0, {5}]}},
    {{"name": "Exit", "localPosition": [0, 0, {6}], "localRotation": [0, {7}, 0]}},
    {{"name": "Player", "localPosition": [-4, 1, -20]}},
    {{"name": "Npc", "localPosition": [4, 1, -20]}},
    {{"name": "Element", "components": [{{"type": "JournalRoadElement", "tag": "{0}", "throwOnDeploy": {8}}}]}}
  ]
}})",
                       tag, entity, CarTypeName(spec.bestCarType), spawns, spec.entranceX, -spec.length / 2,
                       spec.length / 2, spec.exitYaw, spec.throwOnDeploy ? "true" : "false");
}

// The game's entry objects with the level's types registered, the entity groups of a run and the
// systems the level code stands on (scenes, entities, routines).
class LevelFixture : public test::GameFixture {
protected:
    void SetUp() override {
        test::GameFixture::SetUp();
        RegisterDataTypes();
        CarSpeedProperty::RegisterType();
        CarSetting::RegisterType();
        RegisterLevelTypes();
        JournalRoadElement::RegisterType();
        RoadJournal().clear();
        entityManager->AddEntityGroup(EntityGroupName::Car, 10, 10, 60, 0);
        entityManager->AddEntityGroup(EntityGroupName::Road, 10, 30, 60, 0);
        entityManager->AddEntityGroup(EntityGroupName::CarIndicator, 10, 20, 60, 0);
        SystemBase::Create<SceneSystem>();
        SystemBase::Create<EntitySystem>();
        SystemBase::Create<CoroutineSystem>();
    }

    // Segment template for entity "Road/<id>".
    void WriteSegment(int id, const SegmentSpec& spec) const {
        WriteContent(fmt::format("Assets/Game/Entity/Road/{}.prefab", id), SegmentJson(std::to_string(id), spec));
    }
};

}  // namespace game::testing
