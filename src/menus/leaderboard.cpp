#include "menus/leaderboard.h"

#include <charconv>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "progress/player_data.h"

namespace game {

using namespace platform;

namespace {

// The whole of `text` as a decimal int32; false for anything else.
bool ParseScore(const std::string& text, std::int32_t& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && first != last;
}

}  // namespace

void Leaderboard::Open() {
    sceneObject().SetActive(true);
    Populate();
}

void Leaderboard::Close() { sceneObject().SetActive(false); }

void Leaderboard::Populate() {
    RectTransform* rootRect = entriesRoot.get();
    if (!rootRect) {
        Log::Warning("[menus] Leaderboard " + name() + " has no entriesRoot; nothing to show.");
        return;
    }
    Transform& root = rootRect->transform();
    HighscoreUI* player = playerEntry.get();
    PlayerData* data = PlayerData::instance();
    const int entryTotal = data ? static_cast<int>(data->highscores().size()) : 0;

    // 1. The player's row goes to the end, 2. the first entriesCount rows are shown.
    if (player) player->transform().SetAsLastSibling();
    for (int i = 0; i < entriesCount && i < root.childCount(); ++i) root.GetChild(i)->sceneObject().SetActive(true);

    // 3. Place the player's row by its score.
    int place = -1;
    if (displayPlayer && player && data) {
        std::int32_t playerScore = 0;
        const std::string scoreText = player->score ? player->score->text : std::string();
        if (ParseScore(scoreText, playerScore)) {
            place = data->GetScorePlace(playerScore);
            if (place >= 0 && place < entriesCount) {
                player->sceneObject().SetActive(true);
                player->transform().SetSiblingIndex(place);
            }
        } else {
            Log::Warning("[menus] Leaderboard " + name() + ": the player's score \"" + scoreText +
                         "\" is not a whole number; the player's row is not placed.");
        }
    }

    // 4. Hide the last child: the player's row when it was not moved, otherwise
    // the ordinary row it pushed past the board. A forced player row that stayed
    // at the end is kept; a pushed-out ordinary row is hidden even then, so it
    // never shows what it held before.
    if (root.childCount() > 0) {
        Transform* last = root.GetChild(root.childCount() - 1);
        bool lastIsPlayer = player && last == &player->transform();
        if (!forcePlayerDisplay || entryTotal < entriesCount || !lastIsPlayer) last->sceneObject().SetActive(false);
    }

    // 5. Fill the ordinary rows among the first entriesCount children.
    int next = 0;
    for (int i = 0; i < entriesCount && i < root.childCount(); ++i) {
        SceneObject& child = root.GetChild(i)->sceneObject();
        auto* row = child.GetComponent<HighscoreUI>();
        if (!row || row == player) continue;
        if (next < entryTotal) {
            const HighscoreEntry& entry = data->highscores()[static_cast<std::size_t>(next)];
            child.SetActive(true);
            if (Text* t = row->playerName.get()) t->text = entry.name;
            if (Text* t = row->number.get()) t->text = std::to_string(i + 1);
            if (Text* t = row->score.get()) t->text = std::to_string(entry.score);
            ++next;
        } else {
            child.SetActive(false);
        }
    }

    // An empty board says so rather than showing a blank panel.
    if (SceneObject* empty = emptyMessage.get()) empty->SetActive(entryTotal == 0);

    // 6. and 7.
    if (player) {
        if (forcePlayerDisplay) player->sceneObject().SetActive(true);
        if (Text* t = player->number.get()) t->text = std::to_string(place + 1);
    }
}

void Leaderboard::DescribeFields(FieldList<Leaderboard>& f) {
    f.Inherit<Behaviour>();
    f.Add("entriesRoot", &Leaderboard::entriesRoot);
    f.Add("entriesCount", &Leaderboard::entriesCount).Range(0, PlayerData::k_MaxHighscores);
    f.Add("playerEntry", &Leaderboard::playerEntry);
    f.Add("forcePlayerDisplay", &Leaderboard::forcePlayerDisplay);
    f.Add("displayPlayer", &Leaderboard::displayPlayer);
    f.Add("emptyMessage", &Leaderboard::emptyMessage);
    f.Operation("Open", &Leaderboard::Open);
    f.Operation("Close", &Leaderboard::Close);
}

RUNNER_REGISTER_TYPE(Leaderboard)

}  // namespace game
