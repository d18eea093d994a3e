// Pins down how a headless run answers content that fails to load: content
// loads when first used, so a file may only break in the middle of a run; the
// run then ends with a failing exit code, and its report and its error output
// name each failure, as they do for a replayed session.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "support/temp_dir.h"

namespace content_errors_test {

struct ContentRun {
    int code;
    std::string out, err;
};

ContentRun RunGame(const std::string& args, const std::string& errFile) {
    FILE* p = popen((std::string(RUNNER_BINARY) + " " + args + " 2>" + errFile).c_str(), "r");
    ContentRun r{-1, {}, {}};
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    r.code = WEXITSTATUS(pclose(p));
    const std::vector<std::uint8_t> err = testing_support::ReadBytes(errFile);
    r.err.assign(err.begin(), err.end());
    return r;
}

nlohmann::json ReadContentJson(const std::string& path) {
    return nlohmann::json::parse(testing_support::ReadBytes(path), nullptr, false);
}

void WriteContentJson(const std::string& path, const nlohmann::json& j) {
    const std::string text = j.dump(1);
    testing_support::WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The entry of `address` in a file of many assets.
nlohmann::json& AssetEntry(nlohmann::json& file, const std::string& address) {
    for (nlohmann::json& a : file["assets"])
        if (a.value("address", "") == address) return a;
    ADD_FAILURE() << "no asset " << address;
    return file;
}

TEST(ContentErrors, AHeadlessRunThatMetBrokenContentFailsAndNamesIt) {
    const struct {
        const char* name;
        const char* file;  // under assets/
        std::function<void(nlohmann::json&)> edit;
        std::string message;
    } cases[] = {
        {"the day theme's clouds out of range", "themes/day.json",
         [](nlohmann::json& j) { j["asset"]["cloudNumber"] = 2147483647; },
         "value 2147483647 is outside the range 0 to 200 of cloudNumber"},
        {"an obstacle nested too deep", "track/obstacles.json",
         [](nlohmann::json& j) {
             nlohmann::json node = {{"name", "leaf"}};
             for (int i = 0; i < 65; ++i) node = {{"name", "level"}, {"children", {node}}};
             AssetEntry(j, "ObstacleBarricade")["template"]["children"].push_back(node);
         },
         "objects nested deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const std::string assets = dir.File("assets");
        std::filesystem::copy(RUNNER_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
        nlohmann::json file = ReadContentJson(assets + "/" + c.file);
        ASSERT_TRUE(file.is_object());
        c.edit(file);
        WriteContentJson(assets + "/" + c.file, file);

        const ContentRun r = RunGame("--headless --autoplay --seconds 30 --seed 5 --report json --assets " + assets,
                                     dir.File("err.txt"));
        EXPECT_NE(r.code, 0);
        const nlohmann::json report = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(report.is_object()) << r.out << r.err;
        ASSERT_TRUE(report["contentErrors"].is_array());
        ASSERT_FALSE(report["contentErrors"].empty());
        EXPECT_NE(report["contentErrors"][0].get<std::string>().find(c.message), std::string::npos)
            << report["contentErrors"];
        EXPECT_NE(r.err.find("failed to load during the run"), std::string::npos) << r.err;
    }
    // The shipped content loads whole: the same run passes and reports no error.
    testing_support::TempDir dir;
    const ContentRun r = RunGame("--headless --autoplay --seconds 30 --seed 5 --report json", dir.File("err.txt"));
    EXPECT_EQ(r.code, 0) << r.err;
    const nlohmann::json report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_EQ(report["contentErrors"], nlohmann::json::array());
}

}  // namespace content_errors_test
