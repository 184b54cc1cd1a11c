/*
 * Builds a stay-on-top dialog with one centred label and a timer. StartAnimation resets the
 * animation to frame 0, shows and raises the window, and starts the timer. Each timeout steps the
 * frame 0, 1, 2, 3, 0 and redraws the label from consecutive message strings. StopAnimation stops
 * the timer before hiding the window, so no frame is drawn into a hidden dialog.
 */
#include "process/ui/shading_now_dialog.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "document/message_strings.h"

namespace lumo {
namespace {
// Frame n shows the message string at this id plus n, for n in 0..3.
constexpr int kFirstFrameString = 62567;
constexpr int kFramePeriodMs = 200;
}  // namespace

CKroShadingNowDialog::CKroShadingNowDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      m_text(new QLabel(QStringLiteral("Shading"), this)),
      m_animation(new QTimer(this)) {
    connect(m_animation, &QTimer::timeout, this, [this] {
        // The modulo keeps the frame in 0..3, the range ShowFrame shows text for.
        m_frame = (m_frame + 1) % 4;
        ShowFrame(m_frame);
    });
    setWindowTitle(QStringLiteral("LUMO-1 Shading"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setMinimumWidth(180);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
}

void CKroShadingNowDialog::ShowFrame(int n) {
    const std::string_view text =
        (n >= 0 && n <= 3) ? messageString(kFirstFrameString + n) : std::string_view();
    m_text->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // repaint paints at once, whereas setText alone only queues an update.
    m_text->repaint();
}

QString CKroShadingNowDialog::text() const {
    return m_text->text();
}

void CKroShadingNowDialog::StartAnimation() {
    // Each start begins again at frame 0, whatever frame the last run stopped on.
    m_frame = 0;
    ShowFrame(m_frame);
    show();
    raise();
    m_animation->start(kFramePeriodMs);
}

void CKroShadingNowDialog::StopAnimation() {
    m_animation->stop();
    hide();
}

}  // namespace lumo
