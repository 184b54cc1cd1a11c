/*
 * Turns clock ticks and shot reports into Shoot, Wait or Ended answers and status texts for one
 * time-lapse run. Start fixes the first due time, and Tick compares the clock with next_ to ask
 * for a shot. ShotEnded counts the result and then either ends the run or moves past due times
 * that went by meanwhile. RequestStop ends a run between shots at once, or leaves a flag so that
 * the shot under way ends it. Once end_ leaves Running it never returns to it, and Tick answers
 * only Ended.
 */
#include "app/time_lapse_schedule.h"

#include <chrono>
#include <cstdio>

namespace lumo {
namespace {

using std::chrono::seconds;

// Splits whole seconds into hours, minutes and seconds without wrapping the hours, so 90061 s
// gives "25:01:01".
std::string clockText(const char* format, std::int64_t total) {
    char text[96];
    std::snprintf(text, sizeof text, format, static_cast<long long>(total / 3600),
                  static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    return text;
}

}  // namespace

// The interval in whole seconds, computed in 64 bits so that large hour counts cannot overflow: 1
// h 2 min 3 s gives 3723 s.
TimeLapseSchedule::TimeLapseSchedule(Plan plan) : plan_(plan) {
    interval_ = seconds(static_cast<std::int64_t>(plan_.hours) * 3600 +
                        static_cast<std::int64_t>(plan_.minutes) * 60 +
                        static_cast<std::int64_t>(plan_.seconds));
}

void TimeLapseSchedule::Start(Clock::Duration now) {
    started_ = true;
    // The clock is floored to whole seconds and one second is added, so a start at 12.7 s makes
    // the first shot due at 13 s.
    next_ = std::chrono::floor<seconds>(now) + seconds(1);
}

void TimeLapseSchedule::setCapturedStatus(bool capturing) {
    char text[96];
    std::snprintf(text, sizeof text, "captured: %3u/%3u          %s", taken_, plan_.shots,
                  capturing ? "capturing" : "clocking ");
    status_ = text;
}

TimeLapseSchedule::Step TimeLapseSchedule::Tick(Clock::Duration now, bool captureRunning) {
    if (end_ != End::Running) {
        return Step::Ended;
    }
    // No shot is asked for before Start, while a shot is under way, or once a stop waits for that
    // shot to end.
    if (!started_ || stopRequested_ || shooting_) {
        return Step::Wait;
    }
    if (now >= next_) {
        // The next shot is due while a capture still runs, so the interval is shorter than a shot,
        // and the run ends.
        if (captureRunning) {
            status_ = "too short intervals";
            end_ = End::TooShort;
            return Step::Ended;
        }
        shooting_ = true;
        // The due time advances from the previous due time rather than from now, so the time a
        // shot takes does not shift later shots.
        next_ += interval_;
        setCapturedStatus(true);
        return Step::Shoot;
    }
    // shotJustCompleted_ starts true, so the first tick before the first shot already fills the
    // status with "0/N clocking".
    if (shotJustCompleted_) {
        setCapturedStatus(captureRunning);
        shotJustCompleted_ = false;
    }
    return Step::Wait;
}

void TimeLapseSchedule::ShotEnded(bool succeeded, Clock::Duration now) {
    if (!shooting_) {
        return;
    }
    shooting_ = false;
    // A stop asked for during the shot ends the run without counting that shot.
    if (stopRequested_) {
        end_ = End::Stopped;
        return;
    }
    if (succeeded) {
        ++taken_;
    } else {
        ++failed_;
    }
    shotJustCompleted_ = true;
    // Only successful shots count toward the plan, so failed shots make the run last longer.
    if (taken_ >= plan_.shots) {
        end_ = End::Completed;
        return;
    }
    // A zero interval would make the loop below endless. Example: a shot due at 10 s is taken and
    // next_ moves to 15 s; the shot ends at 23 s; the loop moves next_ to 20 s and stops because
    // 25 > 23. The next tick shoots at once, and 15 s is skipped.
    if (interval_ > Clock::Duration::zero()) {
        while (next_ + interval_ <= now) {
            next_ += interval_;
        }
    }
}

void TimeLapseSchedule::RequestStop() {
    if (end_ != End::Running) {
        return;
    }
    stopRequested_ = true;
    status_ = "terminating operation. Please wait.";
    if (!shooting_) {
        end_ = End::Stopped;
    }
}

std::string TimeLapseSchedule::DescriptionText() const {
    char text[96];
    std::snprintf(text, sizeof text, "time laps: %02u:%02u:%02u\nTotalshots: %3u ", plan_.hours,
                  plan_.minutes, plan_.seconds, plan_.shots);
    return text;
}

std::string TimeLapseSchedule::RestOfTimeText() const {
    const std::int64_t left = plan_.shots > taken_ ? plan_.shots - taken_ : 0;
    // Shots left times the interval plus the exposure's whole seconds: 3 left at 10 s with a 2 s
    // exposure gives 32 s, shown as "00:00:32".
    const std::int64_t total =
        left * std::chrono::duration_cast<seconds>(interval_).count() + plan_.minimumInterval;
    return clockText("rest of time: %02lld:%02lld:%02lld", total);
}

}  // namespace lumo
