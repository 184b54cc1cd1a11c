#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <functional>
#include <utility>

namespace lumo {

// Queues `call` to run later on the thread of `context` (the UI thread for widgets), also when
// the caller is already there. Dropped when `context` is destroyed before it runs.
inline void postToUi(QObject* context, std::function<void()> call) {
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

// Runs `call` on the thread of `context`: at once when the caller is there, else queued.
inline void runOnUi(QObject* context, std::function<void()> call) {
    if (QThread::currentThread() == context->thread()) {
        call();
    } else {
        postToUi(context, std::move(call));
    }
}

}  // namespace lumo
