#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace lumo {

class CFractionNumberEdit;
class CKroDoc;
class CKroMainControlView;
class ExposureTable;
class FrameServices;

// The modeless "Maintenance" window over the document's exposure time tables: the input unit,
// which table the exposure slider walks, the generated table's Min, Max and Division, the
// explicit table's entries, and a black balance over the whole live frame. Every change
// reaches the control panel at once. While the main window is busy its commands are ignored.
// Everything runs on the UI thread.
class CKroMaintenanceDlg : public QDialog {
    Q_OBJECT

public:
    // The document and the frame must outlive the window; the panel may be missing (or go
    // first, at close).
    CKroMaintenanceDlg(CKroDoc& doc, FrameServices& frame, CKroMainControlView* panel,
                       QWidget* parent = nullptr);

    // The commands, as the controls give them.
    void OnInputUnitChanged(int unit);
    void OnSettingsChosen(int set);
    void OnApply();
    void OnAdd();
    void OnDelete();
    void OnRestoreDefault();
    void OnBlackBalance();

    // At program close, before the settings are written: the Min, Max and Division boxes the
    // user edited and did not apply go into the table, limited as Apply limits them; a
    // combination Apply would refuse leaves the values in force.
    void TakeBackEditedBoxes();

    QComboBox* unitCombo() const { return unit_; }
    QRadioButton* settings1Radio() const { return set1_; }
    QRadioButton* settings2Radio() const { return set2_; }
    CFractionNumberEdit* minEdit() const { return min_; }
    CFractionNumberEdit* maxEdit() const { return max_; }
    QLineEdit* divisionEdit() const { return division_; }
    CFractionNumberEdit* addEdit() const { return add_; }
    QListWidget* entryList() const { return list_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* addButton() const { return addButton_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* restoreButton() const { return restore_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* blackBalanceButton() const { return blackBalance_; }

    // The window's message boxes, replaceable in tests: a plain message with OK, a question
    // answered Yes (true) or No, and the caution before the black balance.
    std::function<void(const QString& text)> showMessage;
    std::function<bool(const QString& text)> askYesNo;
    std::function<void(const QString& text, const QString& caption)> showCaution;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    ExposureTable& table() const;
    bool ignoringCommands() const;
    // The input unit's handling: boxes and list shown again, the control panel told.
    void showTablesInUnit();
    void updatePanel(int textMode);
    void showGenerator();
    void showChoices();
    void setBoxText(QLineEdit* box, const QString& text);
    void showMessageId(int id, const QString& argument = {});
    void finishBlackBalance(std::exception_ptr failure);

    CKroDoc& doc_;
    FrameServices& frame_;
    QPointer<CKroMainControlView> panel_;

    QComboBox* unit_ = nullptr;
    QRadioButton* set1_ = nullptr;
    QRadioButton* set2_ = nullptr;
    CFractionNumberEdit* min_ = nullptr;
    CFractionNumberEdit* max_ = nullptr;
    QLineEdit* division_ = nullptr;
    CFractionNumberEdit* add_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* restore_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* blackBalance_ = nullptr;
    // The last text the window put into the box to add from, shown again after a refusal.
    QString addShown_;
};

// The main frame's "Maintenance" command: the window is made on first use and then shown and
// hidden in turn.
void ToggleMaintenanceWindow(CKroDoc& doc, FrameServices& frame, CKroMainControlView* panel,
                             QWidget* mainFrame);
// The frame's close, before the settings are written: the window's edited boxes are taken back
// and the window hidden (nothing when it was never opened).
void CloseMaintenanceWindow(QWidget* mainFrame);

}  // namespace lumo
