/*
 * Builds the controller's save and balance operations from the owner's steps. Each step set is
 * moved into shared storage, so the begin, work, abort and finished callbacks all reach the same
 * copy. Before the worker writes, the save checks whether its target exists, so that its end can
 * refresh with a replaced-file or an added-file hint.
 */
#include "app/frame_operations.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "document/hint_bits.h"

namespace lumo {

OperationController::Operation makeSaveOperation(SaveSteps steps,
                                                 std::function<void(bool saved)> done) {
    auto shared = std::make_shared<SaveSteps>(std::move(steps));
    // Set in begin, before the work runs, so it records whether the file existed before this save.
    auto existed = std::make_shared<bool>(false);
    OperationController::Operation save;
    save.kind = OperationKind::Save;
    save.begin = [shared, existed] {
        std::error_code ec;
        *existed = std::filesystem::exists(shared->target(), ec);
        shared->clearResult();
        return true;
    };
    save.work = [shared] { shared->write(); };
    save.finished = [shared, existed, done = std::move(done)](std::exception_ptr failure) {
        bool saved = false;
        // When the route left an error, only that error is reported: neither a thrown failure nor
        // a refresh follows, and saved stays false.
        if (!shared->reportError()) {
            if (failure) {
                shared->reportFailure(failure);
            } else {
                saved = shared->written();
                shared->refresh(*existed ? hint::kFileReplaced : hint::kFileAdded);
            }
        }
        shared->ended();
        if (done) {
            done(saved);
        }
    };
    return save;
}

OperationController::Operation makeBalanceOperation(BalanceSteps steps,
                                                    FrameServices::OperationDone done) {
    auto shared = std::make_shared<BalanceSteps>(std::move(steps));
    OperationController::Operation balance;
    balance.kind = OperationKind::Balance;
    balance.begin = [shared] {
        shared->prepare();
        return true;
    };
    balance.work = [shared] { shared->measure(); };
    balance.abort = [shared] { shared->abort(); };
    balance.finished = [shared, done = std::move(done)](std::exception_ptr failure) {
        // The abort request is cleared whether the measurement succeeded, threw or was aborted.
        shared->cameraAbort(0);
        if (done) {
            done(1, failure);
        }
    };
    return balance;
}

}  // namespace lumo
