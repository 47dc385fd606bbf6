/*
 * Implements the probe's call log and describes the test types to the type registry. The names
 * given to Field are the keys that JSON uses, so content in the tests depends on them. Awake and
 * OnEnable write to one shared log, which gives the order of calls across all probes.
 */
#include "TestTypes.h"

#include "engine/scene/GameObject.h"

namespace engine::testing {

// Built on the first call and kept until the program ends; tests that compare it have to clear it
// themselves.
std::vector<std::string>& TestProbe::Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void TestProbe::Awake() {
    // Taken now and stored, because a look at peer after loading could not tell whether it was set
    // before or after Awake.
    peerTagAtAwake = peer ? peer->tag : "";
    Calls().push_back(tag + ".Awake");
}

void TestProbe::OnEnable() {
    Calls().push_back(tag + ".OnEnable");
}

void RegisterTestTypes() {
    TypeRegistry::RegisterEnum<TestFruit>("TestFruit", {{"Apple", TestFruit::Apple}, {"Pear", TestFruit::Pear}});
    TypeRegistry::Register<TestInner>("TestInner").Field("n", &TestInner::n).Field("s", &TestInner::s);
    TypeRegistry::Register<TestAllKinds>("TestAllKinds")
        .Field("b", &TestAllKinds::b)
        .Field("i", &TestAllKinds::i)
        .Field("u", &TestAllKinds::u)
        .Field("f", &TestAllKinds::f)
        .Field("d", &TestAllKinds::d)
        .Field("s", &TestAllKinds::s)
        .Field("e", &TestAllKinds::e)
        .Field("v2", &TestAllKinds::v2)
        .Field("v3", &TestAllKinds::v3)
        .Field("v4", &TestAllKinds::v4)
        .Field("q", &TestAllKinds::q)
        .Field("c", &TestAllKinds::c)
        .Field("r", &TestAllKinds::r)
        .Field("bounds", &TestAllKinds::bounds)
        .Field("curve", &TestAllKinds::curve)
        .Field("inner", &TestAllKinds::inner)
        .Field("ints", &TestAllKinds::ints)
        .Field("inners", &TestAllKinds::inners)
        .Field("bools", &TestAllKinds::bools)
        .Field("strings", &TestAllKinds::strings)
        .Field("points", &TestAllKinds::points)
        .Field("asset", &TestAllKinds::asset);
    // peerTagAtAwake is left out on purpose: it is an observation, so it is neither read from
    // content nor carried over to a copy.
    TypeRegistry::Register<TestProbe>("TestProbe")
        .Field("tag", &TestProbe::tag)
        .Field("number", &TestProbe::number)
        .Field("target", &TestProbe::target)
        .Field("targetTransform", &TestProbe::targetTransform)
        .Field("peer", &TestProbe::peer)
        .Field("peers", &TestProbe::peers)
        .Field("setting", &TestProbe::setting);
    // Only the added field is listed; tag, number and the rest are reached through the base.
    TypeRegistry::Register<TestDerivedProbe>("TestDerivedProbe")
        .Base<TestProbe>()
        .Field("extra", &TestDerivedProbe::extra);
}

}  // namespace engine::testing
