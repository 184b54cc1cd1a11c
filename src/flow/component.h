#pragma once

// The four component bases. Every piece of image work (camera and file input, the processes,
// displays, file and printer output) is a component that the flow controller calls with
// buffer-table indices; a component takes the slot's picture, works on it in place and writes
// it back into the slot, so nothing is allocated per call.
//
// Calling contract of every Execute:
//   1. picture = TakeBuffer(index)       (shares the slot's pixels)
//   2. work on picture in place           (a still input may replace it, e.g. after a crop)
//   3. GiveBackBuffer(index, picture)     (on failure paths too, once step 1 was done)
//   4. answer 1; on failure set the pending error (own code, sub-code = failure point) through
//      Fail(code, subCode), which answers 0. An abort answers 0 without a pending error.
//      Fail is a component's one way to report an error: whoever ran the route or command
//      reports the pending error when it ends.
// A component sees the document only through the narrow view it is attached to (its
// Attach...Document); that view is also where Fail leaves the error.
// A component answering 0 ends the route.
//
// Settings-changed hints: the refresh dispatch (flow/hints.h) calls OnUpdateHint with the one
// bit that names the receiver; a component acts only on its own value.

#include <cstdint>

#include "document/error_report.h"
#include "imaging/image.h"

namespace lumo {

class CKroBufferControl;

// Signed 16-bit component identifier; -1 ends a route.
using ComponentId = std::int16_t;

class CKroComponent {
public:
    virtual ~CKroComponent() = default;
    CKroComponent(const CKroComponent&) = delete;
    CKroComponent& operator=(const CKroComponent&) = delete;

    // Wiring, called once by the main frame at start-up.
    void SetBufferControl(CKroBufferControl* table) { m_pBufferControl = table; }
    // Where Fail leaves errors; set by the component's Attach...Document.
    void SetErrorReport(ErrorReport* errors) { m_pErrors = errors; }

    CKroBufferControl* GetBufferControl() const { return m_pBufferControl; }

    // The receiver's share of a refresh broadcast: called with a single hint bit.
    virtual void OnUpdateHint(std::uint32_t hint) { (void)hint; }

protected:
    CKroComponent() = default;

    // The picture held in slot `index` (sharing its pixels); a null Image when there is no
    // buffer table, the index is outside 0..10 or the slot is empty.
    Image TakeBuffer(short index) const;
    // Writes `picture` back into slot `index`; false when it cannot be stored (no table, index
    // out of range, null picture).
    bool GiveBackBuffer(short index, const Image& picture) const;
    // Records (code, subCode) as the pending error and answers 0.
    int Fail(int code, int subCode) const;
    // Clears an error left pending by an earlier run.
    void ClearFailure() const;

private:
    CKroBufferControl* m_pBufferControl = nullptr;
    ErrorReport* m_pErrors = nullptr;
};

// Fills a buffer from the camera or a file.
class CKroImageInput : public CKroComponent {
public:
    virtual int Execute(short buffer) {
        (void)buffer;
        return 1;
    }
    // Called by an input on itself after a still picture was acquired.
    virtual int RecordImageInfo() { return 0; }
};

// Image to image: changes a buffer in place (routes pass the same index twice).
class CKroItoIProcess : public CKroComponent {
public:
    virtual int Execute(short source, short destination) {
        (void)source;
        (void)destination;
        return 1;
    }
    // Runs this process and `next`, which the route runs right after it on the same buffer, in
    // one sweep over the pixels where it can: the pair's result, or -1 when it cannot (the
    // route then runs the two in turn).
    virtual int ExecuteWithNext(short buffer, CKroItoIProcess& next) {
        (void)buffer;
        (void)next;
        return -1;
    }
};

// Image to value: derives a value from the live picture.
class CKroItoVProcess : public CKroComponent {
public:
    virtual int Execute(short source, short destination) {
        (void)source;
        (void)destination;
        return 1;
    }
};

// Shows, saves or prints a buffer.
class CKroImageOutput : public CKroComponent {
public:
    virtual int Execute(short buffer) {
        (void)buffer;
        return 1;
    }
};

// Display roles of the two panes.
enum DisplayRole : int {
    kStillOnMain = 0,
    kStillOnSub = 1,
    kLiveOnMain = 2,
    kLiveOnSub = 3,
};

// What the flow controller asks of the two display panes (outputs 300 and 301) beyond
// Execute. The display output derives from CKroImageOutput and from this.
class DisplayControl {
public:
    virtual ~DisplayControl() = default;
    virtual void SetRole(int role) = 0;
    // Zoom back to the base scale and remove the annotations (a new still picture).
    virtual void ResetView() = 0;
    // Zoom back to the base scale only.
    virtual void ResetZoom() = 0;
    // Show the buffer table's current still picture again (after open and retouch).
    virtual void ShowCurrentStill() = 0;
    // Take the buffer table's current still picture and write it into slot `index`.
    virtual int StoreCurrentStill(short index) = 0;
};

// The full-screen window (component_id::kFullScreen): shows the live buffer through its own
// operation.
class FullScreenControl {
public:
    virtual ~FullScreenControl() = default;
    virtual void ShowBuffer(short index) = 0;
};

// The thumbnail view's preview panes (target of LoadPreview).
class PreviewControl {
public:
    virtual ~PreviewControl() = default;
    virtual void ShowPreview(short buffer, int pane) = 0;
};

}  // namespace lumo
