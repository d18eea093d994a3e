/*
 * Connects a consent panel's controls and its own start to the shared Consent logic, handing over
 * two scene references and keeping no answer itself.
 */
#include "ads/gdpr.h"

#include "ads/consent.h"

using namespace platform;

namespace game {

RUNNER_REGISTER_TYPE(GDPR)

void GDPR::DescribeFields(FieldList<GDPR>& f) {
    f.Inherit<Behaviour>();
    f.Add("GDPRObj", &GDPR::GDPRObj);
    f.Add("AdsManager", &GDPR::AdsManager);
    f.Operation("Continue", &GDPR::Continue);
    f.Operation("Refuse", &GDPR::Refuse);
}

void GDPR::Start() {
    Consent::EnsureEntry();
    StartRoutine(GDPRShow());
}

// Hands over Refs, not raw pointers, because either object may be destroyed during the wait.
Routine GDPR::GDPRShow() { return Consent::Decide(AdsManager, GDPRObj); }

void GDPR::Continue() { Consent::Agree(AdsManager.get(), GDPRObj.get()); }

void GDPR::Refuse() { Consent::Refuse(AdsManager.get(), GDPRObj.get()); }

}  // namespace game
