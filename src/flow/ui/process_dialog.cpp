#include "flow/ui/process_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "imaging/ui/ui_thread.h"

namespace lumo {

CKroProcessDialog::CKroProcessDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      m_bar(new QProgressBar(this)),
      m_text(new QLabel(this)),
      m_stop(new QPushButton(QStringLiteral("STOP"), this)) {
    setWindowTitle(QString::fromLatin1(kProgressCaption));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addWidget(m_text);
    layout->addWidget(m_stop, 0, Qt::AlignHCenter);
    setFixedWidth(320);
    // While it is shown nothing else of the program takes the mouse.
    setWindowModality(Qt::ApplicationModal);
    connect(m_stop, &QPushButton::clicked, this, [this] { m_stopPressed.store(true); });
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

}  // namespace lumo
