#pragma once

#include <QTabWidget>

namespace lumo {

class CKroDoc;
class CKroMainControlView;
class CKroPropertyPage1;
class CKroPropertyPage2;
class CKroPropertyPage3;
class CKroPropertyPage4;
class CKroPropertyPage5;

// The settings sheet in the control panel: Photo, Save, Live, Timer and Option. There is no OK
// for the sheet; every change takes effect through the panel as soon as it is made (the Save
// page's texts on Apply). Each page scrolls when the window is too small to show it whole.
class CKroPropertySheet : public QTabWidget {
    Q_OBJECT

public:
    CKroPropertySheet(CKroMainControlView& panel, CKroDoc& doc, QWidget* parent = nullptr);

    // Every page set from the panel and the document, in tab order.
    void RefreshAll();

    CKroPropertyPage1* photoPage() const { return photo_; }
    CKroPropertyPage2* savePage() const { return save_; }
    CKroPropertyPage3* livePage() const { return live_; }
    CKroPropertyPage4* timerPage() const { return timer_; }
    CKroPropertyPage5* optionPage() const { return option_; }

private:
    void addPage(QWidget* page, const QString& caption);

    CKroPropertyPage1* photo_ = nullptr;
    CKroPropertyPage2* save_ = nullptr;
    CKroPropertyPage3* live_ = nullptr;
    CKroPropertyPage4* timer_ = nullptr;
    CKroPropertyPage5* option_ = nullptr;
};

}  // namespace lumo
