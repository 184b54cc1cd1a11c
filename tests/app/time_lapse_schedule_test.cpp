/*
 * Drives TimeLapseSchedule with synthetic clock times: Start, then repeated Tick calls, each
 * answering Shoot, Wait or Ended, with ShotEnded after every Shoot. The tests check when shots
 * fall due, how stop requests, failed shots and overlapping shots end or continue a run, and the
 * texts it shows. Configurations read as {shots, hours, minutes, seconds, extra}. The "rest of
 * time" texts show that this last field adds that many seconds to the total.
 */
#include "app/time_lapse_schedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace lumo {
namespace {

using std::chrono::milliseconds;
using Step = TimeLapseSchedule::Step;
using End = TimeLapseSchedule::End;

// duration_cast truncates any fraction below one tick of Clock::Duration.
Clock::Duration at(double seconds) {
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds));
}

// Ticks every 200 ms from `from` to `to`; every shot asked for takes `shotSeconds` and ends with
// `succeeded`. Answers the times of the shots.
std::vector<double> run(TimeLapseSchedule& schedule, double from, double to, double shotSeconds,
                        bool succeeded = true) {
    std::vector<double> shots;
    // The loop stops as soon as the run has ended for any reason. Past that point the schedule
    // answers no further shots.
    for (double t = from; t <= to && schedule.Ending() == End::Running; t += 0.2) {
        if (schedule.Tick(at(t), false) == Step::Shoot) {
            shots.push_back(t);
            // The end of the shot is reported as shotSeconds later, while the loop's own tick
            // times keep advancing from t.
            schedule.ShotEnded(succeeded, at(t + shotSeconds));
        }
    }
    return shots;
}

TEST(TimeLapseScheduleTest, ShotsKeepToTheirScheduleWhateverTheyTake) {
    TimeLapseSchedule schedule({3, 0, 0, 10, 0});
    EXPECT_EQ(schedule.DescriptionText(), "time laps: 00:00:10\nTotalshots:   3 ");
    schedule.Start(at(100.3));
    // Before the first shot, the remaining time is 3 shots × 10 s.
    EXPECT_EQ(schedule.RestOfTimeText(), "rest of time: 00:00:30");
    const std::vector<double> shots = run(schedule, 100.4, 200, 0.9);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(shots[0], 101.0, 0.21);  // start (whole seconds) + 1 s
    EXPECT_NEAR(shots[1], 111.0, 0.21);  // then one interval after the previous due time
    EXPECT_NEAR(shots[2], 121.0, 0.21);
    EXPECT_EQ(schedule.Ending(), End::Completed);
    // A run that completes reports 0. A stopped run reports -2 (see below).
    EXPECT_EQ(schedule.Result(), 0);
    EXPECT_EQ(schedule.ShotsTaken(), 3u);
}

TEST(TimeLapseScheduleTest, TextsFollowTheRun) {
    TimeLapseSchedule schedule({3, 0, 0, 10, 2});
    schedule.Start(at(0));
    // 3 × 10 s plus the extra 2 s gives 32 s.
    EXPECT_EQ(schedule.RestOfTimeText(), "rest of time: 00:00:32");
    ASSERT_EQ(schedule.Tick(at(1), false), Step::Shoot);
    EXPECT_EQ(schedule.StatusText(), "captured:   0/  3          capturing");
    schedule.ShotEnded(true, at(1.5));
    // One counted shot takes one interval off the rest of time: 32 − 10 = 22.
    EXPECT_EQ(schedule.RestOfTimeText(), "rest of time: 00:00:22");
    // At 1.6 s the next shot is only due at 11 s.
    EXPECT_EQ(schedule.Tick(at(1.6), false), Step::Wait);
    EXPECT_EQ(schedule.StatusText(), "captured:   1/  3          clocking ");

    TimeLapseSchedule long_({9999, 99, 59, 59, 0});
    // 359999 s × 9999 shots = 3599630001 s, which is 999897 h 13 min 21 s. Hours are not wrapped
    // at 24 or 99.
    EXPECT_EQ(long_.RestOfTimeText(), "rest of time: 999897:13:21");
}

TEST(TimeLapseScheduleTest, StopBetweenShotsAndDuringAShot) {
    TimeLapseSchedule between({5, 0, 0, 10, 0});
    between.Start(at(0));
    run(between, 0, 5, 0.5);
    between.RequestStop();
    EXPECT_EQ(between.Ending(), End::Stopped);
    // A stop between shots takes effect at once.
    EXPECT_EQ(between.Result(), -2);
    EXPECT_EQ(between.StatusText(), "terminating operation. Please wait.");
    // Once the run has ended, every later Tick answers Ended, even one at a due time.
    EXPECT_EQ(between.Tick(at(11), false), Step::Ended);

    // STOP while a shot is under way: the shot finishes, nothing further is taken.
    TimeLapseSchedule during({5, 0, 0, 10, 0});
    during.Start(at(0));
    ASSERT_EQ(during.Tick(at(1), false), Step::Shoot);
    during.RequestStop();
    // The stop waits for the running shot: the run keeps the Running state until ShotEnded.
    EXPECT_EQ(during.Ending(), End::Running);
    EXPECT_EQ(during.Tick(at(1.2), false), Step::Wait);
    during.ShotEnded(true, at(3));
    EXPECT_EQ(during.Ending(), End::Stopped);
    EXPECT_EQ(during.Result(), -2);
    EXPECT_EQ(during.Tick(at(11), false), Step::Ended);
}

TEST(TimeLapseScheduleTest, FailedShotIsNotCountedAndTheRunGoesOnWithoutABurst) {
    TimeLapseSchedule schedule({3, 0, 0, 10, 0});
    schedule.Start(at(0));
    ASSERT_EQ(schedule.Tick(at(1), false), Step::Shoot);
    // The failure report stayed open for 34 s: the due times 11, 21 and 31 passed meanwhile.
    schedule.ShotEnded(false, at(35));
    EXPECT_EQ(schedule.ShotsTaken(), 0u);
    // A failed shot counts only among the failures and does not end the run.
    EXPECT_EQ(schedule.ShotsFailed(), 1u);
    EXPECT_EQ(schedule.Ending(), End::Running);
    ASSERT_EQ(schedule.Tick(at(35.2), false), Step::Shoot);  // one shot for the time missed
    schedule.ShotEnded(true, at(35.5));
    EXPECT_EQ(schedule.Tick(at(35.8), false), Step::Wait);
    // At 40.8 s the next due time, 41 s, has not yet come, although more than 5 s have passed
    // since the catch-up shot.
    EXPECT_EQ(schedule.Tick(at(40.8), false), Step::Wait);
    EXPECT_EQ(schedule.Tick(at(41.0), false), Step::Shoot);  // back on the 10 s grid
}

TEST(TimeLapseScheduleTest, ShotDueWhileTheLastStillRunsEndsTheRun) {
    TimeLapseSchedule schedule({3, 0, 0, 10, 0});
    schedule.Start(at(0));
    // The true argument says the previous shot is still running. A shot falling due then ends the
    // run as TooShort rather than waiting.
    EXPECT_EQ(schedule.Tick(at(1), true), Step::Ended);
    EXPECT_EQ(schedule.Ending(), End::TooShort);
    // TooShort still reports 0, the same Result as a completed run.
    EXPECT_EQ(schedule.Result(), 0);
    EXPECT_EQ(schedule.StatusText(), "too short intervals");
}

}  // namespace
}  // namespace lumo
