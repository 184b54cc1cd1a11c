#include "flow/ui/process_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "imaging/ui/ui_thread.h"

namespace lumo {

CKroProcessDialog::CKroProcessDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      m_bar(new QProgressBar(this)),
      m_text(new QLabel(this)),
      m_stop(new QPushButton(QStringLiteral("STOP"), this)),
      m_time(new QLabel(this)),
      m_clock(new QTimer(this)) {
    setWindowTitle(QString::fromLatin1(kProgressCaption));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addWidget(m_text);
    m_time->setAlignment(Qt::AlignCenter);
    m_time->setObjectName(QStringLiteral("timeLeft"));
    m_time->hide();
    layout->addWidget(m_time);
    layout->addWidget(m_stop, 0, Qt::AlignHCenter);
    setFixedWidth(320);
    // Not modal: the main window's contents are disabled during the shot anyway, and a modal
    // window would swallow the main window's close request, which must abort the shot.
    setWindowModality(Qt::NonModal);
    m_stop->setAutoDefault(false);
    m_stop->setToolTip(QStringLiteral("Ends the shot now (Esc)"));
    connect(m_stop, &QPushButton::clicked, this, [this] { m_stopPressed.store(true); });
    m_clock->setInterval(500);
    connect(m_clock, &QTimer::timeout, this, [this] {
        m_time->setText(QString::fromStdString(ProgressTimeText(
            m_exposureText, m_exposureSeconds, static_cast<double>(m_shown.elapsed()) / 1000.0)));
    });
}

void CKroProcessDialog::Prepare(const std::string& title, const std::string& text) {
    // Cleared at once: the polling thread starts right after this call.
    m_stopPressed.store(false);
    runOnUi(this,
            [this, title = QString::fromStdString(title), text = QString::fromStdString(text)] {
                m_bar->setRange(0, 100);
                m_bar->setValue(0);
                m_stop->setText(QStringLiteral("STOP"));
                setWindowTitle(title);
                m_text->setText(text);
            });
}

void CKroProcessDialog::Show() {
    runOnUi(this, [this] {
        show();
        raise();
        activateWindow();
        m_stop->setFocus();
    });
}

void CKroProcessDialog::Hide() {
    runOnUi(this, [this] { hide(); });
}

void CKroProcessDialog::SetProgress(int percent, const std::string& text) {
    runOnUi(this, [this, percent, text = QString::fromStdString(text)] {
        m_bar->setValue(std::clamp(percent, 0, 100));
        m_text->setText(text);
    });
}

void CKroProcessDialog::SetText(const std::string& text) {
    runOnUi(this, [this, text = QString::fromStdString(text)] { m_text->setText(text); });
}

void CKroProcessDialog::reject() {
    m_stopPressed.store(true);
}

bool CKroProcessDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isVisible() &&
        QApplication::activeModalWidget() == nullptr) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            m_stopPressed.store(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CKroProcessDialog::SetExposureInfo(const std::string& exposureText, double seconds) {
    m_exposureText = exposureText;
    m_exposureSeconds = seconds;
    m_shown.start();
    const std::string text = ProgressTimeText(exposureText, seconds, 0.0);
    m_time->setText(QString::fromStdString(text));
    m_time->setVisible(!text.empty());
}

void CKroProcessDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Escape is STOP wherever the keyboard is. The main window's contents are disabled during
    // the shot, so no shortcut of theirs would fire: the key is taken before any widget sees it.
    qApp->installEventFilter(this);
    if (m_exposureSeconds > 0.0) {
        m_clock->start();
    }
}

void CKroProcessDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    qApp->removeEventFilter(this);
    m_clock->stop();
    // The next window (a balance measurement) shows no exposure unless it is given one.
    m_exposureSeconds = 0.0;
    m_time->hide();
}

}  // namespace lumo
