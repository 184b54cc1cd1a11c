#pragma once

#include <cstdint>
#include <string>

#include "base/clock.h"

namespace lumo {

// The plan and the running state of one time-lapse run, without a window: the run window ticks
// it every 200 ms with the program clock (tests with a virtual one) and shows its texts.
//
// Shots are due at start + 1 s and then one interval after the previous due time, so the
// schedule never drifts with the time a shot takes. A shot that fails is not counted and the
// run goes on with the next due shot; a shot that comes due while the previous one still runs
// ends the run ("too short intervals"). STOP ends the run at once between shots, or when the
// shot under way has ended.
class TimeLapseSchedule {
public:
    struct Plan {
        std::uint32_t shots = 0;
        std::uint32_t hours = 0;
        std::uint32_t minutes = 0;
        std::uint32_t seconds = 0;
        std::int64_t minimumInterval = 0;  // whole seconds of the exposure
    };
    enum class Step { Wait, Shoot, Ended };
    enum class End { Running, Completed, Stopped, TooShort };

    explicit TimeLapseSchedule(Plan plan);

    // The run begins: the first shot is due one second after `now` taken in whole seconds.
    void Start(Clock::Duration now);
    // One tick. Shoot: the caller takes a shot now and reports its end through ShotEnded.
    // captureRunning: a shot of the program is still under way.
    Step Tick(Clock::Duration now, bool captureRunning);
    // The shot asked for by Tick ended. A failed shot is not counted; due times that passed
    // meanwhile (a long failure report) are skipped rather than caught up in a burst.
    void ShotEnded(bool succeeded, Clock::Duration now);
    void RequestStop();

    End Ending() const { return end_; }
    bool IsShooting() const { return shooting_; }
    std::uint32_t ShotsTaken() const { return taken_; }
    std::uint32_t ShotsFailed() const { return failed_; }
    const Plan& GetPlan() const { return plan_; }
    // The window's result: -2 after STOP, else 0.
    int Result() const { return end_ == End::Stopped ? -2 : 0; }

    // "time laps: hh:mm:ss\nTotalshots: nnn "
    std::string DescriptionText() const;
    const std::string& StatusText() const { return status_; }
    // "rest of time: hh:mm:ss" (hours include whole days).
    std::string RestOfTimeText() const;

private:
    void setCapturedStatus(bool capturing);

    Plan plan_;
    Clock::Duration interval_{};
    Clock::Duration next_{};
    bool started_ = false;
    bool shooting_ = false;
    bool stopRequested_ = false;
    bool shotJustCompleted_ = true;
    std::uint32_t taken_ = 0;
    std::uint32_t failed_ = 0;
    End end_ = End::Running;
    std::string status_;
};

}  // namespace lumo
