/*
 * Checks a theme after loading and lists the fields that content files may set. OnLoaded refuses a
 * theme the track could not be built from and names the culprit in the error text; DescribeFields
 * ties each content key to its member and bounds the prices and cloud count.
 */
#include "track/theme_data.h"

namespace game {

bool ThemeData::OnLoaded(std::string& error) {
    if (zones.empty()) {
        error = "theme " + themeName + " has no zone";
        return false;
    }
    for (std::size_t i = 0; i < zones.size(); ++i) {
        // One empty zone rejects the whole theme; the zone number in the message counts from 0.
        if (zones[i].prefabList.empty()) {
            error = "zone " + std::to_string(i) + " of theme " + themeName + " has no segment";
            return false;
        }
    }
    return true;
}

void ThemeData::DescribeFields(platform::FieldList<ThemeData>& f) {
    f.Inherit<platform::Asset>();
    f.Add("themeName", &ThemeData::themeName);
    f.Add("cost", &ThemeData::cost).Range(0, 1000000000);
    f.Add("premiumCost", &ThemeData::premiumCost).Range(0, 1000000000);
    f.Add("themeIcon", &ThemeData::themeIcon);
    f.Add("zones", &ThemeData::zones);
    f.Add("collectiblePrefab", &ThemeData::collectiblePrefab);
    f.Add("premiumCollectible", &ThemeData::premiumCollectible);
    f.Add("cloudPrefabs", &ThemeData::cloudPrefabs);
    f.Add("cloudMinimumDistance", &ThemeData::cloudMinimumDistance);
    f.Add("cloudSpread", &ThemeData::cloudSpread);
    f.Add("cloudNumber", &ThemeData::cloudNumber).Range(0, 200);
    f.Add("skyMesh", &ThemeData::skyMesh);
    f.Add("UIGroundMesh", &ThemeData::UIGroundMesh);
    f.Add("fogColor", &ThemeData::fogColor);
    f.Add("musicStems", &ThemeData::musicStems);
}

RUNNER_REGISTER_TYPE(ThemeData)

}  // namespace game
