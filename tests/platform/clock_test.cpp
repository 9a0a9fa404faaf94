// clock_test.cpp -- the virtual clock that headless runs and tests pace frames with
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

class VirtualClock : public testing::Test {
protected:
    void TearDown() override { Use_Virtual_Clock(0, 0); }
};

TEST_F(VirtualClock, MovesOnlyBySleepsAndAdvances)
{
    // Start beyond 32 bits: nothing in the clock may wrap there.
    const uint64_t start = (1ull << 32) - 5;
    Use_Virtual_Clock(1, start);
    EXPECT_EQ(Is_Virtual_Clock(), 1);
    EXPECT_EQ(Get_Time_Ms(), start);
    Sleep_Ms(1);
    Sleep_Ms(16);
    EXPECT_EQ(Get_Time_Ms(), start + 17);
    Sleep_Ms(-3);   // a negative wait is no wait
    Sleep_Ms(0);
    EXPECT_EQ(Get_Time_Ms(), start + 17);
    Advance_Virtual_Clock(1000);
    EXPECT_EQ(Get_Time_Ms(), start + 1017);
}

// A scripted run seeds its random numbers from the calendar: on the virtual
// clock that is the clock's own seconds, the same on every run.
TEST_F(VirtualClock, CalendarFollowsTheVirtualClock)
{
    Use_Virtual_Clock(1, 5500);
    EXPECT_EQ(Get_Calendar_Seconds(), 5);
    Advance_Virtual_Clock(2600);
    EXPECT_EQ(Get_Calendar_Seconds(), 8);
    Use_Virtual_Clock(0, 0);
    EXPECT_GT(Get_Calendar_Seconds(), 1000000000);   // the real calendar again
}

TEST_F(VirtualClock, RealClockIsMonotonic)
{
    Use_Virtual_Clock(0, 0);
    uint64_t a = Get_Time_Ms();
    Sleep_Ms(2);
    uint64_t b = Get_Time_Ms();
    EXPECT_GE(b, a + 1);
}

}  // namespace
