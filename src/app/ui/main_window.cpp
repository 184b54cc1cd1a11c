/*
 * Builds the fixed-size main window: four titled placeholder panes in a two-by-two grid, a File
 * menu with Exit, a Help menu with About, and a status bar that starts on "Ready". The pane sizes
 * make the two columns meet. The left column stacks the 686x512 live pane over the 686x150
 * thumbnail strip. The right column stacks the 343x256 picture pane over a control pane sized to
 * fill what is left.
 */
#include "app/ui/main_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include "lumo_version.h"

namespace lumo {
namespace {

// Pane sizes of the normal layout, in pixels.
constexpr int kMainDisplayWidth = 686;
constexpr int kMainDisplayHeight = 512;
constexpr int kSubDisplayWidth = 343;
constexpr int kSubDisplayHeight = 256;
constexpr int kThumbnailHeight = 150;
// 512 + 150 - 256 = 406, so the right column's panes add up to 662 pixels, the same as the left
// column.
constexpr int kControlHeight = kMainDisplayHeight + kThumbnailHeight - kSubDisplayHeight;

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Lumo1"));
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    mainDisplay_ = createPane(tr("Live"), kMainDisplayWidth, kMainDisplayHeight);
    subDisplay_ = createPane(tr("Picture"), kSubDisplayWidth, kSubDisplayHeight);
    thumbnails_ = createPane(tr("Thumbnails"), kMainDisplayWidth, kThumbnailHeight);
    controlPanel_ = createPane(tr("Control panel"), kSubDisplayWidth, kControlHeight);
    grid->addWidget(mainDisplay_, 0, 0);
    grid->addWidget(thumbnails_, 1, 0);
    // AlignTop keeps the picture pane at the top of its cell rather than centred beside the taller
    // live pane.
    grid->addWidget(subDisplay_, 0, 1, Qt::AlignTop);
    grid->addWidget(controlPanel_, 1, 1);
    setCentralWidget(central);
    createMenus();
    statusBar()->showMessage(tr("Ready"));
    // The window takes its layout's size and cannot be resized by the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* MainWindow::createPane(const QString& title, int width, int height) {
    auto* pane = new QLabel(title, this);
    // The pane's title doubles as its object name.
    pane->setObjectName(title);
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameShape(QFrame::StyledPanel);
    pane->setFixedSize(width, height);
    return pane;
}

void MainWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("E&xit"), this, &QWidget::close);
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    QAction* about = help->addAction(tr("About(&A)..."), this, &MainWindow::showAbout);
    about->setObjectName(QStringLiteral("actionAbout"));
}

// Static, so the text can be built without a window.
QString MainWindow::aboutText() {
    return QStringLiteral("%1 Version %2")
        .arg(QLatin1String(kProgramName), QLatin1String(kVersion));
}

void MainWindow::showAbout() {
    QMessageBox::about(this, tr("About Lumo1"), aboutText());
}

}  // namespace lumo
