// ThemeData: the data asset that describes one look of the track: its zones
// of segment templates, the coin and premium pickups, the parallax clouds,
// the sky, the fog colour, its music and its shop data. Written in content files as
// {"type": "ThemeData", ...} and labelled "themeData".
//
// Rules: a theme has at least one zone and every zone at least one segment.
// Template fields are resolved when the theme loads; segment templates are
// asset references, instantiated only through the asynchronous loader.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "platform/scene/scene.h"
#include "track/theme_zone.h"

namespace game {

class ThemeData : public platform::Asset {
public:
    // Key in the theme registry and in the player's saved themes.
    std::string themeName;
    // Shop prices (coins, premium currency).
    int cost = 0;
    int premiumCost = 0;
    // Icon shown in the shop and the loadout.
    platform::Ref<platform::Asset> themeIcon;
    // Zones in the order the track cycles through them.
    std::vector<ThemeZone> zones;
    // The ordinary coin; the run's coin pool is filled with copies of it.
    platform::Ref<platform::SceneObject> collectiblePrefab;
    // The premium pickup, instantiated by its template name.
    platform::Ref<platform::SceneObject> premiumCollectible;
    // Background objects of the parallax layer; may be empty.
    std::vector<platform::Ref<platform::SceneObject>> cloudPrefabs;
    // x, y: base sideways and vertical local position of a cloud; z: minimum
    // distance ahead of the previous cloud (world units).
    platform::Vec3 cloudMinimumDistance{0, 20, 15};
    // Full width of the uniform spread around the base on each axis (world units).
    platform::Vec3 cloudSpread{5, 0, 1};
    // Clouds kept alive in the parallax layer.
    int cloudNumber = 10;
    // Sky of the run and of the loadout, and the loadout's ground.
    platform::Ref<platform::Mesh> skyMesh;
    platform::Ref<platform::Mesh> UIGroundMesh;
    // Fog colour of a run (fog is switched on with it).
    platform::Color fogColor{1, 1, 1, 1};
    // The music of a run on this theme: clip i plays on the music player's
    // stem i (0 the run's lead, then its layers, each heard from its stem's
    // speed). Empty: the run state's own lead over whatever layers play.
    std::vector<platform::Ref<platform::AudioClip>> musicStems;

    // Rejects a theme without zones or with an empty zone (the track needs both).
    bool OnLoaded(std::string& error) override;

    static void DescribeFields(platform::FieldList<ThemeData>& f);
};

}  // namespace game
