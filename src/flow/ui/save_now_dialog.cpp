/*
 * Shows the save animation as a small stay-on-top dialog holding one label. Show, Hide and SetText
 * each post their work through runOnUi, so worker threads can drive the window while the widgets
 * change only on the UI thread.
 */
#include "flow/ui/save_now_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "imaging/ui/ui_thread.h"

namespace lumo {

// The label starts on frame 0, so the window has its text before the first SetText.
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

void CKroSaveNowDialog::Show() {
    runOnUi(this, [this] {
        show();
        raise();
        activateWindow();
    });
}

void CKroSaveNowDialog::Hide() {
    runOnUi(this, [this] { hide(); });
}

void CKroSaveNowDialog::SetText(const std::string& text) {
    runOnUi(this, [this, text = QString::fromStdString(text)] { m_text->setText(text); });
}

}  // namespace lumo
