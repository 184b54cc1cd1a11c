/*
 * Shows one display pane: live frames, or a still picture, drawn at the geometry the DisplayView
 * keeps, with overlays, a zoom label and a zoom band on top. Live frames come through the
 * FrameMailbox. Each paint takes the newest one, converts it into one reused RGB32 image and
 * counts it. A single-shot timer started on a live restart marks the pane as waiting when no frame
 * has been counted since. Pointer events go first to PaneOverlays, then to the view, and in the
 * still role to the AnnotationHost; view changes end in viewChanged, which syncs the scroll bars
 * before repainting.
 */
#include "output/ui/display_pane.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cstring>
#include <utility>

#include "imaging/ui/ui_thread.h"
#include "output/ui/annotation_host.h"
#include "output/ui/pane_scroll_bars.h"
#include "output/ui/visible_picture.h"

namespace lumo {

namespace {

// Each overlay colour maps to a fixed grey level; a value outside the three cases falls through to
// white.
QColor qColour(OverlayColour c) {
    switch (c) {
        case OverlayColour::Black:
            return QColor(0, 0, 0);
        case OverlayColour::White:
            return QColor(255, 255, 255);
        case OverlayColour::Grey:
            return QColor(192, 192, 192);
    }
    return QColor(255, 255, 255);
}

// A font whose character cell (ascent + descent) is about `cellHeight` pixels, the way the
// live and zoom texts are specified.
QFont fontWithCellHeight(const QString& family, int cellHeight, bool italic) {
    QFont f(family);
    f.setItalic(italic);
    f.setWeight(QFont::Normal);
    f.setPixelSize(cellHeight);
    const int h = QFontMetrics(f).height();
    // QFontMetrics::height() is ascent plus descent, which is usually not the pixel size, so the
    // size is corrected once in proportion. For example, if size 50 gave a height of 58, the size
    // becomes 50 * 50 / 58 = 43 in integer division, and never less than 1. A zero height keeps
    // the first size.
    if (h > 0 && h != cellHeight) {
        f.setPixelSize(std::max(1, cellHeight * cellHeight / h));
    }
    return f;
}

PointerButton toButton(Qt::MouseButton b) {
    // Any button other than the right one counts as left; press and release pass only left or
    // right through here.
    return b == Qt::RightButton ? PointerButton::Right : PointerButton::Left;
}

ViewPointF toPoint(const QPointF& p) {
    return {p.x(), p.y()};
}

AnnPoint toAnnPoint(ViewPoint p) {
    return {p.x, p.y};
}

}  // namespace

bool convertToRgb32(const Image& picture, QImage& out) {
    if (picture.isNull()) {
        return false;
    }
    const int w = picture.width();
    const int h = picture.height();
    // The buffer is reallocated only when size or format differ, so a stream of same-size frames
    // reuses one QImage; a failed allocation returns false.
    if (out.width() != w || out.height() != h || out.format() != QImage::Format_RGB32) {
        out = QImage(w, h, QImage::Format_RGB32);
        if (out.isNull()) {
            return false;
        }
    }
    const bool gray = picture.format() == PixelFormat::Gray8;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = picture.row(y);
        auto* dst = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
        if (gray) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t v = src[x];
                // A Gray8 byte is copied into red, green and blue with opaque alpha: 0x80 gives
                // 0xFF808080.
                dst[x] = 0xFF000000u | (v << 16) | (v << 8) | v;
            }
        } else {
            for (int x = 0; x < w; ++x, src += 3) {
                // Other formats are read as three bytes per pixel, the first going to blue and the
                // third to red: bytes 10, 20, 30 give red 30, green 20, blue 10.
                dst[x] = 0xFF000000u | (std::uint32_t{src[2]} << 16) |
                         (std::uint32_t{src[1]} << 8) | src[0];
            }
        }
    }
    return true;
}

DisplayPane::DisplayPane(DisplayView& view, FrameMailbox& mailbox, QWidget* parent)
    : QWidget(parent),
      view_(view),
      mailbox_(mailbox),
      liveFont_(fontWithCellHeight(QStringLiteral("Live Font"), 50, true)),
      zoomFont_(fontWithCellHeight(QString(), view.isSubDisplay() ? 24 : 40, false)),
      waitFont_(fontWithCellHeight(QString(), 36, false)) {
    // Move events arrive without a pressed button too, so the view and the annotations see the
    // pointer hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);  // the keyboard's menu key reaches a clicked pane
    // Qt does not erase the background before painting; paintEvent fills or draws over the whole
    // pane on every path.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Room for the shapes liveOverlays writes on each paint, so the vector does not grow on the
    // first frames.
    overlays_.reserve(64);
    annotations_ = new AnnotationHost(this);
    // Any annotation edit repaints; qOverload picks the update() that takes no arguments.
    connect(annotations_, &AnnotationHost::changed, this, qOverload<>(&QWidget::update));
    connect(this, &DisplayPane::contextMenuRequested, annotations_, &AnnotationHost::openMenu);
    connect(this, &DisplayPane::stillViewReset, annotations_, &AnnotationHost::reset);
    waitTimer_.setSingleShot(true);
    waitTimer_.setInterval(kWaitShownAfterMs);
    connect(&waitTimer_, &QTimer::timeout, this, [this] {
        // Shows the waiting state only if no frame has been counted since liveRestarted.
        // takeNewestFrame also stops this timer on each counted frame.
        if (framesPainted_ == framesAtRestart_) {
            waiting_ = true;
            update();
        }
    });
    scrollBars_ = new PaneScrollBars(*this, view_);
    connect(scrollBars_, &PaneScrollBars::scrolled, this, qOverload<>(&QWidget::update));
}

void DisplayPane::viewChanged() {
    scrollBars_->sync();
    update();
}

void DisplayPane::liveRestarted() {
    // The count at restart lets the timeout tell whether a new frame was counted since.
    framesAtRestart_ = framesPainted_;
    waitTimer_.start();
}

void DisplayPane::liveStopped() {
    waitTimer_.stop();
    // changed records whether the waiting label was on screen, so a repaint happens only when the
    // pane's look changes.
    bool changed = std::exchange(waiting_, false);
    // The worker has ended: a frame it left in the mailbox belongs to the run that stopped. It
    // is taken now, so that a restart does not count it as the new run's first frame and show
    // a frame of the old exposure as live.
    if (view_.isLiveRole()) {
        const std::uint64_t painted = framesPainted_;
        takeNewestFrame();
        // A frame taken here is counted as painted, so it also calls for a repaint.
        changed = changed || framesPainted_ != painted;
    }
    if (changed) {
        update();
    }
}

void DisplayPane::liveFrameReady() {
    // Coalesces: update() merges repeated requests into one paint, which takes the newest.
    postToUi(this, [this] { update(); });
}

void DisplayPane::showStill(const Image& picture, bool resetView) {
    // The view, the images and the annotations are touched only on the UI thread.
    runOnUi(this, [this, picture, resetView] { showStillNow(picture, resetView); });
}

void DisplayPane::resetView() {
    runOnUi(this, [this] {
        view_.resetView();
        if (!view_.isLiveRole()) {
            // Connected to AnnotationHost::reset, so annotations of the old fit are dropped; the
            // live role has none to drop.
            emit stillViewReset();
        }
        viewChanged();
    });
}

void DisplayPane::setRole(int role) {
    runOnUi(this, [this, role] {
        view_.setRole(role);
        if (view_.isLiveRole()) {
            annotations_->reset();
        }
        updateCursor();
        viewChanged();
    });
}

void DisplayPane::refresh() {
    runOnUi(this, [this] {
        updateCursor();
        viewChanged();
    });
}

void DisplayPane::showStillNow(const Image& picture, bool resetView) {
    // A null picture fails the conversion. still_ is then emptied and the annotations are dropped,
    // so the next paint shows the empty hint.
    if (!convertToRgb32(picture, still_)) {
        still_ = QImage();
        annotations_->reset();
    }
    // The host keeps a pointer to the member still_, which lives as long as the pane.
    annotations_->setPicture(&still_);
    view_.setStillImage(picture);
    if (resetView) {
        view_.resetView();
        if (!view_.isLiveRole()) {
            emit stillViewReset();
        }
    }
    viewChanged();
}

void DisplayPane::takeNewestFrame() {
    // take() returns null when no frame is waiting. A frame that fails the conversion is not
    // counted and does not end the waiting state.
    if (const Image* frame = mailbox_.take()) {
        if (convertToRgb32(*frame, frame_)) {
            // The geometry is laid out for this size; paintEvent draws frame_ only while the two
            // match.
            view_.setFrameSize(frame_.width(), frame_.height());
            ++framesPainted_;
            waitTimer_.stop();
            waiting_ = false;
        }
    }
}

void DisplayPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The scroll bars are recomputed for the pane's new size.
    scrollBars_->sync();
}

void DisplayPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const bool live = view_.isLiveRole();
    if (live) {
        // Each paint converts at most one frame, the one take() returns at that moment.
        takeNewestFrame();
    }
    const ViewGeometry& g = view_.geometry();
    if (!live) {
        // The annotation bitmap follows the current geometry before it is asked for.
        annotations_->setView(g);
    }
    const QImage& img = live ? frame_ : still_;
    // A picture the geometry was not laid out for is not drawn. The pane shows the button colour,
    // and the hint only for a still pane with no picture.
    if (img.isNull() || img.width() != g.imageWidth() || img.height() != g.imageHeight()) {
        p.fillRect(rect(), palette().button());
        if (!live && img.isNull()) {
            p.setPen(palette().color(QPalette::Disabled, QPalette::ButtonText));
            p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, emptyHint());
        }
        return;
    }
    // With annotations the host's bitmap holds the view: the scaled picture and the face
    // around it. The corner between two scroll bars lies outside it.
    if (const QImage* annotated = live ? nullptr : annotations_->screen()) {
        if (annotated->size() != size()) {
            // A bitmap smaller than the pane would leave the rest unpainted, since the background
            // is not erased; it is filled first.
            p.fillRect(rect(), palette().button());
        }
        p.drawImage(QPoint(0, 0), *annotated);
    } else {
        paintVisiblePicture(p, rect(), palette().button(), img, visiblePicture(g));
    }

    const ViewRectF d = g.destination();
    const double s = g.zoom() / 100.0;
    p.save();
    p.translate(d.left, d.top);
    // Overlays draw in picture coordinates. At zoom 150, s is 1.5, so picture point (10, 20) lands
    // at (d.left + 15, d.top + 30).
    p.scale(s, s);
    if (live) {
        paintOverlays(p);
    } else if (stillOverlay_) {
        stillOverlay_(p);
    }
    // Drawn in the order they were added, so a later overlay lies on top; presses test them in
    // reverse to match.
    for (PaneOverlay* overlay : extraOverlays_) {
        overlay->paintOverlay(p, live);
    }
    p.restore();

    if (!live) {
        paintZoomText(p);
        if (const auto band = view_.zoomBand()) {
            // Inverting feedback: visible on any picture.
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(band->left, band->top, band->width(), band->height()));
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }
}

void DisplayPane::paintOverlays(QPainter& p) {
    // The view rewrites overlays_ on each paint; reusing the vector keeps its capacity.
    view_.liveOverlays(overlays_);
    p.setBrush(Qt::NoBrush);
    for (const OverlayShape& o : overlays_) {
        switch (o.kind) {
            case OverlayShape::Kind::Line:
                p.setPen(QPen(qColour(o.colour), o.penWidth, Qt::SolidLine, Qt::SquareCap));
                p.drawLine(o.x1, o.y1, o.x2, o.y2);
                break;
            case OverlayShape::Kind::Rect:
                p.setPen(QPen(qColour(o.colour), o.penWidth, Qt::SolidLine, Qt::SquareCap,
                              Qt::MiterJoin));
                // The rectangle spans from (x1, y1) to (x2, y2), so x1 and y1 are its left and
                // top.
                p.drawRect(QRect(o.x1, o.y1, o.x2 - o.x1, o.y2 - o.y1));
                break;
            case OverlayShape::Kind::LiveText: {
                p.setFont(liveFont_);
                // A frame of the run before is not passed off as live: the label greys while
                // the new exposure's first frame is under way.
                const bool dimmed = waiting_ && o.colour == OverlayColour::White;
                p.setPen(dimmed ? qColour(OverlayColour::Grey) : qColour(o.colour));
                const QFontMetrics metrics(liveFont_);
                // o.y1 is the top of the text cell; the baseline lies one ascent below it.
                const QPoint at(o.x1, o.y1 + metrics.ascent());
                p.drawText(at, QStringLiteral("Live"));
                if (waiting_) {
                    const QString text = tr("waiting for the next frame");
                    p.setFont(waitFont_);
                    const QFontMetrics small(waitFont_);
                    const int right = at.x() + metrics.horizontalAdvance(QStringLiteral("Live"));
                    // The waiting line ends where "Live" ends and starts just below the Live cell,
                    // its baseline one small ascent further down.
                    p.drawText(QPoint(right - small.horizontalAdvance(text),
                                      o.y1 + metrics.height() + small.ascent()),
                               text);
                }
                break;
            }
        }
    }
}

void DisplayPane::paintZoomText(QPainter& p) {
    const std::string text = view_.zoomText();
    if (text.empty()) {
        return;
    }
    const ZoomTextPlacement at =
        zoomTextPlacement(view_.isSubDisplay(), view_.settings().largeLayout);
    // The zoom text's bytes are read as Latin-1.
    const QString t = QString::fromLatin1(text.c_str());
    p.setFont(zoomFont_);
    const QFontMetrics fm(zoomFont_);
    const int x = at.rightX - fm.horizontalAdvance(t);
    p.setPen(Qt::black);
    // A black copy two pixels below the white one acts as a shadow, so the label reads on light
    // and dark pictures.
    p.drawText(QPoint(x, 3 + fm.ascent()), t);
    p.setPen(Qt::white);
    p.drawText(QPoint(x, 1 + fm.ascent()), t);
}

void DisplayPane::updateCursor() {
    switch (view_.cursor()) {
        case DisplayCursor::Arrow:
            setCursor(Qt::ArrowCursor);
            break;
        case DisplayCursor::Zoom:
            setCursor(Qt::CrossCursor);
            break;
        case DisplayCursor::Hand:
            setCursor(Qt::OpenHandCursor);
            break;
        case DisplayCursor::Grabbing:
            setCursor(Qt::ClosedHandCursor);
            break;
        case DisplayCursor::Balance:
            setCursor(Qt::PointingHandCursor);
            break;
    }
}

QPointF DisplayPane::toPicture(const QPointF& pane) const {
    // Extra overlays get picture coordinates, the same space they paint in.
    const ViewPointF p = view_.geometry().paneToImage(toPoint(pane));
    return {p.x, p.y};
}

bool DisplayPane::annotationsTakePointer() const {
    // Annotations take the pointer only on a still picture that exists, and only when the zoom
    // tool setting is 0.
    return !view_.isLiveRole() && view_.settings().zoomTool == 0 && !still_.isNull();
}

void DisplayPane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        return;
    }
    grabbedOverlay_ = nullptr;  // a release lost while the window was disabled
    if (event->button() == Qt::LeftButton && view_.geometry().hasImage()) {
        // The last added overlay is drawn on top, so it is asked first. The first one that accepts
        // grabs the pointer, and the view never sees the press.
        for (auto it = extraOverlays_.rbegin(); it != extraOverlays_.rend(); ++it) {
            if ((*it)->pressOverlay(toPicture(event->position()))) {
                grabbedOverlay_ = *it;
                update();
                return;
            }
        }
    }
    view_.press(toPoint(event->position()), toButton(event->button()));
    if (event->button() == Qt::LeftButton && annotationsTakePointer()) {
        // Annotations get the point in picture coordinates from the view; Ctrl is passed as a
        // flag.
        annotations_->press(toAnnPoint(view_.toImage(toPoint(event->position()))),
                            event->modifiers() & Qt::ControlModifier);
    }
    updateCursor();
    viewChanged();
}

void DisplayPane::mouseMoveEvent(QMouseEvent* event) {
    if (grabbedOverlay_ != nullptr) {
        // A grabbed overlay receives every move until the left release; the view and the
        // annotations see none of them.
        grabbedOverlay_->moveOverlay(toPicture(event->position()));
        update();
        return;
    }
    view_.move(toPoint(event->position()));
    if (annotationsTakePointer()) {
        annotations_->move(toAnnPoint(view_.toImage(toPoint(event->position()))),
                           event->buttons() & Qt::LeftButton,
                           event->modifiers() & Qt::ShiftModifier);
    }
    // Hover changes only the annotations, which repaint through their own signal; the view and the
    // scroll bars change only while dragging.
    if (event->buttons() != Qt::NoButton) {
        viewChanged();
    }
}

void DisplayPane::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        return;
    }
    if (grabbedOverlay_ != nullptr) {
        // A right release during a grab is swallowed, and the grab stays until the left button is
        // released.
        if (event->button() == Qt::LeftButton) {
            // The grab is cleared before the overlay is told of the release.
            std::exchange(grabbedOverlay_, nullptr)->releaseOverlay(toPicture(event->position()));
            update();
        }
        return;
    }
    view_.release(toPoint(event->position()), toButton(event->button()));
    if (event->button() == Qt::LeftButton && annotationsTakePointer()) {
        annotations_->release(toAnnPoint(view_.toImage(toPoint(event->position()))));
    }
    updateCursor();
    viewChanged();
}

void DisplayPane::mouseDoubleClickEvent(QMouseEvent* event) {
    // Annotations consume a left double-click. Otherwise it counts as a second press, since Qt
    // delivers it in place of that press event.
    if (event->button() == Qt::LeftButton && annotationsTakePointer()) {
        annotations_->doubleClick(toAnnPoint(view_.toImage(toPoint(event->position()))));
        return;
    }
    mousePressEvent(event);
}

void DisplayPane::keyPressEvent(QKeyEvent* event) {
    // In the still role the annotations may consume the key; any other key goes to the base class.
    if (!view_.isLiveRole() && annotations_->key(event)) {
        return;
    }
    QWidget::keyPressEvent(event);
}

QString DisplayPane::emptyHint() {
    return tr("Press EXPOSURE to take a picture, or File > Open");
}

// The wheel zooms the still picture about the pointer, one step per notch.
void DisplayPane::wheelEvent(QWheelEvent* event) {
    // Turns that fall short of a step are kept. Two notches of 60 eighths make 120, which is one
    // step with nothing left. A lone -60 gives 0 steps, because integer division truncates toward
    // zero.
    wheelAngle_ += event->angleDelta().y();
    const int steps = wheelAngle_ / QWheelEvent::DefaultDeltasPerStep;
    wheelAngle_ -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0 && view_.wheelZoom(toPoint(event->position()), steps)) {
        viewChanged();
    }
    event->accept();
}

void DisplayPane::contextMenuEvent(QContextMenuEvent* event) {
    if (!view_.wantsContextMenu()) {
        return;
    }
    // A menu opened from the keyboard appears just inside the pane's top-left corner; a mouse menu
    // appears where the click was.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(5, 5))
                                                                     : event->globalPos();
    emit contextMenuRequested(at);
}

}  // namespace lumo
