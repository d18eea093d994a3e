// The inline callable that holds completion handlers: a small capture stays
// inside it, a large one still works from the heap, and moving it hands the
// captured state over exactly once.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/core/inline_function.h"

using platform::InlineFunction;

TEST(InlineFunction, SmallAndLargeCapturesCallAndMoveOnce) {
    auto counter = std::make_shared<int>(0);
    auto small = [counter] { ++*counter; };
    std::array<char, 200> padding{};
    auto large = [counter, padding] { *counter += 10 + padding[0]; };
    static_assert(InlineFunction<void(), 48>::Fits<decltype(small)>());
    static_assert(!InlineFunction<void(), 48>::Fits<decltype(large)>());

    std::vector<InlineFunction<void(), 48>> list;
    list.emplace_back(small);
    list.emplace_back(large);
    for (int i = 0; i < 20; ++i) list.emplace_back(small);  // the vector moves them as it grows
    for (auto& f : list) f();
    EXPECT_EQ(*counter, 1 + 10 + 20);
    EXPECT_EQ(counter.use_count(), 3 + 22);  // ours, the two lambdas, one copy each: none leaked by the moves

    InlineFunction<void(), 48> moved = std::move(list[1]);
    EXPECT_FALSE(list[1]);
    moved();
    EXPECT_EQ(*counter, 41);
    list.clear();
    EXPECT_EQ(counter.use_count(), 4);  // of the list, `moved` alone still holds its capture
}
