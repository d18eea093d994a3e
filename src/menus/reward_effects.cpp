/*
 * Plays short effects over a canvas: a signed amount under a counter, icons flying to a counter,
 * and a card that swells. For and On find or make one layer under the outermost canvas; Sign, Fly
 * and Swell queue effects on it, and Update advances them until Step returns false and End cleans
 * up. Signs and flyers have objects made for them here, while a swell only borrows the caller's
 * card.
 */
#include "menus/reward_effects.h"

#include <algorithm>
#include <cmath>

#include "character/reduce_motion.h"
#include "platform/render/sprite.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui.h"

namespace game {

using namespace platform;

namespace {

constexpr const char* k_EffectsName = "RewardEffects";
const Color k_GainColor{1.0f, 0.86f, 0.3f, 1};
const Color k_CostColor{1.0f, 0.5f, 0.45f, 1};
const Color k_SignOutline{0.08f, 0.1f, 0.18f, 0.9f};

// The outermost canvas above `t` (its own included).
Canvas* RootCanvasOf(const Transform& start) {
    Canvas* root = nullptr;
    // The walk goes on past the first canvas, so with nested canvases the last one found, the
    // outermost, wins.
    for (const Transform* t = &start; t; t = t->parent())
        if (Canvas* c = t->sceneObject().GetComponent<Canvas>()) root = c;
    return root;
}

float Fade(float t, float seconds) {
    // Opaque for the first half, then linear to zero: three quarters of the way through, alpha is
    // 0.5.
    const float k = t / seconds;
    return k < 0.5f ? 1.0f : std::max(0.0f, 1.0f - (k - 0.5f) * 2.0f);
}

}  // namespace

RUNNER_REGISTER_TYPE(RewardEffects)

RewardEffects* RewardEffects::For(const RectTransform& widget) {
    // A widget with no canvas above it yields null, so callers must test the result.
    Canvas* canvas = RootCanvasOf(widget.transform());
    return canvas ? On(*canvas) : nullptr;
}

RewardEffects* RewardEffects::On(Canvas& canvas) {
    Canvas* top = RootCanvasOf(canvas.transform());
    Transform& root = (top ? *top : canvas).transform();
    Transform* existing = root.Find(k_EffectsName);
    RewardEffects* effects = existing ? existing->sceneObject().GetComponent<RewardEffects>() : nullptr;
    if (!effects) {
        SceneObject* o = CreateObject(k_EffectsName, &root);
        // Stretching puts this layer's bottom left corner on the canvas's corner, the origin that
        // CanvasPoint measures from and the effects anchor to.
        RectTransform::Require(*o)->StretchToParent();
        effects = o->AddComponent<RewardEffects>();
    }
    // Over the popups opened since the last effect.
    effects->transform().SetAsLastSibling();
    return effects;
}

RectTransform* RewardEffects::Frame() const {
    Transform* parent = transform().parent();
    return parent ? parent->sceneObject().GetComponent<RectTransform>() : nullptr;
}

std::string RewardEffects::SignText(long long delta) {
    // to_string already writes the minus, so only gains need a sign added: 50 becomes "+50", -50
    // stays "-50".
    std::string text = std::to_string(delta);
    if (delta > 0) text.insert(text.begin(), '+');
    return text;
}

float RewardEffects::FlightProgress(float t) {
    if (t <= 0) return 0;
    if (t >= k_FlightSeconds) return 1;
    const float k = t / k_FlightSeconds;
    // Fast at first, slowing on arrival: at half the time, three quarters of the path is done.
    return 1.0f - (1.0f - k) * (1.0f - k);
}

// Measured on the canvas this stretches over: this object itself may not have
// been laid out yet (made this frame).
Vec2 RewardEffects::CanvasPoint(Vec2 pixel) const {
    auto* rt = Frame();
    if (!rt) return pixel;
    const Rect& r = rt->screenRect();
    const Vec2 s = rt->screenScale();
    // With the canvas corner at x 100 and a scale of 2, pixel 300 becomes 100 units. The floor
    // avoids dividing by a zero scale.
    return {(pixel.x - r.x) / std::max(s.x, 1e-4f), (pixel.y - r.y) / std::max(s.y, 1e-4f)};
}

float RewardEffects::CanvasUnits(float pixels) const {
    auto* rt = Frame();
    const float s = rt ? rt->screenScale().y : 1.0f;
    return pixels / std::max(s, 1e-4f);
}

void RewardEffects::Sign(const RectTransform& counter, long long delta) {
    if (delta == 0) return;
    const Rect& box = counter.screenRect();
    const float height = CanvasUnits(box.height);
    SceneObject* o = CreateObject("Sign", &transform());
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->sizeDelta = {CanvasUnits(std::max(box.width, box.height * 3)), height};
    Text* text = o->AddComponent<Text>();
    text->text = SignText(delta);
    text->alignment = TextAnchor::MiddleCenter;
    text->wrap = false;
    const Text* counterText = dynamic_cast<const Text*>(counter.graphic());
    // Without a text on the counter the size comes from its height: 40 units give 28.
    text->fontSize = std::max(12, static_cast<int>(counterText ? counterText->fontSize : height * 0.7f));
    text->color = delta > 0 ? k_GainColor : k_CostColor;
    text->outlineColor = k_SignOutline;
    text->outlineWidth = std::max(2.0f, text->fontSize * 0.08f);
    Effect e{Kind::Sign, Ref<SceneObject>(o), Ref<Graphic>(text), {}, {}, {}, height, 0};
    // Just under the counter: a gain rises into it, a cost sinks away from it.
    const Vec2 under = CanvasPoint({box.center().x, box.y}) - Vec2{0, height * 0.6f};
    // A gain starts one travel below the resting point and ends one above; a cost starts there and
    // sinks two. Both cover the same distance, and with reduced motion the sign just fades in
    // place.
    const float travel = ReduceMotion::IsOn() ? 0.0f : height * k_SignTravel * 0.5f;
    e.from = under - Vec2{0, delta > 0 ? travel : 0.0f};
    e.to = under + Vec2{0, delta > 0 ? travel : -2 * travel};
    rt->anchoredPosition = e.from;
    m_Effects.push_back(e);
}

void RewardEffects::Fly(const RectTransform& from, const RectTransform& to, Sprite* icon, int count) {
    if (ReduceMotion::IsOn() || count <= 0) return;
    const Vec2 start = CanvasPoint(from.screenRect().center());
    const Vec2 end = CanvasPoint(to.screenRect().center());
    const float size = CanvasUnits(std::max(to.screenRect().height, 24.0f));
    for (int i = 0; i < std::min(count, k_MaxFlyers); ++i) {
        SceneObject* o = CreateObject("Flyer", &transform());
        RectTransform* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = {size, size};
        rt->anchoredPosition = start;
        Image* image = o->AddComponent<Image>();
        image->sprite = icon;
        image->preserveAspect = true;
        image->raycastTarget = false;
        image->color.a = 0;  // shown once it leaves
        // Each icon leaves a little to the side of the last, so they read as several.
        const Vec2 spread{(static_cast<float>(i % 3) - 1.0f) * size * 0.4f, static_cast<float>(i / 3) * size * 0.3f};
        // Offsets run in rows of three: at size 50, icon 4 starts 0 sideways and 15 up. The
        // negative start time holds each icon back, still transparent, until Step has counted it
        // up to zero.
        m_Effects.push_back({Kind::Flyer, Ref<SceneObject>(o), Ref<Graphic>(image), {}, start + spread, end, size,
                             -k_FlightStagger * static_cast<float>(i)});
    }
}

void RewardEffects::Swell(Transform& card) {
    if (ReduceMotion::IsOn()) return;
    for (Effect& e : m_Effects)
        if (e.kind == Kind::Swell && e.card.get() == &card) {
            // A second swell on the same card restarts the running one; two entries would both
            // write its scale, and the first to end would reset it under the other.
            e.t = 0;
            return;
        }
    Effect e{Kind::Swell, {}, {}, Ref<Transform>(&card), {}, {}, 0, 0};
    m_Effects.push_back(e);
}

bool RewardEffects::Step(Effect& e, float dt) {
    e.t += dt;
    if (e.kind == Kind::Swell) {
        Transform* card = e.card.get();
        if (!card || e.t >= k_SwellSeconds) return false;
        // Half a sine wave: scale 1 at the start, k_SwellScale at mid-time, then back towards 1.
        // It overwrites the card's scale, so a card is expected to rest at one.
        const float s = 1.0f + (k_SwellScale - 1.0f) * std::sin(3.14159265f * e.t / k_SwellSeconds);
        card->SetLocalScale(Vec3{s, s, 1});
        return true;
    }
    SceneObject* o = e.object.get();
    Graphic* g = e.graphic.get();
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    // An object destroyed elsewhere simply ends its effect.
    if (!rt || !g) return false;
    if (e.kind == Kind::Sign) {
        if (e.t >= k_SignSeconds) return false;
        const float k = std::min(1.0f, e.t / k_SignSeconds);
        const float eased = 1.0f - (1.0f - k) * (1.0f - k);
        rt->anchoredPosition = e.from + (e.to - e.from) * eased;
        g->color.a = Fade(e.t, k_SignSeconds);
        return true;
    }
    if (e.t < 0) return true;  // waiting for its turn
    if (e.t >= k_FlightSeconds) return false;
    // Up and over towards the counter: a bow above the straight line.
    const float p = FlightProgress(e.t);
    const Vec2 line = e.from + (e.to - e.from) * p;
    // The bow is zero at both ends and highest at mid-path. A 200 unit rise with size 40 gives 90
    // units; a 400 unit rise would give 140 and is capped at 120.
    const float bow = std::sin(3.14159265f * p) * std::min(120.0f, std::fabs(e.to.y - e.from.y) * 0.25f + e.size);
    rt->anchoredPosition = line + Vec2{-bow * 0.5f, bow * 0.3f};
    const float s = 1.25f - 0.45f * p;  // shrinks into the counter
    rt->sizeDelta = {e.size * s, e.size * s};
    // Fades over the last tenth of the path, not of the time: at 0.95, alpha is 0.5.
    g->color.a = p < 0.9f ? 1.0f : (1.0f - p) * 10.0f;
    return true;
}

void RewardEffects::End(Effect& e) {
    // Step stops before writing a final scale, so the card is put back to exactly one here, also
    // when a swell is cut short.
    if (Transform* card = e.card.get()) card->SetLocalScale(Vec3::One());
    if (SceneObject* o = e.object.get()) Destroy(o);
}

void RewardEffects::Update() {
    // Unscaled time keeps effects moving while the game's time scale is zero.
    const float dt = Time::unscaledDeltaTime();
    for (std::size_t i = 0; i < m_Effects.size();) {
        if (Step(m_Effects[i], dt)) {
            ++i;
            continue;
        }
        End(m_Effects[i]);
        // The index stays put, because the next effect has moved into this slot.
        m_Effects.erase(m_Effects.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void RewardEffects::OnDisable() {
    // Updates stop while disabled, so effects are ended now rather than leaving a card half
    // swollen or icons hanging in mid-flight.
    for (Effect& e : m_Effects) End(e);
    m_Effects.clear();
}

}  // namespace game
