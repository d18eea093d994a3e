// A theme's counts and lengths come from content and are refused outside
// their ranges, with file, path and range: a cloud count of 2^31 used to grow
// the game until the system killed it, a zone length of 2^32 became 0, and
// negative lengths and counts were taken as they stood.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/assets.h"
#include "platform/assets/content_reader.h"
#include "support/engine_fixture.h"

namespace {

class ThemeLimits : public testing_support::EngineFixture {};

TEST_F(ThemeLimits, CountsAndLengthsOutsideTheirRangesAreLoadErrors) {
    struct Row {
        const char* fields;
        const char* error;
    };
    const Row rows[] = {
        {R"("cloudNumber": 2147483647)", "themes/bad.json: /asset/cloudNumber: value 2147483647 is outside the range 0 to 200"},
        {R"("cloudNumber": -1)", "themes/bad.json: /asset/cloudNumber: value -1 is outside the range 0 to 200"},
        {R"("zones": [{"length": 4294967296}])", "themes/bad.json: /asset/zones/0/length: value 4294967296 is outside the range 1 to 1000000"},
        {R"("zones": [{"length": -300}])", "themes/bad.json: /asset/zones/0/length: value -300 is outside the range 1 to 1000000"},
        {R"("cost": -5)", "themes/bad.json: /asset/cost: value -5 is outside the range 0 to 1000000000"},
    };
    for (const Row& r : rows) {
        platform::ContentReader reader("themes/bad.json");
        auto theme = reader.ReadAsset(
            nlohmann::json::parse(std::string(R"({"type": "ThemeData", "themeName": "Bad", )") + r.fields + "}"),
            "Bad");
        EXPECT_EQ(theme, nullptr) << r.fields;
        EXPECT_EQ(reader.error().rfind(r.error, 0), 0u) << reader.error();
    }
}

}  // namespace
