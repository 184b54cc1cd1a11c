#include "output/ui/full_screen_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

#include <cmath>

#include "flow/buffer_control.h"
#include "imaging/ui/ui_thread.h"
#include "output/full_screen_geometry.h"
#include "output/ui/display_pane.h"

namespace lumo {

namespace {

bool isLeaveKey(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Space:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

// `inner` scaled to fit `area` keeping its aspect, centred in it.
QRect fitInto(QSize inner, const QRect& area) {
    if (inner == area.size() || inner.isEmpty()) {
        return area;
    }
    inner.scale(area.size(), Qt::KeepAspectRatio);
    return QRect(area.left() + (area.width() - inner.width()) / 2,
                 area.top() + (area.height() - inner.height()) / 2, inner.width(), inner.height());
}

}  // namespace

CKroFullScreenOutput::CKroFullScreenOutput(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("fullScreen"));
    setWindowTitle(QStringLiteral("Lumo1c"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

QSize CKroFullScreenOutput::PixelSize() const {
    const qreal ratio = devicePixelRatioF();
    return QSize(static_cast<int>(std::lround(width() * ratio)),
                 static_cast<int>(std::lround(height() * ratio)));
}

void CKroFullScreenOutput::ShowOn(QScreen* screen) {
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
    m_mailbox.take();  // a frame left from an earlier live full screen is not shown
    m_showingLive = false;
    m_still = QImage();
    showFullScreen();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    // Every click and key counts wherever it lands, as long as the window is up.
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    grabMouse();
    grabKeyboard();
    m_shown = true;
}

void CKroFullScreenOutput::HideWindow() {
    if (!m_shown) {
        return;
    }
    m_shown = false;
    releaseKeyboard();
    releaseMouse();
    hide();
    m_mailbox.take();
    m_showingLive = false;
    m_still = QImage();
}

int CKroFullScreenOutput::SetLeadPosition(int width, int height) {
    m_leadRequest = QSize(width, height);
    const QSize screen = PixelSize();
    const auto place = fullScreenPlacement(width, height, screen.width(), screen.height());
    if (!place) {
        return 0;
    }
    m_lead = QRect(place->left, place->top, place->width, place->height);
    update();
    return 1;
}

void CKroFullScreenOutput::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The desktop may settle the full-screen size after the picture area was laid out.
    if (m_leadRequest.isValid() && SetLeadPosition(m_leadRequest.width(), m_leadRequest.height())) {
        if (!m_showingLive && !m_still.isNull()) {
            ShowStill();
        }
    }
}

void CKroFullScreenOutput::ShowBuffer(short index) {
    if (index < 0) {
        runOnUi(this, [this] { ShowStill(); });
        return;
    }
    if (m_buffers == nullptr) {
        return;
    }
    // The live worker: one copy into the mailbox; the paint takes the newest one.
    if (m_mailbox.post(m_buffers->Fetch(index))) {
        postToUi(this, [this] { update(); });
    }
}

void CKroFullScreenOutput::ShowStill() {
    m_mailbox.take();
    m_showingLive = false;
    m_still = QImage();
    if (m_buffers == nullptr) {
        return;
    }
    QImage picture;
    if (!convertToRgb32(m_buffers->GetCurrentStill(), picture)) {
        update();
        return;
    }
    // A picture of exactly the screen's size is shown pixel for pixel; any other is fitted
    // once here, smoothly, instead of on every paint.
    const QRect target = fitInto(picture.size(), m_lead);
    m_still = target.size() == picture.size()
                  ? picture
                  : picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
}

void CKroFullScreenOutput::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Device pixels: a picture that matches the screen stays pixel for pixel at any scaling.
    const qreal ratio = devicePixelRatioF();
    p.scale(1.0 / ratio, 1.0 / ratio);
    const QSize screen = PixelSize();
    p.fillRect(QRect(QPoint(0, 0), screen), Qt::black);
    if (const Image* frame = m_mailbox.take()) {
        if (convertToRgb32(*frame, m_frame)) {
            m_showingLive = true;
        }
    }
    const QImage& picture = m_showingLive ? m_frame : m_still;
    if (picture.isNull() || m_lead.isEmpty()) {
        return;
    }
    const QRect target = fitInto(picture.size(), m_lead);
    if (target.size() == picture.size()) {
        p.drawImage(target.topLeft(), picture);
    } else {
        p.drawImage(target, picture);
    }
    if (m_showingLive) {
        ++m_framesPainted;
    }
}

bool CKroFullScreenOutput::event(QEvent* event) {
    // Tab never reaches keyPressEvent (focus chain), so the keys are taken here.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isLeaveKey(key->key())) {
            RequestLeave();
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isLeaveKey(key->key())) {
            event->accept();  // no shortcut of another window takes the key
            return true;
        }
    }
    return QWidget::event(event);
}

void CKroFullScreenOutput::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        RequestLeave();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CKroFullScreenOutput::closeEvent(QCloseEvent* event) {
    if (!m_shown) {
        event->accept();
        return;
    }
    // Closed by the desktop (a window manager's close key): left like any other way out.
    event->ignore();
    RequestLeave();
}

void CKroFullScreenOutput::RequestLeave() {
    if (!m_shown) {
        return;
    }
    if (m_leave) {
        m_leave();
    } else {
        HideWindow();
    }
}

}  // namespace lumo
