#pragma once

#include <QDialog>
#include <functional>

#include "flow/progress.h"

class QLabel;

namespace lumo {

// The save animation window ("Save Now -", "\", "|", "/"), driven from worker threads; every
// change is carried out on the UI thread.
class CKroSaveNowDialog : public QDialog, public SaveAnimationWindow {
    Q_OBJECT

public:
    explicit CKroSaveNowDialog(QWidget* parent = nullptr);

    void Show() override;
    void Hide() override;
    void SetText(const std::string& text) override;

    QLabel* textLabel() const { return m_text; }

protected:
    void reject() override {}  // the save runs to its end

private:
    QLabel* m_text;
};

}  // namespace lumo
