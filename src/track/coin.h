// Coin: the component on every coin and premium pickup, and the home of the
// run's one pool of ordinary coins.
//
// Rules: ordinary coins (isPremium false) come from and go back to
// `coinPool()`; premium pickups are instantiated through the asset loader and
// released through it. The pool is replaced at the start of every run that
// is not a rerun and dropped when the run ends. It belongs to the running
// engine (its coins are that engine's objects), so a new engine starts
// without one.
#pragma once

#include <memory>

#include "character/collectable.h"
#include "platform/scene/scene.h"
#include "track/pooler.h"

namespace game {

class Coin : public Collectable {
public:
    // The pool of ordinary coins of the current run; null outside a run (and
    // when no engine runs).
    static Pooler* coinPool();
    // Makes `pool` the run's coin pool, dropping the previous one; null drops it.
    static void SetCoinPool(std::unique_ptr<Pooler> pool);

    // True on the premium-currency pickup (set in the template).
    bool isPremium = false;

    bool premium() const override { return isPremium; }
    // A premium pickup is released to the asset loader; an ordinary coin goes
    // back to the run's pool, or is destroyed when no run holds one.
    void Collect() override;

    static void DescribeFields(platform::FieldList<Coin>& f) {
        f.Inherit<platform::Behaviour>();
        f.Add("isPremium", &Coin::isPremium);
    }
};

}  // namespace game
