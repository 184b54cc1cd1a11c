/*
 * Draws a 420 by 220 splash picture in code and shows it above other windows while the program
 * starts; the splash closes itself after the given time and is then deleted.
 */
#include "app/ui/splash_window.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QSplashScreen>
#include <QTimer>

#include "document/kro_doc.h"
#include "lumo_version.h"

namespace lumo {
namespace {

QPixmap splashPicture() {
    QPixmap picture(420, 220);
    QPainter p(&picture);
    QLinearGradient shade(0, 0, 0, picture.height());
    shade.setColorAt(0, QColor(24, 40, 72));
    shade.setColorAt(1, QColor(8, 12, 24));
    p.fillRect(picture.rect(), shade);
    p.setRenderHint(QPainter::Antialiasing);
    // A lens ring, the one piece of artwork.
    p.setPen(QPen(QColor(120, 190, 255), 6));
    p.drawEllipse(QPoint(80, 110), 44, 44);
    p.setPen(QPen(QColor(255, 200, 120), 3));
    p.drawEllipse(QPoint(80, 110), 26, 26);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSize(22);
    title.setBold(true);
    p.setFont(title);
    // The title and version text start at x 150, to the right of the rings centred at x 80 with
    // radius 44.
    p.drawText(QRect(150, 60, 260, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromLatin1(kDocumentTitle));
    QFont small = p.font();
    small.setPointSize(10);
    small.setBold(false);
    p.setFont(small);
    p.setPen(QColor(200, 210, 230));
    p.drawText(
        QRect(150, 104, 260, 24), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Imaging workstation, version %1").arg(QString::fromLatin1(kVersion)));
    return picture;
}

}  // namespace

void showSplashWindow(int milliseconds) {
    auto* splash = new QSplashScreen(splashPicture(), Qt::WindowStaysOnTopHint);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    splash->showMessage(QStringLiteral("Starting the camera ..."), Qt::AlignBottom | Qt::AlignRight,
                        QColor(200, 210, 230));
    // Processes pending events so the splash is painted before the caller continues with work that
    // does not return to the event loop.
    QApplication::processEvents();
    // The timer uses the splash as its context, so if the splash is already gone the close call is
    // dropped.
    QTimer::singleShot(milliseconds, splash, &QSplashScreen::close);
}

}  // namespace lumo
