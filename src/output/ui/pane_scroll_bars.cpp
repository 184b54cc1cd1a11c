/*
 * Keeps a still pane's two scroll bars in step with its view. sync decides which bars are needed
 * from the zoomed picture size, shrinks the view's pane size by their thickness, refits a fitted
 * view, then sets each bar's range and value from the view's destination rectangle. A user move
 * goes the other way, panning the view and emitting scrolled, while syncing_ keeps sync's own
 * setValue calls from panning.
 */
#include "output/ui/pane_scroll_bars.h"

#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "output/display_view.h"

namespace lumo {

namespace {

// Room a bar takes across its length.
int thickness(const QScrollBar* bar, bool horizontal) {
    const QSize hint = bar->sizeHint();
    // The size hint's cross size, at least 1 so the pane's room is always reduced by a positive
    // amount.
    return std::max(1, horizontal ? hint.height() : hint.width());
}

void place(QScrollBar* bar, bool shown, const QRect& where, int length, double content,
           double origin) {
    bar->setVisible(shown);
    if (!shown) {
        return;
    }
    bar->setGeometry(where);
    // The range is the overflow: content 1500 shown in 1000 gives 0 to 500, and a smaller content
    // gives 0.
    bar->setRange(0, std::max(0, static_cast<int>(std::lround(content - length))));
    bar->setPageStep(std::max(1, length));
    bar->setSingleStep(std::max(1, length / 20));
    // The destination's origin goes negative as the picture scrolls, so left -200 gives value 200.
    bar->setValue(static_cast<int>(std::lround(-origin)));
}

}  // namespace

PaneScrollBars::PaneScrollBars(QWidget& pane, DisplayView& view)
    : QObject(&pane),
      pane_(pane),
      view_(view),
      horizontal_(new QScrollBar(Qt::Horizontal, &pane)),
      vertical_(new QScrollBar(Qt::Vertical, &pane)) {
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->hide();
        bar->setCursor(Qt::ArrowCursor);
        const bool isHorizontal = bar == horizontal_;
        connect(bar, &QScrollBar::valueChanged, this,
                [this, isHorizontal](int value) { moved(isHorizontal, value); });
    }
}

void PaneScrollBars::sync() {
    const int paneW = pane_.width();
    const int paneH = pane_.height();
    const int barH = thickness(horizontal_, true);
    const int barV = thickness(vertical_, false);
    const ViewGeometry& g = view_.geometry();
    bool needH = false;
    bool needV = false;
    // Live panes and fitted views never get bars.
    if (!view_.isLiveRole() && g.hasImage() && !g.isFitted()) {
        const double s = g.zoom() / 100.0;
        const double w = g.imageWidth() * s;
        const double h = g.imageHeight() * s;
        // Half a pixel of slack: a picture zoomed to fill the pane is not larger than it.
        needH = w > paneW + 0.5;
        needV = h > paneH + 0.5;
        // One bar eats room from the other direction: in an 800 x 600 pane with 16-pixel bars, a
        // 1000 x 590 picture needs the horizontal bar, and 590 > 600 - 16 + 0.5 then needs the
        // vertical one too.
        if (needH && !needV) {
            needV = h > paneH - barH + 0.5;
        }
        if (needV && !needH) {
            needH = w > paneW - barV + 0.5;
        }
    }
    const int viewW = std::max(1, paneW - (needV ? barV : 0));
    const int viewH = std::max(1, paneH - (needH ? barH : 0));
    // The view is resized and refitted only when its room changed, which keeps repeated syncs
    // cheap.
    if (g.paneWidth() != viewW || g.paneHeight() != viewH) {
        view_.setPaneSize(viewW, viewH);
        if (!view_.isLiveRole() && g.isFitted()) {
            view_.fitToScreen();  // the zoom steps count from the fit of the whole pane
        }
    }
    // setValue below emits valueChanged, and the flag keeps moved from panning the view back.
    syncing_ = true;
    const ViewRectF d = g.destination();
    place(horizontal_, needH, QRect(0, viewH, viewW, barH), viewW, d.width, d.left);
    place(vertical_, needV, QRect(viewW, 0, barV, viewH), viewH, d.height, d.top);
    syncing_ = false;
}

void PaneScrollBars::moved(bool horizontal, int value) {
    if (syncing_) {
        return;
    }
    const ViewRectF d = view_.geometry().destination();
    if (horizontal) {
        // Pans by the target left minus the current one: value 300 with left -200 pans by -100.
        view_.panStill(-value - d.left, 0);
    } else {
        view_.panStill(0, -value - d.top);
    }
    emit scrolled();
}

}  // namespace lumo
