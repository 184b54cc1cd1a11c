/*
 * Reports an error pair. The repeat count is updated first. A pair the table knows is then logged,
 * and only when a presenter is set are log failures and the error dialog shown.
 */
#include "document/error_control.h"

#include <cstdio>
#include <cstdlib>

#include "document/error_table.h"
#include "document/message_strings.h"

namespace lumo {
namespace {

// fflush(nullptr) flushes every open C output stream before _Exit ends the process without running
// atexit handlers or destructors.
[[noreturn]] void exitNow(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace

CKroErrorControl::CKroErrorControl(std::string logPath, ErrorPresenter* presenter)
    : log_(std::move(logPath)),
      presenter_(presenter),
      exit_(exitNow),
      clock_([] { return std::time(nullptr); }) {}

std::string_view CKroErrorControl::MessageFor(int code, int subCode, bool* valid) {
    return errorMessage(code, subCode, valid);
}

void CKroErrorControl::Report(int code, int subCode) {
    // Only the code is compared, not the sub-code. 110:1 followed by 110:2 counts as a repeat,
    // while a different code in between starts the count again at 0.
    if (havePrevious_ && code == previousCode_) {
        ++repeat_;
    } else {
        havePrevious_ = true;
        previousCode_ = code;
        repeat_ = 0;
    }
    bool valid = false;
    const std::string_view message = MessageFor(code, subCode, &valid);
    // This test comes before the validity test, so invalid pairs count too. The first report
    // leaves repeat_ at 0, so the eleventh report in a row reaches 10.
    if (repeat_ >= kRepeatLimit) {
        exit_(-1);
        return;  // reached only when a test replaced the exit action
    }
    if (!valid) {
        return;
    }
    const ErrorLog::Result logged = log_.append(code, subCode, message, clock_());
    if (presenter_ == nullptr) {
        return;
    }
    if (logged == ErrorLog::Result::ReadError) {
        presenter_->showMessageBox("Log Read Error", kCaptionError);
    } else if (logged == ErrorLog::Result::WriteError) {
        presenter_->showMessageBox("Log Write Error", kCaptionError);
    }
    // The detail is added after logging, so it reaches the dialog only and never the log.
    std::string shown(message);
    if (detail_) {
        if (const std::string detail = detail_(code, subCode); !detail.empty()) {
            shown += " \u2014 " + detail;
        }
    }
    if (!presenter_->showErrorDialog(code, subCode, shown)) {
        presenter_->showMessageBox("Error Dialog Init Error", kCaptionError);
    }
}

}  // namespace lumo
