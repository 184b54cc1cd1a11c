#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace lumo {

// Turns SIGTERM, SIGHUP and SIGINT (the session ending, the terminal closing, Ctrl+C) into a
// Qt signal on the UI thread, so the program can close the way the user would and keep its
// settings. The handlers only write the signal number to a socket; the same signal a second
// time ends the program at once. One instance at a time.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;  // puts the previous handlers back

    bool isActive() const { return notifier_ != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

// Closes the window as its close button would. An open modal dialog is cancelled first (its
// caller then returns as after Cancel), and the close is tried again until it is taken.
void closeWhenPossible(QWidget* window);

}  // namespace lumo
