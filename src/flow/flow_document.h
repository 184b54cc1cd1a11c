#pragma once

// What the flow controller reads and writes in the document. The application implements it
// over CKroDoc (flow/document_link.h); tests use a plain fake.

#include "document/error_report.h"

namespace lumo {

// The settings and state flags the routes are built from.
struct RouteSettings {
    int autoSave = 0;
    int liveWindowLeft = 1;
    int focusTargetState = 0;
    int resizeSave = 0;
    int imageProfileState = 0;
    int rgbOption = 0;
    int rgbLive = 0;
    int shadingOption = 0;
    int shadingLive = 0;
    int whiteAreaSelecting = 0;
    int blackAreaSelecting = 0;
    int liveAtBaseZoom = 1;
    int highResolutionLive = 0;
};

class FlowDocument : public ErrorReport {
public:
    // The state of the current picture.
    static constexpr int kStateNone = 0;
    static constexpr int kStateCaptured = 1;
    static constexpr int kStateCapturedSaved = 2;
    static constexpr int kStateLoaded = 3;
    static constexpr int kStateLoadedSaved = 4;

    virtual ~FlowDocument() = default;

    virtual RouteSettings GetRouteSettings() const = 0;
    virtual int GetLiveWindowLeft() const = 0;
    virtual bool IsDir90() const = 0;
    // Live size (follows the high-resolution live flag) and shot size, unrotated.
    virtual void GetLiveSize(int& width, int& height) const = 0;
    virtual void GetShotSize(int& width, int& height) const = 0;
    virtual bool IsTimeLapseRunning() const = 0;
    // 1 for a Fine shot, 0 for Quick, 2 while a balance is measured.
    virtual int GetFullSizeFlag() const = 0;
    virtual void SetFullSizeFlag(int flag) = 0;
    virtual int GetImageState() const = 0;
    virtual void SetImageState(int state) = 0;
    virtual void SetLiveGrab(int grab) = 0;
    virtual void SetLastResult(int result) = 0;
    virtual void Abort(int flag) = 0;
    // Percentage of the running camera operation of a progress kind (secondary: black = 1).
    virtual int GetProgressPercent(int kind, int secondary) const = 0;
    virtual void ClearWhiteBalanceRect() = 0;
};

}  // namespace lumo
