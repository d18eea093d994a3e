// RewardEffects: the small celebrations of the menus. A sign ("+5", "-750")
// passes under a balance as it changes, icons fly from where a reward was won
// to the counter that banks it, and what was just bought swells once.
// Each root canvas gets its own, made on first use as the canvas's last child,
// so the effects draw over that canvas's popups and under the canvases above
// it (the shop over the loadout).
//
// Rules: effects never take a touch and go away by themselves; a widget that
// goes away mid-effect just ends it. With ReduceMotion on the sign stands
// still and only fades (it tells the player what changed), and the flights
// and the swell are left out.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/scene/scene.h"

namespace platform {
class Canvas;
class Graphic;
class RectTransform;
class Sprite;
}  // namespace platform

namespace game {

class RewardEffects final : public platform::Behaviour {
public:
    static constexpr float k_SignSeconds = 1.2f;    // a sign's life, fading over its second half
    static constexpr float k_SignTravel = 0.9f;     // counter heights a sign moves (up for a gain, down for a cost)
    static constexpr float k_FlightSeconds = 0.6f;  // one icon from the reward to the counter
    static constexpr float k_FlightStagger = 0.08f; // seconds between two icons of a flight
    static constexpr int k_MaxFlyers = 6;           // a big reward does not bury the screen in icons
    static constexpr float k_SwellSeconds = 0.4f;
    static constexpr float k_SwellScale = 1.15f;    // a bought item's size at the top of its swell

    static void DescribeFields(platform::FieldList<RewardEffects>& f) {}

    // The effects of the root canvas `widget` is under (made when missing);
    // null when it is under none.
    static RewardEffects* For(const platform::RectTransform& widget);
    // The effects of `canvas`'s root canvas (made when missing).
    static RewardEffects* On(platform::Canvas& canvas);

    // A sign of `delta` ("+5", "-750") under `counter`; nothing for 0.
    void Sign(const platform::RectTransform& counter, long long delta);
    // `count` icons (at most k_MaxFlyers) flying from `from` to `to`.
    void Fly(const platform::RectTransform& from, const platform::RectTransform& to, platform::Sprite* icon,
             int count);
    // One swell of `card` (the picture or button of a shop entry just bought).
    void Swell(platform::Transform& card);

    // Effects still under way (tests).
    int running() const { return static_cast<int>(m_Effects.size()); }
    // The sign's text for `delta`: "+5", "-750".
    static std::string SignText(long long delta);
    // How far (0..1) an icon is along its path `t` seconds after it left, eased
    // so it leaves quickly and slows into the counter.
    static float FlightProgress(float t);

    void Update() override;
    void OnDisable() override;

private:
    enum class Kind { Sign, Flyer, Swell };
    struct Effect {
        Kind kind;
        platform::Ref<platform::SceneObject> object;  // the sign's or flyer's own object
        platform::Ref<platform::Graphic> graphic;
        platform::Ref<platform::Transform> card;      // the swelling card
        platform::Vec2 from, to;                      // canvas units under this object
        float size = 0;                               // canvas units
        float t = 0;                                  // seconds; below 0 while waiting to start
    };
    // The root canvas's rectangle, which this one fills.
    platform::RectTransform* Frame() const;
    // A screen pixel in this object's canvas units.
    platform::Vec2 CanvasPoint(platform::Vec2 pixel) const;
    float CanvasUnits(float pixels) const;
    bool Step(Effect& e, float dt);  // false when it is over
    void End(Effect& e);
    std::vector<Effect> m_Effects;
};

}  // namespace game
