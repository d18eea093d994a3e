/*
 * Once a frame the chosen theme is looked up from the player profile and compared with the one
 * last laid; only a difference triggers a new layout. Laying creates the child pieces on first
 * need and reuses them afterwards, swapping in mesh and material from the theme's segment
 * templates. With no chosen theme the existing pieces are switched off.
 */
#include "flow/loadout_street.h"

#include <string>

#include "platform/assets/assets.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "progress/player_data.h"
#include "track/theme_data.h"
#include "track/theme_database.h"

namespace game {

using namespace platform;

namespace {

// The theme the player has chosen, when it is owned and loaded.
const ThemeData* ChosenTheme() {
    const PlayerData* data = PlayerData::instance();
    if (!data || !ThemeDatabase::loaded()) return nullptr;
    const int used = data->usedTheme();
    if (used < 0 || used >= static_cast<int>(data->themes().size())) return nullptr;
    return ThemeDatabase::GetThemeData(data->themes()[static_cast<std::size_t>(used)]);
}

}  // namespace

void LoadoutStreet::DescribeFields(FieldList<LoadoutStreet>& f) {
    f.Inherit<Behaviour>();
    f.Add("pieces", &LoadoutStreet::pieces).Range(1, 16);
    f.Add("startZ", &LoadoutStreet::startZ).Range(-1000, 1000);
}

void LoadoutStreet::LateUpdate() {
    const ThemeData* theme = ChosenTheme();
    // Both start null, so no piece is created until a theme is first found.
    if (theme != m_Shown) Lay(theme);
}

void LoadoutStreet::Lay(const ThemeData* theme) {
    m_Shown = theme;
    while (static_cast<int>(m_Pieces.size()) < pieces) {
        SceneObject* piece = CreateObject("StreetPiece" + std::to_string(m_Pieces.size()), &transform());
        piece->SetLayer(sceneObject().layer());
        piece->AddComponent<MeshFilter>();
        piece->AddComponent<MeshRenderer>();
        m_Pieces.emplace_back(piece);
    }
    // An empty zone list also leaves this null, which hides every piece below.
    const std::vector<AssetReference>* list =
        theme && !theme->zones.empty() ? &theme->zones.front().prefabList : nullptr;
    float z = startZ;
    for (std::size_t i = 0; i < m_Pieces.size(); ++i) {
        SceneObject* piece = m_Pieces[i].get();
        if (!piece) continue;
        // Wraps round a short list: four pieces over three prefabs take 0, 1, 2, 0.
        const SceneObject* tmpl =
            list && !list->empty() ? Assets::GetTemplate((*list)[i % list->size()].address) : nullptr;
        const MeshFilter* scenery = tmpl ? tmpl->GetComponentInChildren<MeshFilter>(true) : nullptr;
        const MeshRenderer* look = scenery ? scenery->sceneObject().GetComponent<MeshRenderer>() : nullptr;
        if (!scenery || !scenery->mesh || !look) {
            piece->SetActive(false);
            // z stays put, so the next piece closes up and leaves no gap.
            continue;
        }
        piece->SetActive(true);
        piece->GetComponent<MeshFilter>()->mesh = scenery->mesh;
        piece->GetComponent<MeshRenderer>()->material = look->material;
        // Each piece begins where the one before ends, whatever the mesh's own origin.
        const Bounds& b = scenery->mesh->bounds();
        // With z at -2 and a mesh spanning -1 to 9, the piece sits at -1 and the next begins at 8.
        piece->transform().SetLocalPosition({0, 0, z - b.min().z});
        z += b.size().z;
    }
}

RUNNER_REGISTER_TYPE(LoadoutStreet)

}  // namespace game
