// The asset index's scan of a content file: addresses, labels, kind and the
// exact bytes of each node found without building the file's tree, and a
// file of the wrong shape refused with the complaint the index reports.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets/asset_file_scanner.h"

using platform::AssetFileScanner;

namespace {
// Copies the characters one for one, with no terminating zero, so an offset the scanner reports
// counts the same in the bytes as in the literal.
std::vector<std::uint8_t> ScannedText(const std::string& s) { return {s.begin(), s.end()}; }
}  // namespace

TEST(AssetFileScanner, FindsEachAssetAndTheBytesOfItsNode) {
    const std::string text = R"({ "assets": [
        {"address": "Crate", "labels": ["props", "wood"], "template": {"name": "Crate } ]", "children": [{"n": [1, 2]}]}},
        {"labels": [], "asset": "a \"quoted\" ] } string", "address": "Qu\u00e9bec"},
        {"address": "Last", "asset": -1.5e3}
    ] })";
    // Kept in a named variable because the items hold offsets, not text, and the parsing below
    // reads these same bytes again.
    const auto bytes = ScannedText(text);
    std::vector<AssetFileScanner::Item> items;
    std::string error;
    ASSERT_TRUE(AssetFileScanner().Scan(bytes, items, error)) << error;
    ASSERT_EQ(items.size(), 3u);
    // Parses just the half-open range from nodeBegin to nodeEnd. The parser throws on anything
    // left over, so a range that took in the comma or brace after the node would fail the test.
    auto node = [&](const AssetFileScanner::Item& i) {
        return nlohmann::json::parse(bytes.begin() + static_cast<long>(i.nodeBegin),
                                     bytes.begin() + static_cast<long>(i.nodeEnd));
    };
    EXPECT_EQ(items[0].address, "Crate");
    EXPECT_EQ(items[0].labels, (std::vector<std::string>{"props", "wood"}));
    EXPECT_TRUE(items[0].isTemplate);
    EXPECT_EQ(node(items[0])["children"][0]["n"][1], 2);
    EXPECT_EQ(node(items[0])["name"], "Crate } ]");  // brackets inside a string do not count
    EXPECT_EQ(items[1].address, "Qu\xc3\xa9" "bec");  // an escaped address is decoded
    EXPECT_FALSE(items[1].isTemplate);
    EXPECT_EQ(node(items[1]), "a \"quoted\" ] } string");
    // The path counts list entries from 0, so the third asset is "/assets/2".
    EXPECT_EQ(items[2].where, "/assets/2");
    EXPECT_EQ(node(items[2]), -1500.0);

    // A file of one asset.
    const auto single = ScannedText(R"({"address": "One", "asset": {"speed": 2}})");
    // The list still holds the three items of the first scan. A size of one afterwards shows that
    // Scan replaces the contents and does not append.
    ASSERT_TRUE(AssetFileScanner().Scan(single, items, error)) << error;
    ASSERT_EQ(items.size(), 1u);
    // A file of one asset has an empty path, which is why the complaints about such files below
    // begin with a bare "/".
    EXPECT_EQ(items[0].where, "");
    EXPECT_EQ(items[0].address, "One");
}

TEST(AssetFileScanner, RefusesFilesOfTheWrongShape) {
    struct Case {
        const char* text;
        const char* error;
        // How many items are left in the list after the refusal. A fault in entry 2 of a list
        // leaves the two entries before it.
        std::size_t itemsBefore;
    };
    // Having an "assets" key makes a file a list, and that key must then stand alone: even an
    // empty list beside "more" is refused. Without it the file is judged as a single asset.
    const Case cases[] = {
        {R"({"address": "A", "asset": {"x": [1, 2}})", "not valid JSON", 0},  // unbalanced
        {R"({"address": "A", "asset": 1} trailing)", "not valid JSON", 0},
        {R"({"address": "A", "asset": "open)", "not valid JSON", 0},
        {R"({"assets": {"address": "A"}})", "/: expected {\"assets\": [...]}", 0},
        {R"({"assets": [], "more": 1})", "/: expected {\"assets\": [...]}", 0},
        {R"({"asset": 1})", "/: an asset needs an \"address\"", 0},
        {R"({"address": 7, "asset": 1})", "/: an asset needs an \"address\"", 0},
        {R"([1, 2])", "/: an asset needs an \"address\"", 0},
        {R"({"address": "A", "asset": 1, "colour": 2})", "/colour: unknown key", 0},
        {R"({"address": "A", "asset": 1, "template": {}})", "/: an asset has exactly one of \"template\" or \"asset\"", 0},
        {R"({"address": "A"})", "/: an asset has exactly one of \"template\" or \"asset\"", 0},
        {R"({"address": "A", "asset": 1, "labels": "x"})", "/labels: expected an array of strings", 0},
        // The second and third of a list: what came before is kept.
        {R"({"assets": [{"address": "A", "asset": 1}, {"address": "B", "asset": 2, "labels": ["x", 3]}]})",
         "/assets/1/labels: expected an array of strings", 1},
        {R"({"assets": [{"address": "A", "asset": 1}, {"address": "B", "asset": 2}, {"asset": 3}]})",
         "/assets/2: an asset needs an \"address\"", 2},
    };
    for (const Case& c : cases) {
        // New for each row, so the count below owes nothing to an earlier row.
        std::vector<AssetFileScanner::Item> items;
        std::string error;
        EXPECT_FALSE(AssetFileScanner().Scan(ScannedText(c.text), items, error)) << c.text;
        // The whole message is compared, path included, so rewording a complaint in the scanner
        // means changing its row here.
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(items.size(), c.itemsBefore) << c.text;
    }
}
