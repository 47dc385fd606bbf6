#pragma once

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

namespace engine::testing {

enum class TestFruit { Apple = 1, Pear = 2 };

struct TestInner {
    int n = 0;
    std::string s;
};

// One field of every kind the registry reads and writes.
struct TestAllKinds {
    bool b = false;
    int i = 7;
    unsigned u = 0;
    float f = 0.0f;
    double d = 0.0;
    std::string s = "default";
    TestFruit e = TestFruit::Apple;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion q = Quaternion::identity();
    Color c;
    Rect r;
    Bounds bounds;
    AnimationCurve curve;
    TestInner inner;
    std::vector<int> ints;
    std::vector<TestInner> inners;
    std::vector<bool> bools;
    std::vector<std::string> strings;
    std::vector<Vector3> points;
    const TestInner* asset = nullptr;
};

// Records its life so tests can see what was set when Awake ran.
class TestProbe : public Behaviour {
public:
    std::string tag;
    int number = 0;
    GameObject* target = nullptr;
    Transform* targetTransform = nullptr;
    TestProbe* peer = nullptr;
    std::vector<TestProbe*> peers;
    const TestInner* setting = nullptr;

    static std::vector<std::string>& Calls();
    // What the first Awake of a probe saw: its peer's tag ("" when none).
    std::string peerTagAtAwake;

protected:
    void Awake() override;
    void OnEnable() override;
};

// A probe subclass: base fields come through Base<TestProbe>().
class TestDerivedProbe : public TestProbe {
public:
    float extra = 0.0f;
};

// Registers the types above (idempotent).
void RegisterTestTypes();

}  // namespace engine::testing
