// BoardRow: one row of the week's online board (rank, name, score and
// distance over the row's background). The player's own row is drawn in
// `ownColor`, every other one in its `plainColor` (the scene alternates them
// so that the eye follows a row across).
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"
#include "progress/board_client.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class BoardRow : public platform::Behaviour {
public:
    // --- scene settings ------------------------------------------------------
    platform::Ref<platform::Image> background;
    platform::Ref<platform::Text> rank;
    platform::Ref<platform::Text> playerName;
    platform::Ref<platform::Text> score;
    platform::Ref<platform::Text> distance;
    platform::Color plainColor = platform::Color::Clear();
    platform::Color ownColor = platform::Color::Clear();

    // Writes the entry into the row and shows it; `own` marks the player's run.
    void Show(const BoardClient::Entry& entry, bool own);
    bool own() const { return m_Own; }

    static void DescribeFields(platform::FieldList<BoardRow>& f);

private:
    bool m_Own = false;
};

}  // namespace game
