/*
 * Drives JSON templates through the whole path from text to live objects. A test writes files into
 * the fixture's content, loads them through AssetDatabase, instantiates the result and inspects
 * the objects, their references and the order of their wake-up calls. TestProbe is the witness: it
 * appends to one static log that the tests share, so the log is emptied before each test and again
 * wherever only later calls matter. Failing input is held to a stricter rule, since a refused load
 * or copy must leave no objects behind.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "TestTypes.h"
#include "engine/assets/LayerNames.h"
#include "engine/assets/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRuntime.h"

namespace engine::testing {
namespace {

class PrefabTest : public ContentFixture {
protected:
    // The base fixture is set up first. The types must be registered before a load, because a
    // component is looked up by its type name, and layer 8 must be named before kCar can say
    // "layer": "Car". The call log is static and outlives a test, so it is emptied here.
    void SetUp() override {
        ContentFixture::SetUp();
        RegisterTestTypes();
        LayerNames::Set(8, "Car");
        TestProbe::Calls().clear();
    }

    // The result is dereferenced unchecked, so this is for templates expected to load; broken ones
    // go through AssetDatabase::Load directly. The reference is to the database's own asset and
    // must not be used after that asset is released.
    const Prefab& LoadPrefab(const std::string& path, const std::string& json) {
        Write(path, json);
        return *AssetDatabase::Load<Prefab>(path);
    }

    // An empty path means the root itself, as {"path": ""} does in the templates. Returns null
    // both when the path finds no object and when the object has no probe. The root itself must
    // not be null.
    static TestProbe* ProbeOn(GameObject* root, std::string_view path) {
        Transform* found = path.empty() ? root->transform() : root->transform()->Find(path);
        return found ? found->gameObject()->GetComponent<TestProbe>() : nullptr;
    }
};

// The two probes name each other, so whichever is built first refers to one that does not exist
// yet. References come in three forms here: the id of a component ("wheelProbe"), the id of an
// object ("shell") and a path from the root, where "" is the root. Layers are given both by name
// and by number.
constexpr const char* kCar = R"({
  "name": "Car", "layer": "Car",
  "components": [
    {"type": "Rigidbody", "mass": 1200, "constraints": "FreezeRotationY"},
    {"type": "TestProbe", "id": "rootProbe", "tag": "root", "peer": "wheelProbe",
     "target": {"path": "Body/Shell"}, "targetTransform": "shell", "peers": ["wheelProbe", {"path": ""}]}
  ],
  "children": [
    {"name": "Body", "localPosition": [0, 1, 0], "localRotation": [0, 90, 0], "localScale": [2, 2, 2],
     "components": [{"type": "BoxCollider", "size": [1, 0.5, 3], "isTrigger": true}],
     "children": [
       {"name": "Shell", "id": "shell", "layer": 3},
       {"name": "Wheel", "components": [{"type": "TestProbe", "id": "wheelProbe", "tag": "wheel", "peer": "rootProbe"}]}
     ]}
  ]
})";

TEST_F(PrefabTest, NestedChildrenKeepTheirPropertiesAndComponents) {
    const Prefab& prefab = LoadPrefab("Assets/Game/Car/Car.prefab", kCar);
    EXPECT_EQ(SceneRuntime::liveObjectCount(), 0);  // the load's check left nothing behind
    GameObject* car = Instantiate(prefab);

    EXPECT_EQ(car->name(), "Car(Clone)");
    // The name "Car" was turned into the number that SetUp gave it.
    EXPECT_EQ(car->layer(), 8);
    EXPECT_TRUE(car->activeInHierarchy());
    auto* body = car->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass(), 1200.0f);
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotationY);

    Transform* bodyObject = car->transform()->Find("Body");
    ASSERT_NE(bodyObject, nullptr);
    EXPECT_EQ(bodyObject->localPosition(), Vector3(0, 1, 0));
    // The template gives Euler degrees and the angle is read back from a rotation, so rounding has
    // to be allowed for.
    EXPECT_NEAR(bodyObject->localEulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(bodyObject->localScale(), Vector3(2, 2, 2));
    auto* box = bodyObject->gameObject()->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size(), Vector3(1, 0.5f, 3));
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(car->transform()->Find("Body/Shell")->gameObject()->layer(), 3);
    EXPECT_EQ(car->transform()->Find("Body/Wheel")->parent(), bodyObject);
}

TEST_F(PrefabTest, ReferencesInsideTheTemplateAreSetBeforeAnyAwake) {
    GameObject* car = Instantiate(LoadPrefab("Assets/Car.prefab", kCar));
    TestProbe* root = ProbeOn(car, "");
    TestProbe* wheel = ProbeOn(car, "Body/Wheel");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(wheel, nullptr);
    // Both directions are checked: one of the two links points forward in the file and can only be
    // filled in once all components exist.
    EXPECT_EQ(root->peer, wheel);
    EXPECT_EQ(wheel->peer, root);
    EXPECT_EQ(root->target, car->transform()->Find("Body/Shell")->gameObject());
    EXPECT_EQ(root->targetTransform, car->transform()->Find("Body/Shell"));
    // The list keeps the order of the JSON: first the id "wheelProbe", then the empty path, which
    // leads back to the root's own probe.
    EXPECT_EQ(root->peers, (std::vector<TestProbe*>{wheel, root}));
    // Each Awake saw its peer already filled in, although the peer was built later.
    EXPECT_EQ(root->peerTagAtAwake, "wheel");
    EXPECT_EQ(wheel->peerTagAtAwake, "root");
    // Parents wake before children, and each component gets its OnEnable directly after its Awake,
    // not in a second pass over the tree.
    EXPECT_EQ(TestProbe::Calls(),
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "wheel.Awake", "wheel.OnEnable"}));

    // A second instance points at its own objects.
    GameObject* other = Instantiate(*AssetAs<Prefab>(AssetDatabase::FindLoaded("Assets/Car.prefab")));
    EXPECT_EQ(ProbeOn(other, "")->peer, ProbeOn(other, "Body/Wheel"));
}

TEST_F(PrefabTest, InactiveObjectsStayInactiveAndAsleepUntilActivated) {
    // Two kinds of "off" side by side: a disabled component on an active object, and an enabled
    // component on an inactive child.
    const Prefab& prefab = LoadPrefab("Assets/Lamp.prefab", R"({
      "name": "Lamp",
      "components": [{"type": "TestProbe", "tag": "lamp"}, {"type": "TestProbe", "tag": "off", "enabled": false}],
      "children": [{"name": "Bulb", "active": false, "components": [{"type": "TestProbe", "tag": "bulb"}]}]
    })");
    GameObject* lamp = Instantiate(prefab);
    // Find also reaches inactive children; otherwise this chain would dereference null.
    GameObject* bulb = lamp->transform()->Find("Bulb")->gameObject();
    EXPECT_FALSE(bulb->activeSelf());
    EXPECT_FALSE(bulb->GetComponent<TestProbe>()->isAwake());
    // A disabled component wakes with its object but is not enabled.
    EXPECT_EQ(TestProbe::Calls(), (std::vector<std::string>{"lamp.Awake", "lamp.OnEnable", "off.Awake"}));

    TestProbe::Calls().clear();
    // The first activation wakes the probe within the call itself; no frame has to be stepped.
    bulb->SetActive(true);
    EXPECT_EQ(TestProbe::Calls(), (std::vector<std::string>{"bulb.Awake", "bulb.OnEnable"}));
}

TEST_F(PrefabTest, InactiveRootWakesNothing) {
    // The child has no "active" key and so is active in itself. It must stay asleep all the same,
    // because its parent is inactive.
    const Prefab& prefab = LoadPrefab("Assets/Off.prefab", R"({"name": "Off", "active": false,
        "components": [{"type": "TestProbe", "tag": "off"}],
        "children": [{"components": [{"type": "TestProbe", "tag": "child"}]}]})");
    GameObject* off = Instantiate(prefab);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(TestProbe::Calls().empty());
    // Activating the root wakes the child too, parent first, though the child's own flag was not
    // touched.
    off->SetActive(true);
    EXPECT_EQ(TestProbe::Calls(),
              (std::vector<std::string>{"off.Awake", "off.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(PrefabTest, TemplateMistakesFailTheLoadWithoutSideEffects) {
    // One mistake per row, with a part of the message it must produce. Two rows look alike but
    // differ: "nobody" matches no id at all, while "a" is the id of a real object that carries no
    // TestProbe.
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"components": [{"type": "Wheel"}]})", "unknown component type \"Wheel\""},
        {R"({"components": [{"type": "TestProbe", "tagg": "x"}]})", "unknown field \"tagg\" in type TestProbe"},
        {R"({"components": [{"type": "TestInner"}]})", "is a settings struct, not a component"},
        {R"({"components": [{"type": "TestProbe", "peer": "nobody"}]})", "names no object of the template"},
        {R"({"children": [{"id": "a"}], "components": [{"type": "TestProbe", "peer": "a"}]})", "has no "},
        {R"({"id": "a", "children": [{"id": "a"}]})", "id \"a\" is used twice"},
        {R"({"position": [0, 0, 0]})", "unknown object property \"position\""},
        {R"({"layer": "Nowhere"})", "no layer is named \"Nowhere\""},
        {R"({"layer": 40})", "outside 0..31"},
        {R"({"components": [{"type": "BoxCollider", "size": [1, 2]}]})", "expected 3 numbers"},
        {R"({"components": [{"type": "TestProbe", "number": "three"}]})", "expected an integer"},
        {R"({"components": [{"type": "TestProbe", "setting": "Assets/None.asset"}]})", "Assets/None.asset"},
        {R"({"prefab": "Assets/None.prefab"})", "Assets/None.prefab"},
        {R"([1, 2])", "an object is a JSON object"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Each row gets its own path, Assets/Bad0.prefab, Assets/Bad1.prefab and so on, so that no
        // row can be answered by what an earlier one left in the database.
        const std::string path = "Assets/Bad" + std::to_string(index++) + ".prefab";
        Write(path, c.json);
        try {
            AssetDatabase::Load(path);
            ADD_FAILURE() << "loaded";
        } catch (const AssetLoadError& e) {
            // The error carries the path of the template being loaded, even when the missing file
            // is another one. For the rows that refer to Assets/None.asset or Assets/None.prefab,
            // that other path appears in the message instead.
            EXPECT_EQ(e.path(), path);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // Checked after each row, so a leak is reported under the template that caused it.
        EXPECT_EQ(SceneRuntime::liveObjectCount(), 0);
        EXPECT_TRUE(TestProbe::Calls().empty());
    }
    // A failed load leaves no entry behind, neither for the template nor for anything it referred
    // to.
    EXPECT_EQ(AssetDatabase::loadedCount(), 0);
}

TEST_F(PrefabTest, AReferenceToAComponentNamedByIdMustBeOfTheFieldsType) {
    // Here the id belongs to a component, not to an object, so there is no object to search for a
    // fitting one: a BoxCollider cannot fill a TestProbe field, and the load fails.
    Write("Assets/Wrong.prefab", R"({"components": [{"type": "BoxCollider", "id": "box"},
        {"type": "TestProbe", "peer": "box"}]})");
    EXPECT_THROW(AssetDatabase::Load("Assets/Wrong.prefab"), AssetLoadError);
}

TEST_F(PrefabTest, SettingsReferencedByATemplateLiveWithIt) {
    Write("Assets/Setting/Tune.asset", R"({"type": "TestInner", "n": 9})");
    // Only the template is loaded by hand; the setting comes in through the path in its field.
    const Prefab& prefab = LoadPrefab(
        "Assets/Tuned.prefab", R"({"components": [{"type": "TestProbe", "setting": "Assets/Setting/Tune.asset"}]})");
    GameObject* tuned = Instantiate(prefab);
    const TestInner* setting = tuned->GetComponent<TestProbe>()->setting;
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->n, 9);
    // The same address, so the instance shares the loaded setting and does not get a copy of its
    // own.
    EXPECT_EQ(setting, AssetAs<TestInner>(AssetDatabase::FindLoaded("Assets/Setting/Tune.asset")));

    // Releasing the template alone brings the count to zero, so the setting went with it. The
    // instance's pointer to it must not be read after this.
    AssetDatabase::Release(AssetDatabase::FindLoaded("Assets/Tuned.prefab"));
    EXPECT_EQ(AssetDatabase::loadedCount(), 0);
}

TEST_F(PrefabTest, NestedTemplatesKeepTheirReferencesAndTakeOverrides) {
    // This file is only written here. Loading the car below pulls it in, once for Front and once
    // for Rear.
    Write("Assets/Wheel.prefab", R"({"name": "Wheel", "components": [{"type": "TestProbe", "id": "p", "tag": "wheel",
        "target": {"path": "Hub"}}], "children": [{"name": "Hub"}]})");
    // Keys beside "prefab" override the nested root, so both wheels come from one file but differ
    // in name, position and activity. The car's paths use the overriding names and may reach into
    // a nested template, as "Rear/Hub" does.
    const Prefab& car = LoadPrefab("Assets/TwoWheels.prefab", R"({"name": "Car",
        "components": [{"type": "TestProbe", "tag": "car", "peers": [{"path": "Front"}, {"path": "Rear"}],
                        "target": {"path": "Rear/Hub"}}],
        "children": [
          {"prefab": "Assets/Wheel.prefab", "name": "Front", "localPosition": [0, 0, 1]},
          {"prefab": "Assets/Wheel.prefab", "name": "Rear", "localPosition": [0, 0, -1], "active": false}
        ]})");
    GameObject* instance = Instantiate(car);
    Transform* front = instance->transform()->Find("Front");
    Transform* rear = instance->transform()->Find("Rear");
    ASSERT_NE(front, nullptr);
    ASSERT_NE(rear, nullptr);
    EXPECT_EQ(front->localPosition(), Vector3(0, 0, 1));
    EXPECT_FALSE(rear->gameObject()->activeSelf());
    // The wheel's own path "Hub" is taken from the wheel's root, not from the car's, so each wheel
    // finds its own hub.
    EXPECT_EQ(ProbeOn(front->gameObject(), "")->target, front->Find("Hub")->gameObject());
    EXPECT_EQ(ProbeOn(rear->gameObject(), "")->target, rear->Find("Hub")->gameObject());
    TestProbe* carProbe = ProbeOn(instance, "");
    EXPECT_EQ(carProbe->peers,
              (std::vector<TestProbe*>{ProbeOn(front->gameObject(), ""), ProbeOn(rear->gameObject(), "")}));
    EXPECT_EQ(carProbe->target, rear->Find("Hub")->gameObject());
    // The inactive rear wheel did not wake.
    EXPECT_EQ(TestProbe::Calls(),
              (std::vector<std::string>{"car.Awake", "car.OnEnable", "wheel.Awake", "wheel.OnEnable"}));
}

TEST_F(PrefabTest, SceneRootsGoToANewSceneAndMayReferToEachOther) {
    // A scene has a list of roots instead of a single one, so a path starts with the name of a
    // root: "Road/Exit" is the child Exit of the root Road.
    Write("Assets/Scene/Level.scene", R"({"objects": [
        {"name": "Road", "children": [{"name": "Exit"}]},
        {"name": "Logic", "components": [{"type": "TestProbe", "tag": "logic", "target": {"path": "Road/Exit"}}]}
      ]})");
    auto* asset = AssetDatabase::Load<SceneAsset>("Assets/Scene/Level.scene");
    // The name is the file name without its folder and extension.
    EXPECT_EQ(asset->name(), "Level");
    Scene* scene = InstantiateScene(*asset);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "Level");
    EXPECT_EQ(scene->path(), "Assets/Scene/Level.scene");
    // An ASSERT, because the lines below index the roots. Their order is that of the file: Road is
    // 0, Logic is 1.
    ASSERT_EQ(scene->rootCount(), 2);
    GameObject* logic = scene->GetRootGameObjects()[1];
    EXPECT_EQ(logic->name(), "Logic");
    EXPECT_EQ(logic->GetComponent<TestProbe>()->target,
              scene->GetRootGameObjects()[0]->transform()->Find("Exit")->gameObject());
    EXPECT_EQ(TestProbe::Calls(), (std::vector<std::string>{"logic.Awake", "logic.OnEnable"}));
}

TEST_F(PrefabTest, ACopyRemapsReferencesInsideAndKeepsThoseOutside) {
    // Stands outside the copied tree, so a reference to it has nothing to be remapped to.
    GameObject* outside = GameObject::Create("Outside");
    Write("Assets/Setting/Tune.asset", R"({"type": "TestInner", "n": 3})");
    const TestInner* tune = AssetDatabase::Load<TestInner>("Assets/Setting/Tune.asset");

    GameObject* original = GameObject::Create("Fx");
    original->transform()->SetPosition({1, 2, 3});
    GameObject* child = GameObject::Create("Spark");
    child->transform()->SetParent(original->transform(), false);
    child->SetActive(false);
    auto* particles = child->AddComponent<ParticleSystem>();
    particles->main().duration = 2.5f;
    auto* childProbe = child->AddComponent<TestProbe>();
    childProbe->tag = "spark";
    auto* probe = original->AddComponent<TestProbe>();
    probe->tag = "fx";
    // Two of these references lead into the tree (peer, targetTransform) and must move to the
    // copy's child. The other two (target, setting) lead out of it and must stay as they are.
    probe->peer = childProbe;
    probe->target = outside;
    probe->targetTransform = child->transform();
    probe->setting = tune;
    // Drops whatever building the original logged, so that the final check sees the copy's calls
    // only.
    TestProbe::Calls().clear();

    GameObject* copy = Instantiate(*original);
    EXPECT_EQ(copy->name(), "Fx(Clone)");
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 3));
    auto* copyProbe = copy->GetComponent<TestProbe>();
    GameObject* copyChild = copy->transform()->Find("Spark")->gameObject();
    EXPECT_NE(copyChild, child);
    EXPECT_FALSE(copyChild->activeSelf());
    EXPECT_EQ(copyProbe->tag, "fx");
    EXPECT_EQ(copyProbe->peer, copyChild->GetComponent<TestProbe>());
    EXPECT_EQ(copyProbe->targetTransform, copyChild->transform());
    EXPECT_EQ(copyProbe->target, outside);
    EXPECT_EQ(copyProbe->setting, tune);
    EXPECT_EQ(copyChild->GetComponent<ParticleSystem>()->main().duration, 2.5f);
    // The tag is already "fx" when Awake logs it, so fields are copied before the copy wakes. The
    // child's probe is silent because its inactive state was copied as well.
    EXPECT_EQ(TestProbe::Calls(), (std::vector<std::string>{"fx.Awake", "fx.OnEnable"}));
}

// Deliberately has no registry entry, so a copy has no list of fields to go by.
class Unregistered : public Behaviour {};

TEST_F(PrefabTest, ACopyOfAnUnregisteredComponentFailsCleanly) {
    GameObject* original = GameObject::Create("Thing");
    original->AddComponent<Unregistered>();
    // Counted with the original in place, so an equal count afterwards means that no half-built
    // copy remains.
    const int before = SceneRuntime::liveObjectCount();
    EXPECT_THROW(Instantiate(*original), SerializationError);
    EXPECT_EQ(SceneRuntime::liveObjectCount(), before);
}

}  // namespace
}  // namespace engine::testing
