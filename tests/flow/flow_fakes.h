/*
 * Stands in for the camera, image processes, displays, document and windows so the flow controller
 * can be driven from tests. Each component fake appends a call string to a shared CallLog and
 * returns a preset answer, and can run a hook mid-call so a test can act while the controller is
 * blocked inside that call. FakeDocument keeps plain public fields that the document interface
 * reads and writes. The window fakes record what they are shown and guard their text lists with a
 * mutex, so a test thread can read them while the flow's thread writes. WaitFor polls a predicate
 * so a hook or a test can wait for another thread to act.
 */
#pragma once

// Fakes that make the flow controller testable without Qt or a camera: components that log
// their calls and answer as told, a document of plain fields and UI windows that record.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "flow/buffer_control.h"
#include "flow/component.h"
#include "flow/flow_control.h"
#include "flow/flow_document.h"
#include "flow/progress.h"

namespace lumo::testing {

// Shared call log: "<name>(<args>)".
struct CallLog {
    // Entries are kept in arrival order, so a test can compare the exact sequence of calls made
    // across all fakes that share this log.
    std::vector<std::string> calls;
    void Add(const std::string& call) { calls.push_back(call); }
};

// Scripted reply for a fake: answer is what the call returns, and during, if set, runs after the
// call is logged and before the answer is returned, so a test can block or check state while the
// controller waits inside the call.
struct FakeBehaviour {
    int answer = 1;
    std::function<void()> during;  // runs inside Execute
};

// Execute logs as name(buffer), for example "camera(3)"; the balance runs log as name.white and
// name.black. Only Execute and the white run call the during hook, the black run does not.
class FakeInput : public CKroImageInput, public BalanceMeasurer {
public:
    FakeInput(std::string name, CallLog& log) : m_name(std::move(name)), m_log(log) {}
    int Execute(short buffer) override {
        m_log.Add(m_name + "(" + std::to_string(buffer) + ")");
        if (behaviour.during) {
            behaviour.during();
        }
        return behaviour.answer;
    }
    unsigned long RunWhiteBalance() override {
        m_log.Add(m_name + ".white");
        if (behaviour.during) {
            behaviour.during();
        }
        // The int answer is cast, so a negative answer comes back as a large unsigned value.
        return static_cast<unsigned long>(behaviour.answer);
    }
    unsigned long RunBlackBalance() override {
        m_log.Add(m_name + ".black");
        return static_cast<unsigned long>(behaviour.answer);
    }
    FakeBehaviour behaviour;

private:
    std::string m_name;
    // Held by reference: the log must outlive the fake.
    CallLog& m_log;
};

// Templated on the process interface so one fake serves any base with a two-buffer Execute and
// OnUpdateHint. It logs name(source,destination), returns answer, and keeps each hint it receives
// in order so tests can check which refresh bits reached it.
template <class Base>
class FakeProcess : public Base {
public:
    FakeProcess(std::string name, CallLog& log) : m_name(std::move(name)), m_log(log) {}
    int Execute(short source, short destination) override {
        m_log.Add(m_name + "(" + std::to_string(source) + "," + std::to_string(destination) + ")");
        return answer;
    }
    void OnUpdateHint(std::uint32_t hint) override { hints.push_back(hint); }
    int answer = 1;
    std::vector<std::uint32_t> hints;

private:
    std::string m_name;
    CallLog& m_log;
};

// Records hints like FakeProcess but takes a FakeBehaviour so its Execute can block. Name and log
// are protected so FakeDisplay can write its own calls to the same log.
class FakeOutput : public CKroImageOutput {
public:
    FakeOutput(std::string name, CallLog& log) : m_name(std::move(name)), m_log(log) {}
    int Execute(short buffer) override {
        m_log.Add(m_name + "(" + std::to_string(buffer) + ")");
        if (behaviour.during) {
            behaviour.during();
        }
        return behaviour.answer;
    }
    void OnUpdateHint(std::uint32_t hint) override { hints.push_back(hint); }
    FakeBehaviour behaviour;
    std::vector<std::uint32_t> hints;

protected:
    std::string m_name;
    CallLog& m_log;
};

// View calls log name.reset, name.zoom and name.show, and SetRole only records the role, which
// stays -1 until set. table must be set before StoreCurrentStill stores anything.
class FakeDisplay : public FakeOutput, public DisplayControl {
public:
    using FakeOutput::FakeOutput;
    void SetRole(int newRole) override { role = newRole; }
    void ResetView() override { m_log.Add(m_name + ".reset"); }
    void ResetZoom() override { m_log.Add(m_name + ".zoom"); }
    void ShowCurrentStill() override { m_log.Add(m_name + ".show"); }
    int StoreCurrentStill(short index) override;
    CKroBufferControl* table = nullptr;
    int role = -1;
};

// Shares the table's current still with the slot, the least a display may do; the controller
// makes the slots independent itself.
inline int FakeDisplay::StoreCurrentStill(short index) {
    // Logs name.store(index) even when table is null; with no table it returns 0 without storing,
    // otherwise it returns what StoreBuffer returns.
    m_log.Add(m_name + ".store(" + std::to_string(index) + ")");
    return table != nullptr ? table->StoreBuffer(index, table->GetCurrentStill()) : 0;
}

// Each getter returns its public field and each setter writes it, so a test presets state before a
// run and inspects it after. The live window side comes from settings. The live size 686x512 and
// the shot size 4116x3072 are starting values a test may change.
class FakeDocument : public FlowDocument {
public:
    RouteSettings settings;
    bool dir90 = false;
    int liveWidth = 686, liveHeight = 512, shotWidth = 4116, shotHeight = 3072;
    bool timeLapse = false;
    int fullSize = 0;
    int imageState = kStateNone;
    int liveGrab = -1;
    int lastResult = -1;
    // Atomic so a hook running on one thread can poll it through WaitFor while Abort sets it from
    // another.
    std::atomic<int> abortFlag{0};
    int pendingCode = 0, pendingSub = 0;
    // Counts calls rather than holding a flag, so a test can see a second clear.
    int whiteRectCleared = 0;
    // Atomic so a test can change it while the flow polls GetProgressPercent, which ignores both
    // of its arguments.
    std::atomic<int> percent{0};

    RouteSettings GetRouteSettings() const override { return settings; }
    int GetLiveWindowLeft() const override { return settings.liveWindowLeft; }
    bool IsDir90() const override { return dir90; }
    void GetLiveSize(int& w, int& h) const override { w = liveWidth, h = liveHeight; }
    void GetShotSize(int& w, int& h) const override { w = shotWidth, h = shotHeight; }
    bool IsTimeLapseRunning() const override { return timeLapse; }
    int GetFullSizeFlag() const override { return fullSize; }
    void SetFullSizeFlag(int flag) override { fullSize = flag; }
    int GetImageState() const override { return imageState; }
    void SetImageState(int state) override { imageState = state; }
    void SetLiveGrab(int grab) override { liveGrab = grab; }
    void SetLastResult(int result) override { lastResult = result; }
    void Abort(int flag) override { abortFlag.store(flag); }
    void SetPendingError(int code, int sub) override { pendingCode = code, pendingSub = sub; }
    // Clears the code and the sub code together.
    void ClearPendingError() override { pendingCode = pendingSub = 0; }
    int GetProgressPercent(int, int) const override { return percent.load(); }
    void ClearWhiteBalanceRect() override { ++whiteRectCleared; }
};

// Prepare resets the window for a new operation: it replaces the title, restarts the text list
// with the one given text and clears any earlier stop press.
class FakeProgressWindow : public ProgressWindow {
public:
    void Prepare(const std::string& t, const std::string& text) override {
        std::lock_guard lock(m_mutex);
        title = t;
        texts.assign(1, text);
        stopPressed.store(false);
    }
    void Show() override { shown.store(true); }
    void Hide() override { shown.store(false); }
    bool IsStopPressed() const override { return stopPressed.load(); }
    // The progress value is dropped; only the text is recorded.
    void SetProgress(int, const std::string& text) override { SetText(text); }
    void SetText(const std::string& text) override {
        std::lock_guard lock(m_mutex);
        // Consecutive equal texts are merged. For example, setting "a", "a", "b" adds only "a" and
        // "b", so repeated updates with the same text do not grow the list.
        if (texts.empty() || texts.back() != text) {
            texts.push_back(text);
        }
    }
    // Returns a copy taken under the lock, so a test thread can read while another thread appends.
    std::vector<std::string> Texts() {
        std::lock_guard lock(m_mutex);
        return texts;
    }
    std::string title;
    std::atomic<bool> shown{false};
    std::atomic<bool> stopPressed{false};

private:
    std::mutex m_mutex;
    std::vector<std::string> texts;
};

// Unlike the progress fake, every SetText is appended, duplicates included, so a test sees each
// text the save flow sets.
class FakeSaveWindow : public SaveAnimationWindow {
public:
    void Show() override { shown.store(true); }
    void Hide() override { shown.store(false); }
    void SetText(const std::string& text) override {
        std::lock_guard lock(m_mutex);
        texts.push_back(text);
    }
    std::vector<std::string> Texts() {
        std::lock_guard lock(m_mutex);
        return texts;
    }
    std::atomic<bool> shown{false};

private:
    std::mutex m_mutex;
    std::vector<std::string> texts;
};

class FakeFrame : public FlowFrame {
public:
    // Only disabling is logged; an enable call leaves the log unchanged.
    void EnableUserInterface(bool enable) override {
        if (!enable) {
            log.push_back("disable");
        }
    }
    void Refresh(std::uint32_t hint, bool stopLive) override {
        // Entries look like "refresh 5" or "refresh 5 stop", with the hint in decimal.
        log.push_back("refresh " + std::to_string(hint) + (stopLive ? " stop" : ""));
    }
    // Only the message text is kept; the caption and the icon are ignored.
    void ShowMessage(std::string_view text, std::string_view, MessageIcon) override {
        log.push_back("message " + std::string(text));
    }
    std::vector<std::string> log;
};

// Waits (bounded) until `done` holds; the fakes use it to see a side thread act.
template <class Pred>
bool WaitFor(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    // Polls every 2 ms on the steady clock and returns true as soon as done holds. It checks done
    // at least once even with a zero limit, and returns false only after the limit has passed with
    // done still false.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace lumo::testing
