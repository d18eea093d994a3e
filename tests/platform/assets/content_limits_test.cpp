// The content reader's limits: every number is checked against the range its
// field declares (and the stored type's own limits), and objects nest only so
// deep; a value outside is a load error naming the file, the path and the
// range, never a silent wrap-around (2^32 read as 0) or an unbounded count.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/content_reader.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace {

// Small JSON templates are fed to ContentReader to check that numbers out of range and objects
// nested too deep are refused with a message that locates them. LimitedPart and LimitedProbe exist
// to declare ranges on different kinds of field, and the probe is registered so that JSON can name
// it as a component type. ContentLimits::Load wraps the field text in a template, reads it and
// returns the reader's error, copying the values into the fixture only when an object was built.
// The later tests call the reader directly, because they vary the object itself rather than a
// component's fields.
struct LimitedPart {
    int length = 1;
    static void DescribeFields(FieldList<LimitedPart>& f) { f.Add("length", &LimitedPart::length).Range(1, 500); }
};

// Stored in eight bits, so a value such as 2 fits the storage and only the declared range of 0 to
// 1 can refuse it.
enum class LimitedKind : std::int8_t { A, B };

// Covers an integer, a float, a list, an enum and a nested struct, so that the range check is
// exercised on each form a number can take.
class LimitedProbe : public Behaviour {
public:
    int count = 0;
    float size = 1;
    int any = 0;
    std::vector<int> offsets;
    LimitedKind kind = LimitedKind::A;
    LimitedPart part;
    static void DescribeFields(FieldList<LimitedProbe>& f) {
        f.Add("count", &LimitedProbe::count).Range(0, 100);
        f.Add("size", &LimitedProbe::size).Range(0.5, 2.5);
        // The declared range is as wide as the field's own type, so the values refused for this
        // field are ones that an int32 cannot hold.
        f.Add("any", &LimitedProbe::any).Range(INT32_MIN, INT32_MAX);
        // On a list the range applies to each element; the error path then ends in the element's
        // index, as in offsets/1.
        f.Add("offsets", &LimitedProbe::offsets).Range(-12, 12);
        f.Add("kind", &LimitedProbe::kind).Range(0, 1);
        f.Add("part", &LimitedProbe::part);
    }
};
RUNNER_REGISTER_TYPE(LimitedProbe)

class ContentLimits : public testing_support::EngineFixture {
protected:
    // Reads one object with a LimitedProbe whose fields are `fields`; the error, or "" when it loads.
    std::string Load(const std::string& fields) {
        // The text is spliced in after the type entry, so it must hold at least one member: an
        // empty string would leave a trailing comma, which the parser rejects.
        nlohmann::json j = nlohmann::json::parse(R"({"name": "P", "components": [{"type": "LimitedProbe", )" +
                                                 fields + "}]}");
        ContentReader reader("templates/limited.json");
        auto obj = reader.ReadTemplate(j, "P");
        // The object is gone when Load returns, so its values are copied out here. A refused
        // template leaves the earlier copies as they were.
        if (obj) {
            const LimitedProbe& p = *obj->GetComponent<LimitedProbe>();
            count = p.count;
            offsets = p.offsets;
            length = p.part.length;
        }
        return reader.error();
    }
    int count = 0, length = 0;
    std::vector<int> offsets;
};


TEST_F(ContentLimits, NumbersOutsideTheirFieldsRangeAreLoadErrors) {
    struct Row {
        const char* fields;
        const char* error;  // the whole message; "" when the file loads
    };
    // The first row puts values right on their bounds, such as 100, 0.5 and -12, and must load:
    // ranges include both ends.
    const Row rows[] = {
        {R"("count": 100, "size": 0.5, "offsets": [-12, 0, 12], "kind": 1, "part": {"length": 500})", ""},
        {R"("count": 101)",
         "templates/limited.json: /template/components/0/count: value 101 is outside the range 0 to 100 of count"},
        {R"("count": -1)", "templates/limited.json: /template/components/0/count: value -1 is outside the range 0 to 100 of count"},
        {R"("count": 2147483647)", "/template/components/0/count: value 2147483647 is outside the range 0 to 100"},
        {R"("size": 2.6)", "/template/components/0/size: value 2.6 is outside the range 0.5 to 2.5 of size"},
        {R"("offsets": [0, 13])", "/template/components/0/offsets/1: value 13 is outside the range -12 to 12 of offsets"},
        {R"("kind": 2)", "/template/components/0/kind: value 2 is outside the range 0 to 1 of kind"},
        {R"("part": {"length": 0})", "/template/components/0/part/length: value 0 is outside the range 1 to 500 of length"},
        // The stored type's own limits hold whatever the declared range.
        {R"("any": 4294967296)", "/template/components/0/any: value 4294967296 is outside the range -2147483648 to 2147483647"},
        {R"("any": -2147483649)", "/template/components/0/any: value -2147483649 is outside the range"},
        {R"("any": 18446744073709551615)", "/template/components/0/any: value 18446744073709551615 is outside the range"},
    };
    for (const Row& r : rows) {
        std::string error = Load(r.fields);
        if (!*r.error)
            EXPECT_EQ(error, "") << r.fields;
        else
            EXPECT_NE(error.find(r.error), std::string::npos) << r.fields << "\n  gave: " << error;
    }
    // These are still the first row's values, since none of the refused rows produced an object to
    // copy from.
    EXPECT_EQ(count, 100);
    EXPECT_EQ(offsets, (std::vector<int>{-12, 0, 12}));
    EXPECT_EQ(length, 500);
}

TEST_F(ContentLimits, PositionsAndScalesMustFitAFloatAndLayersTheirRange) {
    struct Row {
        const char* object;
        const char* error;
    };
    // 1e39 and -1e300 are ordinary doubles but lie beyond the largest float, about 3.4e38, so they
    // must be refused before being narrowed.
    const Row rows[] = {
        {R"({"position": [0, 1e39, 0]})", "/template/position: expected [x, y, z]"},
        {R"({"scale": -1e300})", "/template/scale: expected a number or [x, y, z]"},
        {R"({"layer": 4294967305})", "/template/layer: unknown layer 4294967305"},  // 2^32 + 9 was layer 9
    };
    for (const Row& r : rows) {
        ContentReader reader("templates/far.json");
        EXPECT_EQ(reader.ReadTemplate(nlohmann::json::parse(r.object), "P"), nullptr) << r.object;
        EXPECT_NE(reader.error().find(r.error), std::string::npos) << reader.error();
    }
}

TEST_F(ContentLimits, DeeplyNestedChildrenAreAnErrorNotAStackOverflow) {
    // {"children": [{"children": [ ... ]}]}, `levels` objects deep.
    auto nested = [](int levels) {
        std::string text;
        // Runs levels - 1 times because the innermost {} is a level too: 3 gives two wrappers
        // around one empty object.
        for (int i = 1; i < levels; ++i) text += R"({"children": [)";
        text += "{}";
        for (int i = 1; i < levels; ++i) text += "]}";
        return nlohmann::json::parse(text);
    };
    {
        ContentReader reader("templates/deep.json");
        EXPECT_NE(reader.ReadTemplate(nested(ContentReader::k_MaxDepth), "Deep"), nullptr) << reader.error();
    }
    // One level too many tests the exact boundary; 20000 tests that the reader stops there instead
    // of recursing through the rest.
    for (int levels : {ContentReader::k_MaxDepth + 1, 20000}) {
        ContentReader reader("templates/deep.json");
        EXPECT_EQ(reader.ReadTemplate(nested(levels), "Deep"), nullptr);
        std::string path = "/template";
        // The template itself is level 1, so k_MaxDepth steps down lead to the first object beyond
        // the limit. Both inputs must report that same path.
        for (int i = 0; i < ContentReader::k_MaxDepth; ++i) path += "/children/0";
        // The message spells out 64 while the path follows the constant, so a change to k_MaxDepth
        // needs this text changed as well.
        EXPECT_EQ(reader.error(), "templates/deep.json: " + path + ": objects nested deeper than 64 levels");
    }
}

}  // namespace
