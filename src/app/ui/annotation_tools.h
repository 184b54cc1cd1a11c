#pragma once

// The annotation tool palette as the main frame runs it: opening (refused while the scale
// dialog is open), closing, the tool buttons and "Set" with the tools' default dialogs, and the
// still pane's annotations wired to the palette, the document and the save.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "annotation/ann_properties.h"

namespace lumo {

class CKroAnnoContrl;
class CKroDoc;
class CMainFrame;
class DisplayPane;

class AnnotationTools : public QObject {
    Q_OBJECT
public:
    AnnotationTools(CKroDoc& document, CMainFrame& frame);
    ~AnnotationTools() override;

    // "&Annotation": nothing when open; refused with a caution while the scale dialog is open.
    void Open();
    void Close();
    bool IsOpen() const { return !m_palette.isNull(); }
    CKroAnnoContrl* Palette() const;
    // The palette's tool; 0 while it is closed.
    int ChosenTool() const;
    // "Set": the chosen tool's defaults dialog; the result goes to the document.
    void RunSet();
    // The pane that shows the still picture.
    DisplayPane* StillPane() const;

    // Replaceable questions (tests answer them).
    std::function<void(const QString& text, const QString& caption)> showCaution;
    // The defaults dialog of a tool; empty on Cancel.
    std::function<std::optional<AnnProperties>(int tool, const AnnProperties& values)> editDefaults;

private:
    void ConnectPane(DisplayPane& pane);
    void ToolClicked();
    void FocusMainView();

    CKroDoc& m_doc;
    CMainFrame& m_frame;
    QPointer<CKroAnnoContrl> m_palette;
};

}  // namespace lumo
