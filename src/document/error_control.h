#pragma once

// CKroErrorControl: the one place errors are reported. A valid code:sub-code pair is logged
// and shown in the error dialog; an invalid pair is ignored but still counts for the repeat
// rule, which ends the program when the same code is reported eleven times in a row.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "document/error_log.h"

namespace lumo {

// How the error control talks to the user; the Qt error dialog implements it.
class ErrorPresenter {
public:
    virtual ~ErrorPresenter() = default;
    // Shows the error dialog modally; false when it could not be created.
    virtual bool showErrorDialog(int code, int subCode, std::string_view message) = 0;
    virtual void showMessageBox(std::string_view text, std::string_view caption) = 0;
};

class CKroErrorControl {
public:
    static constexpr int kRepeatLimit = 10;  // the 11th report of one code in a row ends the run

    explicit CKroErrorControl(std::string logPath, ErrorPresenter* presenter = nullptr);

    void Report(int code, int subCode);

    // The message of a pair and whether the pair is valid.
    static std::string_view MessageFor(int code, int subCode, bool* valid = nullptr);

    void setPresenter(ErrorPresenter* presenter) { presenter_ = presenter; }
    // Adds the file, the reason and what to do after the message shown (not the one logged);
    // the detail answers empty for a code that concerns no file.
    void setDetail(std::function<std::string(int code, int subCode)> detail) {
        detail_ = std::move(detail);
    }
    // Ends the program; by default flushes the C streams and exits at once with status -1,
    // without running destructors, so running workers cannot trip over torn-down objects.
    void setExitAction(std::function<void(int)> action) { exit_ = std::move(action); }
    void setClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }

    int previousCode() const { return previousCode_; }
    std::uint16_t repeatCount() const { return repeat_; }
    const std::string& logPath() const { return log_.path(); }

private:
    ErrorLog log_;
    ErrorPresenter* presenter_;
    std::function<void(int)> exit_;
    std::function<std::time_t()> clock_;
    std::function<std::string(int, int)> detail_;
    bool havePrevious_ = false;
    int previousCode_ = 0;
    std::uint16_t repeat_ = 0;
};

}  // namespace lumo
