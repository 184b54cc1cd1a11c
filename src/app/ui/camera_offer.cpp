/*
 * Enables or greys out a widget or action by whether the connected camera's feature bits include a
 * given feature, and swaps its tooltip for one that names what the camera lacks. The control's own
 * tooltip is saved in a dynamic property on the first call, so later calls can give it back
 * whatever tooltip is showing then. A checked action stays enabled even when its feature is not
 * offered.
 */
#include "app/ui/camera_offer.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

#include "document/kro_doc.h"
#include "senslink/camera_features.h"

namespace lumo {
namespace {

constexpr const char* kOwnTip = "lumoOwnToolTip";

QString absentTip(std::uint32_t feature) {
    switch (feature) {
        case kCameraOffersTrigger:
            return QStringLiteral("The connected camera has no trigger input.");
        case kCameraOffersGamma:
            return QStringLiteral("The connected camera has no gamma setting: its tone is fixed.");
        case kCameraOffersCooling:
            return QStringLiteral("The connected camera has no cooler this program can switch.");
        default:
            return QStringLiteral("The connected camera does not offer this.");
    }
}

bool offers(CKroDoc& doc, std::uint32_t feature) {
    // Any set bit of feature counts, so a mask of several features reads as offered when the
    // camera has one of them.
    return (doc.CameraControl().GetCameraFeatures() & feature) != 0;
}

// The control's own tooltip, kept aside the first time the camera's answer replaces it.
template <typename Control>
QString ownTip(Control* control) {
    // A valid property means the own tip was saved earlier; the current tooltip may be the absence
    // text.
    const QVariant kept = control->property(kOwnTip);
    if (kept.isValid()) {
        return kept.toString();
    }
    // On the first call the current tooltip is taken as the own one, which is right only while no
    // absence text has been set.
    control->setProperty(kOwnTip, control->toolTip());
    return control->toolTip();
}

}  // namespace

bool ShowCameraOffer(QWidget* control, CKroDoc& doc, std::uint32_t feature) {
    const bool offered = offers(doc, feature);
    if (control != nullptr) {
        // ownTip runs before setToolTip, so a first call saves the control's own tip rather than
        // the absence text.
        const QString own = ownTip(control);
        control->setEnabled(offered);
        control->setToolTip(offered ? own : absentTip(feature));
    }
    return offered;
}

bool ShowCameraOffer(QAction* action, CKroDoc& doc, std::uint32_t feature) {
    const bool offered = offers(doc, feature);
    if (action != nullptr) {
        const QString own = ownTip(action);
        // For example, an action that is checked but not offered stays enabled and shows the
        // absence tooltip.
        action->setEnabled(offered || action->isChecked());
        action->setToolTip(offered ? own : absentTip(feature));
    }
    return offered;
}

}  // namespace lumo
