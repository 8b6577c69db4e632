#include "platform/KeyState.h"
#include "platform/ProgramState.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gb {
namespace {

struct Counter {
    int value = 7;
    std::vector<std::string> names;
};
struct Late {
    int value = 5;
};

TEST(ProgramState, AScopeStartsEveryPartFreshAndGivesBackWhatWasThere) {
    Counter& counter = ProgramPart<Counter>();
    EXPECT_EQ(&counter, &ProgramPart<Counter>()); // one part per type, at one address
    counter.value = 1;
    counter.names = {"夏"};
    SimulateKeyState(VK_LEFT, true);
    {
        ScopedProgramState outer;
        EXPECT_EQ(counter.value, 7);
        EXPECT_TRUE(counter.names.empty());
        EXPECT_EQ(GetKeyState(VK_LEFT), 0); // the tracked keys are part of the state
        counter.value = 2;
        {
            ScopedProgramState inner;
            EXPECT_EQ(counter.value, 7);
            counter.value = 3;
        }
        EXPECT_EQ(counter.value, 2);

        // A part first asked for inside a scope is back at its defaults afterwards.
        ProgramPart<Late>().value = 9;
    }
    EXPECT_EQ(counter.value, 1);
    EXPECT_EQ(counter.names, std::vector<std::string>{"夏"});
    EXPECT_EQ(ProgramPart<Late>().value, 5);
    EXPECT_NE(GetKeyState(VK_LEFT) & 0x8000, 0);
    SimulateKeyState(VK_LEFT, false);
}

} // namespace
} // namespace gb
