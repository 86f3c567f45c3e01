#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace {

using namespace engine;

// Counts live copies; a copy made without a constructor shows as one destruction too many.
struct Token {
    static inline int alive = 0;
    Token() { ++alive; }
    Token(const Token&) { ++alive; }
    Token(Token&&) noexcept { ++alive; }
    ~Token() { --alive; }
};

Routine AwaitCondition(std::function<bool()> predicate, bool until) {
    if (until)
        co_await WaitUntil{std::move(predicate)};
    else
        co_await WaitWhile{std::move(predicate)};
}

TEST(RoutineAwaitTemporary, APredicateAwaitedInPlaceIsDestroyedOnce) {
    for (bool until : {true, false}) {
        {
            World world;
            int calls = 0;
            Token token;
            // The predicate owns a copy of the token; the routine ends on its third check.
            std::function<bool()> predicate = [token, &calls, until] { return until == (++calls >= 3); };
            world.Routines().Start(AwaitCondition(std::move(predicate), until));
            world.StepFrames(5);
            EXPECT_EQ(calls, 3);
            EXPECT_EQ(Token::alive, 1) << "only the local token is left once the routine ended";
        }
        EXPECT_EQ(Token::alive, 0);
    }
}

}  // namespace
