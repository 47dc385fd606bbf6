#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "game/entity/CustomEntityComponent.h"
#include "game/entity/EntityGroupName.h"
#include "game/level/RoadEntity.h"
#include "support/RaceWorld.h"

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

// The world of the level tests: the entity groups and systems of a run over the test's own
// content, and segments written as content files.
class LevelFixture : public test::RaceWorld {
protected:
    LevelFixture() : RaceWorld({.levelSystems = true}) {}

    void SetUp() override {
        RaceWorld::SetUp();
        JournalRoadElement::RegisterType();
        RoadJournal().clear();
    }

    // Segment template for entity "Road/<id>", with one journaling element tagged <id>. Nothing
    // drives on these segments: they have no ground and no speed settings.
    void WriteSegment(int id, test::SegmentSpec spec, bool throwOnDeploy = false) const {
        const std::string tag = std::to_string(id);
        spec.ground = false;
        spec.carSetting.clear();
        spec.elements =
            test::Json::array({{{"type", "JournalRoadElement"}, {"tag", tag}, {"throwOnDeploy", throwOnDeploy}}});
        WriteContent(fmt::format("Assets/Game/Entity/Road/{}.prefab", id), test::SegmentJson(tag, spec).dump());
    }
};

}  // namespace game::testing
