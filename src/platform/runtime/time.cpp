#include "platform/runtime/time.h"

#include "platform/runtime/engine.h"

namespace platform {

float Time::deltaTime() { return Engine::Get().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime(); }
double Time::time() { return Engine::Get().time(); }
double Time::unscaledTime() { return Engine::Get().unscaledTime(); }
float Time::timeScale() { return Engine::Get().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Get().SetTimeScale(scale); }
std::int64_t Time::frameCount() { return Engine::Get().frameCount(); }

}  // namespace platform
