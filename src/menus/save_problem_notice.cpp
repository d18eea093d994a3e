#include "menus/save_problem_notice.h"

#include "platform/io/files.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/engine_system.h"
#include "platform/ui/text.h"
#include "progress/player_data.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(SaveProblemNotice)

namespace {
// Once told, the player is not told again while the game runs (scene loads included).
struct SaveNoticeShown final : EngineSystem {
    bool shown = false;
};
}  // namespace

void SaveProblemNotice::DescribeFields(FieldList<SaveProblemNotice>& f) {
    f.Inherit<Behaviour>();
    f.Add("panel", &SaveProblemNotice::panel);
    f.Add("reason", &SaveProblemNotice::reason);
    f.Add("hiddenWhileShown", &SaveProblemNotice::hiddenWhileShown);
    f.Operation("Close", &SaveProblemNotice::Close);
}

void SaveProblemNotice::Update() {
    SaveNoticeShown& told = Engine::Get().System<SaveNoticeShown>();
    if (told.shown) return;
    // The data folder's own trouble first: in the browser a save that
    // reached the memory file system is still lost when the page cannot
    // store it, or may not (another tab holds the data).
    std::string problem = Files::StorageProblem();
    if (problem.empty())
        if (const PlayerData* profile = PlayerData::instance()) problem = profile->saveProblem();
    if (problem.empty()) return;
    told.shown = true;
    if (Text* text = reason.get())
        text->text = "Your coins, purchases and scores will be lost when the game closes: " + problem + ".";
    for (const Ref<SceneObject>& view : hiddenWhileShown)
        if (SceneObject* v = view.get(); v && v->activeSelf()) {
            v->SetActive(false);
            m_Hidden.push_back(view);
        }
    if (SceneObject* p = panel.get()) p->SetActive(true);
}

void SaveProblemNotice::Close() {
    if (SceneObject* p = panel.get()) p->SetActive(false);
    for (const Ref<SceneObject>& view : m_Hidden)
        if (SceneObject* v = view.get()) v->SetActive(true);
    m_Hidden.clear();
}

}  // namespace game
