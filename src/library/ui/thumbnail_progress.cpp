/*
 * Status-bar widget with a bar reading "Thumbnails done of total" and a Stop button that emits
 * stopRequested. It starts hidden. Show sets the range and value and shows the widget only for a
 * running run with a positive total.
 */
#include "library/ui/thumbnail_progress.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QToolButton>

namespace lumo {

ThumbnailProgress::ThumbnailProgress(QWidget* parent)
    : QWidget(parent), bar_(new QProgressBar(this)), stop_(new QToolButton(this)) {
    setObjectName(QStringLiteral("thumbnailProgress"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    bar_->setFormat(QStringLiteral("Thumbnails %v of %m"));
    bar_->setTextVisible(true);
    bar_->setMaximumWidth(220);
    stop_->setText(QStringLiteral("Stop"));
    stop_->setToolTip(QStringLiteral(
        "Stop making thumbnails; the rest are made when the folder is listed again"));
    layout->addWidget(bar_);
    layout->addWidget(stop_);
    connect(stop_, &QToolButton::clicked, this, &ThumbnailProgress::stopRequested);
    hide();
}

void ThumbnailProgress::Show(int done, int total, bool running) {
    // A finished run or an empty folder hides the widget.
    if (!running || total <= 0) {
        hide();
        return;
    }
    bar_->setRange(0, total);
    bar_->setValue(done);
    show();
}

}  // namespace lumo
