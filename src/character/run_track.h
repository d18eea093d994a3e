// RunTrack: the track as the runner sees it. The character's controller,
// collider and power-ups read the run's speed and distance through it and
// ask it to stop and start moving; the track manager is the one
// implementation. The character knows no more of the track than this, so
// the track may drive the character without the two folders knowing each
// other both ways.
//
// Rules: the running engine has at most one current track, the last one
// that woke or was enabled; `current()` reads empty once it is destroyed.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/scene/scene.h"

namespace game {

class RunTrack : public platform::Behaviour {
public:
    // Applied to the base multiplier every moving frame, in subscription
    // order: each listener changes the multiplier it is handed in place.
    platform::Event<int&> modifyMultiply;

    // The current track of the running engine, or null.
    static RunTrack* current();

    // Units per second the runner moves along the track.
    virtual float speed() const = 0;
    // 0 at the lowest speed, 1 at the highest.
    virtual float speedRatio() const = 0;
    // Units run since the start of the run.
    virtual float worldDistance() const = 0;
    // The run's score so far.
    virtual int score() const = 0;
    // True while the track moves the runner forward.
    virtual bool isMoving() const = 0;
    // True during the tutorial's run.
    virtual bool isTutorial() const = 0;
    // Units between the middles of two lanes.
    virtual float laneWidth() const = 0;
    // themeName of the run's theme, empty before one is set.
    virtual std::string currentThemeName() const = 0;
    // Stops the runner where it is (a hit, a pause).
    virtual void StopMove() = 0;
    // Moves the runner again; `isRestart` starts over at the lowest speed.
    virtual void StartMove(bool isRestart = true) = 0;

protected:
    // Makes this the current track (the implementation's Awake and OnEnable).
    void BecomeCurrent(bool onlyIfNone);
    // Lets go of being the current track (the implementation's OnDestroy).
    void StopBeingCurrent();
};

}  // namespace game
