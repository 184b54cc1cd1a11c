/*
 * Draws a file path on one line, shortened to the widget's current width each time it paints.
 * setPath and setPathEllipsis store the state and schedule a repaint. displayedText and paintEvent
 * both call elidePath with the current font and width, so the drawn text and displayedText agree.
 */
#include "library/ui/path_label.h"

#include <QPainter>

namespace lumo {

CStaticFilespec::CStaticFilespec(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CStaticFilespec::setPath(const QString& path) {
    m_path = path;
    setToolTip(path);
    // The size hint depends on the path's width, so the layout has to ask again.
    updateGeometry();
    update();
}

void CStaticFilespec::setPathEllipsis(bool on) {
    m_pathEllipsis = on;
    update();
}

QString CStaticFilespec::displayedText() const {
    return elidePath(m_path, fontMetrics(), width(), m_pathEllipsis);
}

QSize CStaticFilespec::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // As wide as the whole path, up to 480 pixels, and 4 pixels taller than a line.
    return {qMin(metrics.horizontalAdvance(m_path), 480), metrics.height() + 4};
}

QSize CStaticFilespec::minimumSizeHint() const {
    return {fontMetrics().averageCharWidth() * 20, fontMetrics().height() + 4};
}

QString CStaticFilespec::elidePath(const QString& path, const QFontMetrics& metrics, int width,
                                   bool pathEllipsis) {
    if (metrics.horizontalAdvance(path) <= width) {
        return path;
    }
    if (!pathEllipsis) {
        return metrics.elidedText(path, Qt::ElideRight, width);
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = slash < 0 ? path : path.mid(slash);  // with its '/'
    const QString ellipsis = QStringLiteral("...");
    if (slash < 0 || metrics.horizontalAdvance(ellipsis + name) > width) {
        return metrics.elidedText(path, Qt::ElideMiddle, width);
    }
    // The longest start of the folder part that still fits before "..." and the name.
    qsizetype fits = 0;
    // Binary search on the prefix length. A prefix of length fits is known to fit (0 does, as
    // checked above) and one of length tooLong is taken not to fit. The loop stops when the two
    // are adjacent. Prefixes up to the last slash are tried, since name keeps that slash.
    qsizetype tooLong = slash + 1;
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (metrics.horizontalAdvance(path.left(middle) + ellipsis + name) <= width) {
            fits = middle;
        } else {
            tooLong = middle;
        }
    }
    return path.left(fits) + ellipsis + name;
}

void CStaticFilespec::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     displayedText());
}

}  // namespace lumo
