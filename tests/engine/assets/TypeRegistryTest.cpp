/*
 * Drives the type registry with JSON: values go through FromJson, ToJson, ReadValue or a
 * TypeInfo's Read and Write, and the results are checked as JSON or as C++ fields. Content that
 * has to be refused sits in tables of input and message fragment, which one shared helper runs
 * while expecting SerializationError. The fixture registers the shared test types before each
 * test, and types needed by a single test are registered inside it. Registration goes through
 * static TypeRegistry calls that nothing here undoes, so it has to tolerate being repeated within
 * one process.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "support/ExpectError.h"

namespace engine::testing {
namespace {

// JSON equality with a float tolerance, so Euler-to-quaternion rows can be compared.
bool NearlyEqual(const Json& a, const Json& b) {
    // Numbers come before the type check because one side may hold an integer and the other a
    // float: an expected 1 against a written 1.0 would fail on type() alone. The tolerance is
    // absolute, so 0.70710678 matches its float rounding.
    if (a.is_number() && b.is_number()) {
        return std::abs(a.get<double>() - b.get<double>()) < 1e-5;
    }
    // Equal sizes keep b[i] in range below, and make a one-way walk over a's keys enough: if all
    // of them are in b, b has no room for an extra one.
    if (a.type() != b.type() || a.size() != b.size()) {
        return false;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!NearlyEqual(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    if (a.is_object()) {
        for (const auto& [key, value] : a.items()) {
            // contains() has to come first: b is const, and operator[] on a const object must not
            // be given a missing key.
            if (!b.contains(key) || !NearlyEqual(value, b[key])) {
                return false;
            }
        }
        return true;
    }
    // Strings, booleans and null end up here and are compared exactly.
    return a == b;
}

class TypeRegistryTest : public ::testing::Test {
protected:
    // Running before each test lets a lookup such as Find("TestProbe") succeed whichever test runs
    // first or alone.
    void SetUp() override { RegisterTestTypes(); }
};

struct RoundTripCase {
    const char* field;
    const char* input;     // JSON read into the field
    const char* expected;  // JSON the field writes back
};

TEST_F(TypeRegistryTest, EveryFieldKindReadsAndWritesBack) {
    // Some rows change form on the way through. Three numbers for q are Euler angles and four are
    // components: 90 degrees about y gives sin 45 = cos 45 = 0.7071 for y and w. The alpha byte 80
    // is 128 / 255 = 0.50196, and a colour without alpha gets 1. A bounds size of [2, 4, 6] comes
    // back as extents of half that, [1, 2, 3].
    const RoundTripCase cases[] = {
        {"b", "true", "true"},
        {"i", "-5", "-5"},
        {"i", "3.0", "3"},  // an integral float is an integer
        {"u", "4000000000", "4000000000"},
        {"f", "1.5", "1.5"},
        {"d", "0.1", "0.1"},
        {"s", "\"h\\u00e9llo\"", "\"h\\u00e9llo\""},  // UTF-8 kept
        {"e", "\"Pear\"", "\"Pear\""},
        {"e", "1", "\"Apple\""},  // by number, written by name
        {"e", "7", "7"},          // a value without a name stays a number
        {"v2", "[1, 2]", "[1, 2]"},
        {"v3", "[1, 2, 3]", "[1, 2, 3]"},
        {"v3", "{\"x\": 1, \"z\": 3}", "[1, 0, 3]"},
        {"v4", "[1, 2, 3, 4]", "[1, 2, 3, 4]"},
        {"q", "[0, 90, 0]", "[0, 0.70710678, 0, 0.70710678]"},  // Euler degrees in, components out
        {"q", "[0, 0, 0.6, 0.8]", "[0, 0, 0.6, 0.8]"},
        {"c", "[0.25, 0.5, 0.75]", "[0.25, 0.5, 0.75, 1]"},
        {"c", "\"#FF000080\"", "[1, 0, 0, 0.50196078]"},
        {"c", "\"#00FF00\"", "[0, 1, 0, 1]"},
        {"r", "[1, 2, 3, 4]", "[1, 2, 3, 4]"},
        {"bounds", "{\"center\": [1, 2, 3], \"size\": [2, 4, 6]}", "{\"center\": [1, 2, 3], \"extents\": [1, 2, 3]}"},
        {"curve", "[[1, 1], [0, 0, 0.5, 2]]",  // keys come back sorted by time
         "[{\"time\": 0, \"value\": 0, \"inTangent\": 0.5, \"outTangent\": 2},"
         " {\"time\": 1, \"value\": 1, \"inTangent\": 0, \"outTangent\": 0}]"},
        {"curve", "{\"keys\": [{\"time\": 2, \"value\": 3}]}",
         "[{\"time\": 2, \"value\": 3, \"inTangent\": 0, \"outTangent\": 0}]"},
        {"inner", "{\"n\": 3}", "{\"n\": 3, \"s\": \"\"}"},
        {"ints", "[1, 2, 3]", "[1, 2, 3]"},
        {"inners", "[{\"s\": \"a\"}, {\"n\": 2}]", "[{\"n\": 0, \"s\": \"a\"}, {\"n\": 2, \"s\": \"\"}]"},
        {"bools", "[true, false]", "[true, false]"},
        {"strings", "[\"a\", \"b\"]", "[\"a\", \"b\"]"},
        {"points", "[[1, 2, 3]]", "[[1, 2, 3]]"},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.input);
        // The document holds just the field under test, so a failure can't come from another
        // field's input.
        Json input = Json::object();
        input[c.field] = Json::parse(c.input);
        const TestAllKinds value = FromJson<TestAllKinds>(input);
        const Json written = ToJson(value);
        // Only the named field is compared here. The second check covers the whole written
        // document, so a written form must also be valid input, such as the bare 7 of an unnamed
        // enum value or the curve keys written as objects.
        EXPECT_TRUE(NearlyEqual(written[c.field], Json::parse(c.expected))) << written[c.field].dump();
        // What was written reads back to the same JSON.
        EXPECT_TRUE(NearlyEqual(ToJson(FromJson<TestAllKinds>(written)), written));
    }
}

TEST_F(TypeRegistryTest, MissingFieldsKeepTheDefaults) {
    // The defaults checked below, 7, "default" and Apple (1), all differ from a zeroed value, so a
    // reader that cleared absent fields would be caught.
    const TestAllKinds value = FromJson<TestAllKinds>(Json{{"b", true}});
    EXPECT_TRUE(value.b);
    EXPECT_EQ(value.i, 7);
    EXPECT_EQ(value.s, "default");
    EXPECT_EQ(value.e, TestFruit::Apple);
}

struct ErrorCase {
    const char* input;
    const char* message;  // part of the error text
};

// Each input is refused with its message.
template <class T, std::size_t N>
void ExpectRefusals(const ErrorCase (&cases)[N]) {
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.input);
        try {
            // Reaching the next line means the input was accepted. ADD_FAILURE is not fatal, so
            // the remaining rows still run, whereas an exception that is not a SerializationError
            // leaves the loop and fails the test.
            FromJson<T>(Json::parse(c.input));
            ADD_FAILURE() << "no error";
        } catch (const SerializationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Covers a range on a float, on an integer, on the elements of a vector and on the components of a
// Vector3. The defaults lie inside the ranges registered below.
struct RangedSetting {
    float speed = 1.0f;
    int count = 1;
    std::vector<double> steps;
    Vector3 size{1, 1, 1};
};

// Regression: a negative car mass or base speed loaded as it stood and played wrong.
TEST_F(TypeRegistryTest, AFieldWithARangeRefusesValuesOutsideItNamingFieldAndRange) {
    TypeRegistry::Register<RangedSetting>("RangedSetting")
        .Field("speed", &RangedSetting::speed, FieldRange{0.1, 500})
        .Field("count", &RangedSetting::count, FieldRange{1, 10})
        .Field("steps", &RangedSetting::steps, FieldRange{0, 1})
        .Field("size", &RangedSetting::size, FieldRange{1e-4, 1e5});
    // A vector element is named by its index: in [0.5, 2] the first passes and the second fails as
    // steps[1]. A bad Vector3 component is reported under the field alone. 1e30 still fits a
    // float, whose limit is about 3.4e38, so it is the range that refuses it, while NaN and
    // Infinity are refused as not finite.
    const ErrorCase cases[] = {
        {"{\"speed\": -5}", "RangedSetting.speed: -5 is outside the allowed range [0.1, 500]"},
        {"{\"speed\": 0}", "RangedSetting.speed: 0 is outside the allowed range [0.1, 500]"},
        {"{\"speed\": \"NaN\"}", "RangedSetting.speed: expected a finite number"},
        {"{\"speed\": \"Infinity\"}", "RangedSetting.speed: expected a finite number"},
        {"{\"speed\": 1e30}", "is outside the allowed range [0.1, 500]"},
        {"{\"count\": 0}", "RangedSetting.count: 0 is outside the allowed range [1, 10]"},
        {"{\"steps\": [0.5, 2]}", "RangedSetting.steps[1]: 2 is outside the allowed range [0, 1]"},
        {"{\"size\": [20, 0, 120]}", "RangedSetting.size: 0 is outside the allowed range [0.0001, 100000]"},
    };
    ExpectRefusals<RangedSetting>(cases);
    // Both ends of a range belong to it: 500 is the maximum of speed, 1 the minimum of count, and
    // 0 and 1 are the two ends of steps.
    const auto fine = FromJson<RangedSetting>(Json::parse(R"({"speed": 500, "count": 1, "steps": [0, 1]})"));
    EXPECT_EQ(fine.speed, 500.0f);
    EXPECT_EQ(TypeRegistry::Find<RangedSetting>()->FindField("count")->range->max, 10);
}

// Regression: a collider centre at NaN made a road vanish, an exit at NaN overflowed an integer
// later; no number of the content means NaN or an infinity.
TEST_F(TypeRegistryTest, EveryNumberRefusesNaNInfinitiesAndValuesBeyondItsType) {
    // JSON has no literal for NaN or infinity, so they arrive as strings. 1e39 is a valid double
    // but exceeds the float limit of about 3.4e38, so f refuses it just like an infinity, and v4
    // does the same with 1e300. The path tells the two vector forms apart: v2[1] for an array,
    // v3.x for an object.
    const ErrorCase cases[] = {
        {R"({"f": "NaN"})", "TestAllKinds.f: expected a finite number, got \"NaN\""},
        {R"({"f": "-Infinity"})", "TestAllKinds.f: expected a finite number"},
        {R"({"f": 1e39})", "TestAllKinds.f: expected a finite number, got 1e+39"},
        {R"({"d": "Infinity"})", "TestAllKinds.d: expected a finite number"},
        {R"({"v2": [0, "NaN"]})", "TestAllKinds.v2[1]: expected a finite number"},
        {R"({"v3": {"x": "Infinity"}})", "TestAllKinds.v3.x: expected a finite number"},
        {R"({"v4": [0, 0, 0, 1e300]})", "TestAllKinds.v4[3]: expected a finite number"},
        {R"({"q": [0, "NaN", 0]})", "TestAllKinds.q[1]: expected a finite number"},
        {R"({"c": [1, 1, "Infinity"]})", "TestAllKinds.c[2]: expected a finite number"},
        {R"({"r": ["NaN", 0, 1, 1]})", "TestAllKinds.r[0]: expected a finite number"},
        {R"({"bounds": {"center": [0, "NaN", 0], "size": [1, 1, 1]}})", "expected a finite number"},
        {R"({"curve": [[0, "Infinity"]]})", "expected a finite number"},
    };
    ExpectRefusals<TestAllKinds>(cases);
}

enum class ClosedKind { A = 1, B = 2 };

// Regression: a vehicle type of 99 passed the reader and failed later with an empty name.
TEST_F(TypeRegistryTest, AClosedEnumTakesOnlyItsValues) {
    // An enum registered as Closed refuses a number that has no name, unlike TestFruit, where 7 is
    // kept and written back as 7.
    TypeRegistry::RegisterEnum<ClosedKind>("ClosedKind", {{"A", ClosedKind::A}, {"B", ClosedKind::B}},
                                           TypeRegistry::EnumKind::Closed);
    // The value starts at 0, which is neither A nor B, so the check for B passes only if the read
    // stored it.
    ClosedKind kind{};
    ReadContext context;
    ReadValue(kind, Json(2), context);
    EXPECT_EQ(kind, ClosedKind::B);
    test::ExpectThrowWithMessage<SerializationError>([&] { ReadValue(kind, Json(99), context); },
                                                     "99 is not a ClosedKind (A, B)");
}

TEST_F(TypeRegistryTest, ContentThatDoesNotFitNamesWhereAndWhat) {
    // 3000000000 is above the int maximum of 2147483647, though an unsigned field would take it.
    // 1e20 and 1e30 have no fraction, so they are refused for their size, while 1.5 is refused for
    // its fraction. In the inners row the empty first element is fine and keeps its defaults, so
    // the path points at index 1.
    const ErrorCase cases[] = {
        {"{\"fastSpeeed\": 1}", "TestAllKinds: unknown field \"fastSpeeed\" in type TestAllKinds"},
        {"{\"inner\": {\"m\": 1}}", "TestAllKinds.inner: unknown field \"m\" in type TestInner"},
        {"{\"inners\": [{}, {\"n\": \"x\"}]}", "TestAllKinds.inners[1].n: expected an integer"},
        {"{\"i\": 1.5}", "expected an integer"},
        {"{\"i\": 3000000000}", "integer out of range"},
        {"{\"i\": 1e20}", "integer out of range"},
        {"{\"u\": 1e30}", "integer out of range"},
        {"{\"u\": -1}", "expected a non-negative integer"},
        {"{\"b\": 1}", "expected true or false"},
        {"{\"s\": 5}", "expected a string"},
        {"{\"e\": \"Banana\"}", "unknown TestFruit value \"Banana\""},
        {"{\"v3\": [1, 2]}", "expected 3 numbers"},
        {"{\"q\": [1, 2]}", "expected 3 to 4 numbers"},
        {"{\"c\": \"#12\"}", "#RRGGBB"},
        {"{\"ints\": {\"a\": 1}}", "expected a JSON array"},
        {"{\"inner\": 3}", "expected a JSON object"},
        {"{\"asset\": \"Assets/X.asset\"}", "cannot be loaded here"},
        {"[]", "expected a JSON object"},
    };
    ExpectRefusals<TestAllKinds>(cases);
}

TEST_F(TypeRegistryTest, RegisteringAgainReplacesButNamesStayUnique) {
    RegisterTestTypes();  // idempotent
    const TypeInfo* info = TypeRegistry::Find("TestInner");
    ASSERT_NE(info, nullptr);
    // Lookup by name and lookup by C++ type must lead to the same TypeInfo object.
    EXPECT_EQ(info, TypeRegistry::Find<TestInner>());
    // TestInner has two fields, n and s. If registering again appended instead of replacing, the
    // count would grow beyond 2.
    EXPECT_EQ(info->ownFields().size(), 2u);
    EXPECT_EQ(info->kind(), TypeKind::Struct);
    EXPECT_EQ(TypeRegistry::Find("TestProbe")->kind(), TypeKind::Component);

    struct Other {};
    // Name and type are tied in both directions: a second type can't take a used name, and a
    // registered type can't take a second name. Both throw std::logic_error, not the
    // SerializationError used for bad content.
    EXPECT_THROW(TypeRegistry::Register<Other>("TestInner"), std::logic_error);
    EXPECT_THROW(TypeRegistry::Register<TestInner>("TestInnerRenamed"), std::logic_error);
}

TEST_F(TypeRegistryTest, BaseFieldsAreFoundThroughTheDerivedType) {
    const TypeInfo* derived = TypeRegistry::Find("TestDerivedProbe");
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->base(), TypeRegistry::Find("TestProbe"));
    EXPECT_NE(derived->FindField("tag"), nullptr);
    EXPECT_NE(derived->FindField("extra"), nullptr);
    // The field search goes from derived to base and not the other way.
    EXPECT_EQ(TypeRegistry::Find("TestProbe")->FindField("extra"), nullptr);

    auto component = derived->CreateComponent();
    ASSERT_NE(component, nullptr);
    ReadContext context;
    // ObjectOf turns the general component pointer into the object address that Read expects. One
    // Read call fills both the inherited tag and the derived type's own extra.
    derived->Read(derived->ObjectOf(component.get()), Json{{"tag", "d"}, {"extra", 2.5}}, context);
    // The cast gives a usable pointer only if CreateComponent built a real TestDerivedProbe.
    auto* probe = dynamic_cast<TestDerivedProbe*>(component.get());
    EXPECT_EQ(probe->tag, "d");
    EXPECT_EQ(probe->extra, 2.5f);
    WriteContext writing;
    const Json written = derived->Write(probe, writing);
    EXPECT_EQ(written["tag"], "d");
    EXPECT_EQ(written["extra"], 2.5);
}

TEST_F(TypeRegistryTest, ReferencesOutsideTemplatesAreRefused) {
    const TypeInfo* type = TypeRegistry::Find("TestProbe");
    auto probe = type->CreateComponent();
    ReadContext context;  // not reading a template
    // The same kind of default context read plain fields in the test above. Here peer is a pointer
    // to another probe, and without a template there is nothing to resolve "p" against.
    EXPECT_THROW(type->Read(type->ObjectOf(probe.get()), Json{{"peer", "p"}}, context), SerializationError);
}

}  // namespace
}  // namespace engine::testing
