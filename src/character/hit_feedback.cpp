/*
 * Turns each hit event into a fading red overlay and a decaying camera shake, both driven by
 * timers that Play sets to zero and LateUpdate advances. A negative timer means idle. The shake
 * keeps its last offset in m_Applied, which has to be taken back before a new one is added or the
 * camera is replaced.
 */
#include "character/hit_feedback.h"

#include <algorithm>
#include <cmath>

#include "character/reduce_motion.h"
#include "character/run_events.h"
#include "platform/render/camera.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui.h"

namespace game {

using namespace platform;

namespace {
constexpr int k_FlashSortOrder = 800;  // above the game's canvases, below advertisements
}

RUNNER_REGISTER_TYPE(HitFeedback)

void HitFeedback::OnEnable() {
    Ref<HitFeedback> self(this);
    m_Hit = RunEvents::Get().runnerHit.Listen([self](bool, int) {
        if (HitFeedback* h = self.get()) h->Play();
    });
}

// Takes the offset back and clears the flash here, because no later LateUpdate would finish them
// while the component is disabled.
void HitFeedback::OnDisable() {
    m_Hit.Reset();
    RemoveOffset();
    m_ShakeTime = -1;
    m_FlashTime = -1;
    if (Image* f = m_Flash.get()) f->color.a = 0;
}

// The flash root is created without a parent, so it has to be destroyed explicitly.
void HitFeedback::OnDestroy() {
    if (SceneObject* root = m_FlashRoot.get()) Destroy(root);
}

Vec3 HitFeedback::ShakeOffset(float t) {
    if (t < 0 || t >= k_ShakeSeconds) return {};
    // Falls linearly: at t = 0.15, half of 0.3, the amplitude is 0.12 * 0.5 = 0.06.
    const float amplitude = k_ShakeAmplitude * (1.0f - t / k_ShakeSeconds);
    // Two unrelated frequencies, so the shake does not read as a sway.
    return {amplitude * std::sin(t * 97.0f), amplitude * 0.6f * std::sin(t * 71.0f + 1.3f), 0};
}

float HitFeedback::FlashAlpha(float t) {
    if (t < 0 || t >= k_FlashSeconds) return 0;
    return k_FlashAlpha * (1.0f - t / k_FlashSeconds);
}

void HitFeedback::Play() {
    m_FlashTime = 0;
    // Built on the first hit and reused afterwards; between flashes it stays in place with zero
    // opacity.
    if (!m_Flash) {
        SceneObject* root = CreateObject("HitFlash");
        Canvas* canvas = root->AddComponent<Canvas>();
        canvas->sortOrder = k_FlashSortOrder;
        RectTransform::Require(*root)->StretchToParent();
        SceneObject* fill = CreateObject("Fill", &root->transform());
        RectTransform* rt = fill->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        Image* image = fill->AddComponent<Image>();
        image->raycastTarget = false;  // the flash never takes a touch
        m_Flash = image;
        m_FlashRoot = root;
    }
    if (Image* f = m_Flash.get()) f->color = Color{1.0f, 0.15f, 0.1f, FlashAlpha(0)};
    if (ReduceMotion::IsOn()) return;
    // A hit during a shake must undo the old offset while m_Camera still names the camera that
    // carries it.
    RemoveOffset();
    Camera* cam = Camera::main();
    m_Camera = cam ? &cam->transform() : nullptr;
    m_CameraParent = cam ? cam->transform().parent() : nullptr;
    m_ShakeTime = 0;
}

void HitFeedback::RemoveOffset() {
    Transform* cam = m_Camera.get();
    // Moved elsewhere meanwhile (the run ended): whoever moved it placed it afresh.
    if (cam && cam->parent() == m_CameraParent.get()) cam->SetLocalPosition(cam->localPosition() - m_Applied);
    m_Applied = {};
}

void HitFeedback::LateUpdate() {
    const float dt = Time::unscaledDeltaTime();
    if (m_FlashTime >= 0) {
        m_FlashTime += dt;
        // FlashAlpha gives 0 from k_FlashSeconds on, so the image is already transparent when the
        // timer goes idle.
        if (Image* f = m_Flash.get()) f->color.a = FlashAlpha(m_FlashTime);
        if (m_FlashTime >= k_FlashSeconds) m_FlashTime = -1;
    }
    if (m_ShakeTime < 0) return;
    // Undone before the end test, so offsets never add up and a finished shake leaves no
    // remainder.
    RemoveOffset();
    m_ShakeTime += dt;
    Transform* cam = m_Camera.get();
    if (m_ShakeTime >= k_ShakeSeconds || !cam || cam->parent() != m_CameraParent.get()) {
        m_ShakeTime = -1;
        return;
    }
    m_Applied = ShakeOffset(m_ShakeTime);
    cam->SetLocalPosition(cam->localPosition() + m_Applied);
}

}  // namespace game
