#pragma once

// The bodies of the main window's save and balance operations, Qt-free: what each does before,
// on and after the controller's worker. The window hands in the route steps and what it shows;
// the controller runs the result.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "app/frame_services.h"
#include "app/operation_controller.h"

namespace lumo {

struct SaveSteps {
    std::function<std::string()> target;  // owner: the file the save writes
    std::function<void()> clearResult;    // owner: forgets the previous route's result
    std::function<void()> write;          // worker: the save route
    std::function<bool()> written;        // owner: the route wrote the file
    // Owner: reports the error the route left, if any; true when there was one.
    std::function<bool()> reportError;
    std::function<void(std::exception_ptr)> reportFailure;  // owner: what the route threw
    std::function<void(std::uint32_t hints)> refresh;
    std::function<void()> ended;  // owner: after every save, written or not
};

// A new file adds a thumbnail (hint::kFileAdded), a replaced one renews its own
// (hint::kFileReplaced); `done` hears whether the file was written.
OperationController::Operation makeSaveOperation(SaveSteps steps,
                                                 std::function<void(bool saved)> done);

struct BalanceSteps {
    std::function<void()> prepare;              // owner: the camera in balance mode
    std::function<void()> measure;              // worker: the white or black balance measurement
    std::function<void()> abort;                // owner: a close asks the measurement to end
    std::function<void(int flag)> cameraAbort;  // the camera's abort request, cleared at the end
};

// `done` hears 1 and what the measurement threw.
OperationController::Operation makeBalanceOperation(BalanceSteps steps,
                                                    FrameServices::OperationDone done);

}  // namespace lumo
