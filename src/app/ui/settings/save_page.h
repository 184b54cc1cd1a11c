#pragma once

#include <functional>

#include "app/ui/settings/settings_page.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

class CTypedFilterEdit;

// "Save": the image folder and the file-name prefix and body, with the example name after
// "Ex:". Typing takes a template over while the three texts stay short; "Apply" checks the
// whole name first, "Default" puts the default template back.
class CKroPropertyPage2 : public CSettingsPage {
    Q_OBJECT

public:
    CKroPropertyPage2(CKroMainControlView& panel, CKroDoc& doc, QWidget* parent = nullptr);
    void Refresh() override;

    // Checks the template; when the whole name fits, shows the example and hands the three
    // texts to the panel. False (and a message) when the name would be too long.
    bool Apply();
    void RestoreDefault();

    // Opens the drive information; the button stays disabled until one is set.
    void setDriveInfoHandler(std::function<void()> handler);
    // Where the folder browser starts and what it answers; by default a folder dialog.
    void setFolderChooser(std::function<QString(const QString&)> chooser) {
        chooser_ = std::move(chooser);
    }
    // Messages ("Filename is too long ..."); by default a message box.
    void setMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }

    QLineEdit* folderEdit() const;
    QLineEdit* prefixEdit() const;
    QLineEdit* bodyEdit() const;
    QLabel* exampleLabel() const { return example_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* defaultButton() const { return default_; }
    QPushButton* driveInfoButton() const { return driveInfo_; }

private:
    void takeOverTyped();
    void browse();

    CTypedFilterEdit* folder_ = nullptr;
    CTypedFilterEdit* prefix_ = nullptr;
    CTypedFilterEdit* body_ = nullptr;
    QLabel* example_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* default_ = nullptr;
    QPushButton* driveInfo_ = nullptr;
    std::function<void()> driveInfoHandler_;
    std::function<QString(const QString&)> chooser_;
    std::function<void(const QString&)> message_;
};

}  // namespace lumo
