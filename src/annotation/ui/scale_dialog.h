#pragma once

#include <QColor>
#include <QDialog>
#include <QPoint>

#include <functional>
#include <optional>

#include "annotation/scale_editor.h"
#include "annotation/ui/scale_dialog_host.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

class CKroDoc;

// The modeless "Scale" dialog: edits a copy of the eight calibrations and writes them to the
// document on Apply or OK; Cancel puts back the selection and the two switches as they were
// when it opened. It starts collapsed, without the "Pixel Resolution" group.
class CKroScaleDialog : public QDialog {
    Q_OBJECT
public:
    CKroScaleDialog(CKroDoc& document, ScaleDialogHost& host, QWidget* parent = nullptr);

    // The settings-changed notice with the save-resize size choice (0-2; anything else: none).
    void setResizeChoice(int size);

    bool isExpanded() const { return expanded_; }
    bool isMeasuring() const { return measuring_; }
    const ScaleEditor& editor() const { return editor_; }

    // Replaceable in tests: the message box (text, caption) and the colour dialog.
    std::function<void(const QString& text, const QString& caption)> showMessage;
    std::function<std::optional<QColor>(const QColor& initial)> chooseColour;

public slots:
    void apply();
    void applyAndClose();
    void cancel();
    void toggleDetails();
    void startMeasuring();
    void endMeasuring();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildLayout();
    void connectFields();
    // Shows the current calibration; signals of the fields are held meanwhile.
    void showRecord();
    void report(const char* message, const char* caption);
    // A text field's value through its rule; a refused value shows the message and the stored
    // value again.
    void takeText(const QString& text, const char* (ScaleEditor::*rule)(std::string_view));
    void takeChoice(const char* message);
    void rename(const QString& name);
    void pickColour(bool background);

    CKroDoc& doc_;
    ScaleDialogHost& host_;
    ScaleEditor editor_;
    int openedSelect_ = 0;
    std::uint32_t openedOnLive_ = 0;
    std::uint32_t openedOnCaptured_ = 0;
    bool expanded_ = false;
    bool measuring_ = false;
    bool showing_ = false;    // showRecord is filling the fields
    bool reporting_ = false;  // a message is up: focus changes validate nothing
    QPoint placeBeforeMeasuring_;

    QWidget* main_ = nullptr;
    QWidget* measurePanel_ = nullptr;
    QComboBox* name_ = nullptr;
    QComboBox* direction_ = nullptr;
    QLineEdit* barLength_ = nullptr;
    QComboBox* barUnit_ = nullptr;
    QComboBox* barWidth_ = nullptr;
    QComboBox* divisions_ = nullptr;
    QPushButton* lineColour_ = nullptr;
    QCheckBox* background_ = nullptr;
    QPushButton* backColour_ = nullptr;
    QCheckBox* onLive_ = nullptr;
    QCheckBox* onCaptured_ = nullptr;
    QPushButton* details_ = nullptr;
    QGroupBox* resolution_ = nullptr;
    QButtonGroup* method_ = nullptr;
    QComboBox* objective_ = nullptr;
    QComboBox* intermediate_ = nullptr;
    QLineEdit* measuredLength_ = nullptr;
    QComboBox* measuredUnit_ = nullptr;
    QLabel* measuredFine_ = nullptr;
    QLabel* measuredQuick_ = nullptr;
    QPushButton* measure_ = nullptr;
    QPushButton* measureOk_ = nullptr;
    QLineEdit* givenFine_ = nullptr;
    QLineEdit* givenQuick_ = nullptr;
    QLineEdit* givenLength_ = nullptr;
    QComboBox* givenUnit_ = nullptr;
    QLabel* pixelFine_ = nullptr;
    QLabel* pixelQuick_ = nullptr;
    QLabel* pixelFineUnit_ = nullptr;
    QLabel* pixelQuickUnit_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace lumo
