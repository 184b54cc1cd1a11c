#include "flow/ui/save_now_dialog.h"

#include <QLabel>
#include <QMetaObject>
#include <QThread>
#include <QVBoxLayout>

namespace lumo {

CKroSaveNowDialog::CKroSaveNowDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      m_text(new QLabel(QString::fromStdString(SaveFrameText(0)), this)) {
    setWindowTitle(QString::fromLatin1(kSaveCaption));
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setMinimumWidth(160);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
}

void CKroSaveNowDialog::OnUiThread(std::function<void()> change) {
    if (QThread::currentThread() == thread()) {
        change();
    } else {
        QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
    }
}

void CKroSaveNowDialog::Show() {
    OnUiThread([this] {
        show();
        raise();
        activateWindow();
    });
}

void CKroSaveNowDialog::Hide() {
    OnUiThread([this] { hide(); });
}

void CKroSaveNowDialog::SetText(const std::string& text) {
    OnUiThread([this, text = QString::fromStdString(text)] { m_text->setText(text); });
}

}  // namespace lumo
