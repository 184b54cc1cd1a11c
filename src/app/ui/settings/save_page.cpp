/*
 * Builds the Save page, where the image folder and the file-name prefix and body are edited.
 * CTypedFilterEdit drops typed characters that cannot appear in a path or name. Each user edit
 * hands all three texts to the panel while templateLengthAcceptable passes. Apply is reached from
 * its button, Default, the folder browser and Refresh. It builds the full example name with
 * exampleLine, and only if that succeeds does it update the folder text, the example label, the
 * panel and the image folders.
 */
#include "app/ui/settings/save_page.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/control_panel.h"
#include "app/ui/settings/typed_filter_edit.h"
#include "document/kro_doc.h"
#include "document/setting_paths.h"
#include "output/create_file_name.h"
#include "output/document_file_names.h"

namespace lumo {
namespace {

// Characters that cannot stand in a picture name on every file system the pictures travel to.
// The folder keeps '/' and '.', which Linux folder paths are made of, and ':'.
const QString kFolderDropped = QStringLiteral("?*\"<>|+");
// Names also drop '.', '/', ':' and '%', which the folder set keeps, so typing cannot put a
// separator, an extension dot or '%' into a prefix or body.
const QString kNameDropped = QStringLiteral(".?*\"/<>|+:%");

// Converts the text with QString::toStdString, that is as UTF-8, for the panel and the
// name-building functions.
std::string text(const QLineEdit* edit) {
    return edit->text().toStdString();
}

}  // namespace

CKroPropertyPage2::CKroPropertyPage2(CKroMainControlView& panel, CKroDoc& doc, QWidget* parent)
    : CSettingsPage(panel, doc, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    folder_ = new CTypedFilterEdit(kFolderDropped, this);
    folder_->setToolTip(
        QStringLiteral("The folder pictures are saved in; each picture's "
                       "thumbnail goes into its s/ subfolder"));
    auto* browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Choose the folder"));
    prefix_ = new CTypedFilterEdit(kNameDropped, this);
    body_ = new CTypedFilterEdit(kNameDropped, this);
    body_->setToolTip(
        QStringLiteral("$### running number, $YYYY $MM $DD $HH $mm $ss date and "
                       "time, $C resolution, $KRO setting file"));
    grid->addWidget(new QLabel(QStringLiteral("Image Folder:"), this), 0, 0, 1, 2);
    grid->addWidget(folder_, 1, 0);
    grid->addWidget(browse, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Prefix:"), this), 2, 0, 1, 2);
    grid->addWidget(prefix_, 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Body:"), this), 4, 0, 1, 2);
    grid->addWidget(body_, 5, 0, 1, 2);
    layout->addLayout(grid);

    auto* exampleRow = new QHBoxLayout;
    exampleRow->addWidget(new QLabel(QStringLiteral("Ex:"), this));
    example_ = new QLabel(this);
    example_->setWordWrap(true);
    example_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    exampleRow->addWidget(example_, 1);
    layout->addLayout(exampleRow);

    auto* buttons = new QHBoxLayout;
    default_ = new QPushButton(QStringLiteral("Default"), this);
    apply_ = new QPushButton(QStringLiteral("Apply"), this);
    driveInfo_ = new QPushButton(QStringLiteral("DriveInfo"), this);
    driveInfo_->setEnabled(false);
    buttons->addWidget(default_);
    buttons->addWidget(apply_);
    buttons->addWidget(driveInfo_);
    layout->addLayout(buttons);
    layout->addStretch(1);

    for (QLineEdit* edit : {static_cast<QLineEdit*>(folder_), static_cast<QLineEdit*>(prefix_),
                            static_cast<QLineEdit*>(body_)}) {
        // textEdited is emitted for user edits only, not for setText, so Refresh, Default and
        // browse do not pass through takeOverTyped.
        connect(edit, &QLineEdit::textEdited, this, &CKroPropertyPage2::takeOverTyped);
    }
    connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
    connect(default_, &QPushButton::clicked, this, &CKroPropertyPage2::RestoreDefault);
    connect(browse, &QToolButton::clicked, this, &CKroPropertyPage2::browse);
    connect(driveInfo_, &QPushButton::clicked, this, [this] {
        if (driveInfoHandler_) {
            driveInfoHandler_();
        }
    });
}

QLineEdit* CKroPropertyPage2::folderEdit() const {
    return folder_;
}
QLineEdit* CKroPropertyPage2::prefixEdit() const {
    return prefix_;
}
QLineEdit* CKroPropertyPage2::bodyEdit() const {
    return body_;
}

// An empty function disables the button again. The click handler also checks, so an empty handler
// is never called.
void CKroPropertyPage2::setDriveInfoHandler(std::function<void()> handler) {
    driveInfoHandler_ = std::move(handler);
    driveInfo_->setEnabled(static_cast<bool>(driveInfoHandler_));
}

void CKroPropertyPage2::takeOverTyped() {
    // While the panel initialises, or when the three texts together are too long, the typed text
    // stays on the page only and the panel keeps its previous template.
    if (Muted() || !templateLengthAcceptable(text(folder_), text(prefix_), text(body_))) {
        return;
    }
    panel_.ApplySaveFolder(text(folder_));
    panel_.ApplySavePrefix(text(prefix_));
    panel_.ApplySaveBody(text(body_));
}

bool CKroPropertyPage2::Apply() {
    // exampleLine returns nothing when the complete name built from folder, prefix, body and the
    // document's file format is too long. Otherwise it gives the folder to use and the example
    // text.
    const auto line = exampleLine(text(folder_), text(prefix_), text(body_),
                                  static_cast<int>(doc_.m_FileFormat), CKroCreateFileName());
    if (!line) {
        const QString message = QStringLiteral("Filename is too long\nPlease check save-Setting");
        if (message_) {
            message_(message);
        } else {
            QMessageBox::warning(this, QStringLiteral("Save"), message);
        }
        // On failure the edits, the example label and the panel all stay as they were.
        return false;
    }
    // The folder edit takes the folder that exampleLine returned, and that same value goes to the
    // panel.
    folder_->setText(QString::fromStdString(line->folder));
    example_->setText(QString::fromStdString(line->example));
    panel_.ApplySaveFolder(line->folder);
    panel_.ApplySavePrefix(text(prefix_));
    panel_.ApplySaveBody(text(body_));
    UpdateImageFolders(doc_);
    return true;
}

// The setText calls bypass takeOverTyped; Apply then checks the defaults and hands them over in
// one step.
void CKroPropertyPage2::RestoreDefault() {
    folder_->setText(QString::fromStdString(defaultImageFolder()));
    prefix_->setText(QStringLiteral("img_"));
    body_->setText(QStringLiteral("$###"));
    Apply();
}

void CKroPropertyPage2::browse() {
    const QString start = folder_->text();
    const QString chosen =
        chooser_ ? chooser_(start)
                 : QFileDialog::getExistingDirectory(this, QStringLiteral("Image Folder"), start);
    // An empty answer means the chooser or dialog was cancelled, so the folder and the panel are
    // left as they were.
    if (chosen.isEmpty()) {
        return;
    }
    folder_->setText(chosen);
    Apply();
}

// Loads the stored template and runs Apply so the example label matches it. A stored template that
// is too long leaves the panel's texts unchanged and shows the too-long message.
void CKroPropertyPage2::Refresh() {
    folder_->setText(QString::fromStdString(doc_.m_SaveFolder));
    prefix_->setText(QString::fromStdString(doc_.m_SavePrefix));
    body_->setText(QString::fromStdString(doc_.m_SaveBody));
    Apply();
}

}  // namespace lumo
