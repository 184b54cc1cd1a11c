#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>

#include "flow/component.h"
#include "output/frame_mailbox.h"

class QScreen;

namespace lumo {

class CKroBufferControl;

// The borderless black window that shows the current picture or the running live picture alone
// on a whole screen. Live frames arrive on the live worker through the flow's full-screen step
// and pass a newest-frame mailbox, so a slow paint drops stale frames instead of queueing them.
// Enter, Return, Tab, Esc, Space, End and a left or right click ask to leave; the owner leaves
// (LeaveRequested) and hides the window.
class CKroFullScreenOutput : public QWidget, public FullScreenControl {
    Q_OBJECT
public:
    explicit CKroFullScreenOutput(QWidget* parent = nullptr);

    void SetBufferControl(CKroBufferControl* buffers) { m_buffers = buffers; }
    // Called when the user asks to leave; the owner then calls HideWindow.
    void SetLeaveHandler(std::function<void()> handler) { m_leave = std::move(handler); }

    // Covers `screen` (the primary one when null), takes the focus, the keyboard and the mouse.
    void ShowOn(QScreen* screen);
    // Gives the keyboard and the mouse back and hides; the live picture is forgotten.
    void HideWindow();
    bool IsShown() const { return m_shown; }

    // Sizes and centres the picture area for a width x height picture; 0 and no change for a
    // non-positive size or a window without area.
    int SetLeadPosition(int width, int height);
    // The picture area in device pixels.
    QRect LeadRect() const { return m_lead; }
    // The window's size in device pixels (the screen's at any scaling).
    QSize PixelSize() const;

    // FullScreenControl: -1 shows the current still picture (UI thread); a slot index hands
    // that slot's frame to the window (any thread, the live worker's in practice).
    void ShowBuffer(short index) override;

    // Live frames painted and handed over so far (measurement, tests).
    std::uint64_t FramesPainted() const { return m_framesPainted; }
    std::uint64_t FramesPosted() const { return m_mailbox.publishedCount(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RequestLeave();
    void ShowStill();

    CKroBufferControl* m_buffers = nullptr;
    std::function<void()> m_leave;
    FrameMailbox m_mailbox;
    QImage m_frame;  // newest live frame, reused
    QImage m_still;  // the still picture, already at its size on screen
    QRect m_lead;
    QSize m_leadRequest;  // the picture size the area was laid out for
    bool m_showingLive = false;
    bool m_shown = false;
    std::uint64_t m_framesPainted = 0;
};

}  // namespace lumo
