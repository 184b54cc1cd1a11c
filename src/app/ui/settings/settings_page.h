#pragma once

#include <QWidget>

namespace lumo {

class CKroDoc;
class CKroMainControlView;

// What every page of the settings sheet shares: the control panel, whose apply operations make
// every change (the page never writes the document itself), and the document it reads its
// controls from. Handlers return at once while the panel sets itself up.
class CSettingsPage : public QWidget {
    Q_OBJECT

public:
    CSettingsPage(CKroMainControlView& panel, CKroDoc& doc, QWidget* parent = nullptr);

    // The controls set from the panel's copies and the document, without running a handler.
    virtual void Refresh() = 0;

protected:
    bool Muted() const;

    CKroMainControlView& panel_;
    CKroDoc& doc_;
};

}  // namespace lumo
