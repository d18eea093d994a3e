// The process-wide routine host for code without a component of its own:
// it runs what it is given, lives in the persistent scene, and is made again
// after it was disabled.
#include <gtest/gtest.h>

#include "platform/runtime/coroutine_handler.h"
#include "platform/runtime/routine.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"

using namespace platform;

namespace coroutine_handler_test {

using CoroutineHandlerTest = testing_support::EngineFixture;

TEST_F(CoroutineHandlerTest, RoutineHostIsPersistentAndRemadeAfterItWasDisabled) {
    bool ran = false;
    auto job = [](bool& flag) -> Routine {
        co_await NextFrame();
        flag = true;
    };
    RoutineHandle h = CoroutineHandler::StartStaticCoroutine(job(ran));
    EXPECT_TRUE(h);
    CoroutineHandler* host = CoroutineHandler::instance();
    EXPECT_EQ(host->name(), "CoroutineHandler");
    EXPECT_EQ(host->sceneObject().scene(), &SceneGraph::Get().PersistentScene());
    Step(2);
    EXPECT_TRUE(ran);

    Ref<SceneObject> old(&host->sceneObject());
    host->SetEnabled(false);
    Step();
    EXPECT_FALSE(old);
    CoroutineHandler* again = CoroutineHandler::instance();
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(again->isActiveAndEnabled());
}

}  // namespace coroutine_handler_test
