/*
 * Builds a floating tool window holding one checkable button per annotation tool in an exclusive
 * group, with a Set button below them. Each button's group id equals its tool index, so the
 * group's checked id is the chosen tool, and clicks are passed on as toolClicked(id) and
 * setClicked. The window does not close itself: it asks its owner through closeRequested. It also
 * swallows Enter, Return and Escape.
 */
#include "annotation/ui/tool_palette.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

#include "annotation/tool_defaults.h"

namespace lumo {

namespace {

// The tools' pictures.
QIcon toolIcon(int tool) {
    // The transparent 24 by 24 canvas matches the icon size set on each button.
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.6));
    // A tool number outside these cases draws nothing and gives a blank icon.
    switch (tool) {
        case ann_tool::kSelect: {
            QPainterPath arrow;
            arrow.moveTo(6, 3);
            arrow.lineTo(6, 19);
            arrow.lineTo(10, 15);
            arrow.lineTo(13, 21);
            arrow.lineTo(15, 20);
            arrow.lineTo(12, 14);
            arrow.lineTo(17, 14);
            arrow.closeSubpath();
            // Only the arrow is filled. The other shapes keep the painter's default empty brush
            // and show as outlines.
            p.setBrush(Qt::white);
            p.drawPath(arrow);
            break;
        }
        case ann_tool::kText: {
            QFont f = p.font();
            f.setPixelSize(18);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("A"));
            break;
        }
        case ann_tool::kLine:
            p.drawLine(4, 20, 20, 4);
            break;
        case ann_tool::kRectangle:
            p.drawRect(4, 6, 16, 12);
            break;
        case ann_tool::kEllipse:
            p.drawEllipse(3, 6, 18, 12);
            break;
        case ann_tool::kPolygon:
            p.drawPolygon(QPolygon({QPoint(4, 18), QPoint(9, 4), QPoint(20, 8), QPoint(17, 20)}));
            break;
        case ann_tool::kPolyline:
            p.drawPolyline(QPolygon({QPoint(3, 18), QPoint(9, 6), QPoint(15, 16), QPoint(21, 5)}));
            break;
        case ann_tool::kFree: {
            QPainterPath path;
            path.moveTo(3, 14);
            path.cubicTo(8, 2, 12, 22, 21, 9);
            p.drawPath(path);
            break;
        }
        default:
            break;
    }
    return QIcon(pm);
}

// The tips are indexed by tool number, so their order must follow the ann_tool constants, with
// kCount entries.
const char* const kToolTips[ann_tool::kCount] = {"Select",  "Text",    "Line",     "Rectangle",
                                                 "Ellipse", "Polygon", "Polyline", "Free Hand"};

}  // namespace

CKroAnnoContrl::CKroAnnoContrl(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setObjectName(QStringLiteral("annotationPalette"));
    setWindowTitle(QString());
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    // Buttons fill two columns by index: tool 5 goes to row 2, column 1. Eight tools take rows 0
    // to 3, which leaves row 4 for Set.
    for (int i = 0; i < ann_tool::kCount; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("tool%1").arg(i));
        button->setCheckable(true);
        button->setIcon(toolIcon(i));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(QString::fromLatin1(kToolTips[i]));
        // Clicking a tool button never moves keyboard focus onto it.
        button->setFocusPolicy(Qt::NoFocus);
        group_->addButton(button, i);
        grid->addWidget(button, i / 2, i % 2);
    }
    // The palette starts on tool 0, the selection tool.
    group_->button(0)->setChecked(true);
    auto* set = new QPushButton(QStringLiteral("Set"), this);
    set->setObjectName(QStringLiteral("setButton"));
    set->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(set, 4, 0, 1, 2);
    // idClicked reports the id given in addButton, which is the tool index.
    connect(group_, &QButtonGroup::idClicked, this, &CKroAnnoContrl::toolClicked);
    connect(set, &QPushButton::clicked, this, &CKroAnnoContrl::setClicked);
    // The size is fixed after the layout is built, so the palette cannot be resized.
    setFixedSize(sizeHint());
}

int CKroAnnoContrl::chosenTool() const {
    const int id = group_->checkedId();
    // checkedId is -1 when no button is checked; that case is reported as tool 0.
    return id < 0 ? 0 : id;
}

void CKroAnnoContrl::chooseTool(int index) {
    // An index with no button gives null and is ignored.
    if (auto* b = group_->button(index)) {
        b->setChecked(true);
    }
}

void CKroAnnoContrl::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; the owner decides whether it closes.
    event->ignore();
    emit closeRequested();
}

void CKroAnnoContrl::keyPressEvent(QKeyEvent* event) {
    // These keys are accepted and dropped here. Every other key goes to QWidget's handler.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace lumo
