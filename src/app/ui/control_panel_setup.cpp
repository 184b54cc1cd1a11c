#include "app/ui/control_panel_setup.h"

#include <QPointer>

#include "app/ui/control_panel.h"
#include "app/ui/main_frame.h"
#include "document/kro_doc.h"
#include "flow/hints.h"

namespace lumo {

void UseControlPanel(FrameOptions& options) {
    options.controlPanelFactory = [](FrameServices& frame, CKroDoc& document, QWidget* parent) {
        return new CKroMainControlView(document, frame, parent);
    };
}

CKroMainControlView* StartControlPanel(CMainFrame& frame) {
    auto* panel = qobject_cast<CKroMainControlView*>(frame.ControlPane());
    if (panel == nullptr) {
        return nullptr;
    }
    // The pane is deleted with the frame's widgets; the guarded pointer keeps late hints off it.
    QPointer<CKroMainControlView> guarded(panel);
    frame.AddRefreshReceiver(hint::kControlPanel2, [guarded](std::uint32_t bit, std::intptr_t) {
        if (guarded) {
            guarded->OnUpdate(bit);
        }
    });
    QObject::connect(&frame, &CMainFrame::externalTriggerFired, panel,
                     &CKroMainControlView::OnExposureButton);
    // Its messages go through the frame, like every other message box of the program.
    panel->setMessageSink([&frame](const QString& text) {
        frame.ShowMessage(text.toStdString(), kCaptionBase, MessageIcon::Information);
    });
    panel->InitialUpdate();
    return panel;
}

}  // namespace lumo
