/*
 * Test doubles for the control panel. FakeFrame stands in for the main frame's services: it logs
 * each call as a text event in call order and also keeps counters and refresh hints. PanelTest
 * starts a document and wires the document's setting-group observer to FakeFrame::Refresh, the way
 * the real frame does. It builds the panel only when a test asks for it, and after the panel's own
 * start-up it clears the records, so a test sees only what its own actions caused.
 */
#pragma once

#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_services.h"
#include "app/setting_effects.h"
#include "app/ui/control_panel.h"
#include "document/doc_fixture.h"

namespace lumo::testing_support {

// The main frame's services as the panel sees them, recording every call in order.
struct FakeFrame : FrameServices {
    std::vector<std::string> events;
    std::vector<std::uint32_t> hints;
    std::vector<std::string> reports;
    bool live = false;
    bool busy = false;
    int captures = 0;
    int balances = 0;
    int shadingRuns = 0;
    int triggerToggles = 0;
    int prints = 0;
    std::function<void()> onCapture;
    std::function<void(bool)> onBalance;
    std::optional<int> sceneLevel;
    // Returns whatever the test put in sceneLevel, which is empty by default.
    std::optional<int> LiveSceneLevel() override { return sceneLevel; }

    void EnableUserInterface(bool enable) override { events.push_back(enable ? "ui:1" : "ui:0"); }
    void Refresh(std::uint32_t mask, bool stopLive) override {
        hints.push_back(mask);
        events.push_back("refresh:" + std::to_string(mask) + (stopLive ? ":stop" : ""));
    }
    void StartLive() override {
        live = true;
        events.push_back("live:1");
    }
    void StopLive() override {
        live = false;
        events.push_back("live:0");
    }
    bool IsLiveRunning() const override { return live; }
    // A running time lapse counts as busy, even while busy itself is false.
    bool IsBusy() const override { return busy || timeLapse; }
    bool timeLapse = false;
    std::function<void()> stopTimeLapse;
    bool BeginTimeLapse(std::function<void()> stop) override {
        // A second time lapse, or one begun while busy, is refused and records no event.
        if (busy || timeLapse) {
            return false;
        }
        timeLapse = true;
        stopTimeLapse = std::move(stop);
        events.push_back("timelapse:1");
        return true;
    }
    void EndTimeLapse() override {
        timeLapse = false;
        stopTimeLapse = nullptr;
        events.push_back("timelapse:0");
    }
    bool IsOperationRunning() const override { return false; }
    // The operations end at once, as a refused or instant operation of the frame would.
    void Capture(bool timeLapse, OperationDone done) override {
        ++captures;
        events.push_back(timeLapse ? "capture:timelapse" : "capture");
        // The hook runs before done, so a test can change state that the completion callback will
        // then see.
        if (onCapture) {
            onCapture();
        }
        done(1, nullptr);
    }
    void Balance(bool black, OperationDone done) override {
        ++balances;
        events.push_back(black ? "balance:black" : "balance:white");
        if (onBalance) {
            onBalance(black);
        }
        done(1, nullptr);
    }
    void SwapDisplays() override {}
    void ToggleExternalTrigger() override { ++triggerToggles; }
    // The done callback runs synchronously, inside this call.
    void RecalculateShading(std::function<void()> done) override {
        ++shadingRuns;
        events.push_back("shading");
        done();
    }
    void ReportError(int code, int subCode) override {
        reports.push_back(std::to_string(code) + ":" + std::to_string(subCode));
        events.push_back("report");
    }
    void PrintCurrentPicture() override { ++prints; }

    // The events from the first one named `from` on.
    std::vector<std::string> eventsFrom(const std::string& from) const {
        // Linear search for the first match only; if from was never recorded, the result is empty.
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i] == from) {
                return {events.begin() + static_cast<std::ptrdiff_t>(i), events.end()};
            }
        }
        return {};
    }
};

// A started document (simulated camera, settings in the test's own folder) and a panel on it.
class PanelTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        doc_ = start();
        // As the main frame does: a changed settings group refreshes what depends on it.
        doc_->Observers().Add([this](SettingGroup group) {
            const SettingEffect effect = settingEffect(group);
            if (effect.hints != 0) {
                frame_.Refresh(effect.hints, effect.pausesLive);
            }
        });
    }
    void TearDown() override {
        // The panel is destroyed first because it was built on *doc_.
        panel_.reset();
        doc_.reset();
    }
    CKroMainControlView& makePanel() {
        // The panel is given references to *doc_ and frame_, so both must outlive it.
        panel_ = std::make_unique<CKroMainControlView>(*doc_, frame_);
        panel_->setMessageSink(
            [this](const QString& text) { messages_.push_back(text.toStdString()); });
        panel_->resize(343, 800);
        panel_->show();
        panel_->InitialUpdate();
        // Clears what InitialUpdate produced, so a test starts from empty records.
        clearRecords();
        return *panel_;
    }
    void clearRecords() {
        frame_.events.clear();
        frame_.hints.clear();
        host_.hints.clear();
        messages_.clear();
    }
    // Exposure settings sent to the camera since the last clearRecords.
    int exposuresSent() const {
        int n = 0;
        for (std::uint32_t h : host_.hints) {
            // Counts only the hints equal to kHintExposure; any other hint is ignored.
            n += h == kHintExposure ? 1 : 0;
        }
        return n;
    }
    std::uint32_t cameraExposure() { return doc_->CameraControl().GetExposureTime(0); }
    std::uint32_t units(double seconds) const {
        // The conversion uses the document's own exposure scale, so results follow its current
        // settings.
        return SecondsToUnits(seconds, doc_->ExposureScale());
    }

    std::unique_ptr<CKroDoc> doc_;
    FakeFrame frame_;
    std::unique_ptr<CKroMainControlView> panel_;
    std::vector<std::string> messages_;
};

}  // namespace lumo::testing_support
