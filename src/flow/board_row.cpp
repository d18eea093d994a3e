/*
 * Fills one board row from an entry and switches it on. Texts or a background left unset are
 * skipped, so a row may show fewer parts.
 */
#include "flow/board_row.h"

#include "platform/ui/ui.h"

namespace game {

using namespace platform;

void BoardRow::Show(const BoardClient::Entry& entry, bool own) {
    m_Own = own;
    if (Text* t = rank.get()) t->text = std::to_string(entry.rank);
    if (Text* t = playerName.get()) t->text = entry.name;
    if (Text* t = score.get()) t->text = std::to_string(entry.score);
    if (Text* t = distance.get()) t->text = std::to_string(entry.distance) + " m";
    if (Image* i = background.get()) i->color = own ? ownColor : plainColor;
    // Comes last so that a row hidden by an earlier, shorter list appears with its new content
    // already written.
    sceneObject().SetActive(true);
}

void BoardRow::DescribeFields(FieldList<BoardRow>& f) {
    f.Inherit<Behaviour>();
    f.Add("background", &BoardRow::background);
    f.Add("rank", &BoardRow::rank);
    f.Add("playerName", &BoardRow::playerName);
    f.Add("score", &BoardRow::score);
    f.Add("distance", &BoardRow::distance);
    f.Add("plainColor", &BoardRow::plainColor);
    f.Add("ownColor", &BoardRow::ownColor);
}

RUNNER_REGISTER_TYPE(BoardRow)

}  // namespace game
