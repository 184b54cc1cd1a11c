/*
 * Runs the annotation palette for the main frame. Open creates the palette unless the document's
 * tool-window rules refuse it, connects its buttons to ToolClicked, RunSet and Close, and marks it
 * open in the document. Each display pane's annotation host gets callbacks that ask this object
 * whether annotation mode is on, which tool is chosen, what the defaults are, and where errors go.
 * The still pane is whichever pane does not show live view. CMainFrame::WireAnnotations creates
 * the object, binds the menu actions, and feeds both panes' annotations to the save.
 */
#include "app/ui/annotation_tools.h"

#include <QAction>
#include <QMessageBox>

#include "annotation/tool_defaults.h"
#include "annotation/ui/annotation_burner.h"
#include "annotation/ui/box_property_dialog.h"
#include "annotation/ui/line_property_dialog.h"
#include "annotation/ui/text_property_dialog.h"
#include "annotation/ui/tool_palette.h"
#include "app/ui/main_frame.h"
#include "document/kro_doc.h"
#include "imaging/ui/qt_text.h"
#include "output/ui/annotation_host.h"
#include "output/ui/display_pane.h"

namespace lumo {

namespace {

// The defaults dialog of each tool, in the mode its objects' dialog uses.
std::optional<AnnProperties> runDefaultsDialog(int tool, const AnnProperties& values,
                                               QWidget* parent) {
    // Runs the dialog modally and reads the values back only on Accepted. Both arguments are the
    // same dialog object, so one helper serves all three dialog types.
    auto run = [](QDialog& dialog, auto& typed) -> std::optional<AnnProperties> {
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return typed.values();
    };
    switch (tool) {
        case ann_tool::kText: {
            CKroAnnoTextSet dialog(0, values, parent);
            return run(dialog, dialog);
        }
        case ann_tool::kLine:
        case ann_tool::kPolyline:
        case ann_tool::kFree: {
            // The line dialog's mode: 0 for a line, 1 for a polyline and 2 for free drawing.
            CKroAnnoLineSet dialog(tool == ann_tool::kLine       ? 0
                                   : tool == ann_tool::kPolyline ? 1
                                                                 : 2,
                                   values, parent);
            return run(dialog, dialog);
        }
        case ann_tool::kRectangle:
        case ann_tool::kEllipse:
        case ann_tool::kPolygon: {
            // The box dialog's mode is the tool's distance from kRectangle.
            CKroAnnoRectSet dialog(tool - ann_tool::kRectangle, values, parent);
            return run(dialog, dialog);
        }
        // Any other tool, the select tool among them, has no defaults dialog and leaves the
        // defaults unchanged.
        default:
            return std::nullopt;
    }
}

}  // namespace

AnnotationTools::AnnotationTools(CKroDoc& document, CMainFrame& frame)
    : QObject(&frame), m_doc(document), m_frame(frame) {
    // Both default handlers open real dialogs over the frame; a caller may replace them after
    // construction.
    showCaution = [this](const QString& text, const QString& caption) {
        QMessageBox::warning(&m_frame, caption, text);
    };
    editDefaults = [this](int tool, const AnnProperties& values) {
        return runDefaultsDialog(tool, values, &m_frame);
    };
    // A missing pane is skipped, so only existing panes get the callbacks.
    for (DisplayPane* pane : {frame.MainDisplayPane(), frame.SubDisplayPane()}) {
        if (pane != nullptr) {
            ConnectPane(*pane);
        }
    }
}

AnnotationTools::~AnnotationTools() {
    // The QPointer is null once the palette has already been deleted, and deleting null does
    // nothing; the document's open mark is cleared either way.
    delete m_palette.data();
    m_doc.m_toolWindows.setPaletteOpen(false);
}

CKroAnnoContrl* AnnotationTools::Palette() const {
    return m_palette.data();
}

DisplayPane* AnnotationTools::StillPane() const {
    // The still pane is the main pane unless the main pane is the live one, in which case it is
    // the sub pane.
    return m_frame.LivePane() == m_frame.MainDisplayPane() ? m_frame.SubDisplayPane()
                                                           : m_frame.MainDisplayPane();
}

int AnnotationTools::ChosenTool() const {
    return m_palette ? m_palette->chosenTool() : ann_tool::kSelect;
}

void AnnotationTools::ConnectPane(DisplayPane& pane) {
    AnnotationHost& host = pane.annotations();
    // Checked at each call, so annotation mode follows live view moving between panes. The pane is
    // captured by reference and must outlive its host's callbacks.
    host.annotationMode = [this, &pane] { return IsOpen() && StillPane() == &pane; };
    host.chosenTool = [this] { return ChosenTool(); };
    host.toolDefaults = [this] { return AnnToolDefaults::fromDocument(m_doc); };
    host.reportError = [this](int code, int subCode) { m_frame.ReportError(code, subCode); };
}

void AnnotationTools::FocusMainView() {
    m_frame.activateWindow();
    if (DisplayPane* still = StillPane()) {
        still->setFocus();
    }
}

void AnnotationTools::Open() {
    if (IsOpen()) {
        return;
    }
    // A refusal text means the palette may not open now; it is shown as a caution and nothing else
    // changes.
    if (const auto refusal = m_doc.m_toolWindows.refusePalette()) {
        showCaution(toQString(*refusal), toQString(ToolWindowExclusion::kCaption));
        return;
    }
    // Parented to the frame, so the frame deletes it at the latest; the QPointer turns null if
    // that happens first.
    m_palette = new CKroAnnoContrl(&m_frame);
    connect(m_palette, &CKroAnnoContrl::toolClicked, this, [this] { ToolClicked(); });
    connect(m_palette, &CKroAnnoContrl::setClicked, this, [this] { RunSet(); });
    connect(m_palette, &CKroAnnoContrl::closeRequested, this, [this] { Close(); });
    m_doc.m_toolWindows.setPaletteOpen(true);
    // The palette is placed at the frame's horizontal middle, 80 pixels below its top, in screen
    // coordinates.
    m_palette->move(m_frame.mapToGlobal(QPoint(m_frame.width() / 2, 80)));
    m_palette->show();
    // Focus goes back to the still pane so that keys reach the drawing rather than the palette.
    FocusMainView();
}

void AnnotationTools::Close() {
    if (!IsOpen()) {
        return;
    }
    if (DisplayPane* still = StillPane()) {
        // A shape still being drawn is ended before annotation mode goes off with the palette.
        still->annotations().endUnfinished();
    }
    // deleteLater is used because Close can run from the palette's own closeRequested signal;
    // clearing the pointer at once makes IsOpen false straight away.
    m_palette->deleteLater();
    m_palette.clear();
    m_doc.m_toolWindows.setPaletteOpen(false);
    FocusMainView();
}

void AnnotationTools::ToolClicked() {
    FocusMainView();
    // Changing tools ends any object left half drawn with the previous tool.
    if (DisplayPane* still = StillPane()) {
        still->annotations().endUnfinished();
    }
}

void AnnotationTools::RunSet() {
    const int tool = ChosenTool();
    if (DisplayPane* still = StillPane()) {
        still->annotations().endUnfinished();
    }
    // The select tool has no defaults to edit; unfinished drawing is still ended and focus still
    // returned.
    if (tool != ann_tool::kSelect) {
        // The defaults are read fresh from the document, the chosen tool's part is edited, and the
        // whole set is written back only after an accepted dialog.
        AnnToolDefaults defaults = AnnToolDefaults::fromDocument(m_doc);
        const AnnProperties values = propertiesForTool(tool, defaults);
        if (const std::optional<AnnProperties> edited = editDefaults(tool, values)) {
            storeToolProperties(tool, *edited, defaults);
            defaults.toDocument(m_doc);
        }
    }
    FocusMainView();
}

// ---- The frame's side ----------------------------------------------------------------------

void CMainFrame::WireAnnotations() {
    m_annotationTools = std::make_unique<AnnotationTools>(m_doc, *this);
    for (const char* name : {action::kAnnotation, action::kAnnotationTool}) {
        // Both actions open the palette; Open does nothing when it is open already.
        m_actions->Bind(name, [this] { m_annotationTools->Open(); });
    }
    // Only the still pane's annotations count as existing for the file commands.
    m_fileCommands->annotationsExist = [this] {
        DisplayPane* still = m_annotationTools->StillPane();
        return still != nullptr && still->annotations().hasAnnotations();
    };
    // Runs on the save's worker: only the published copies of the objects are read. The scale
    // bar (choice 2) is drawn by its own part.
    AnnotationHost* hosts[2] = {&m_mainPane->annotations(), &m_subPane->annotations()};
    // The burner captures the two host pointers by value, not this. Bit 0 of choice asks for
    // annotations, and objects of the main pane come first, then those of the sub pane.
    m_fileOutput.SetOverlayBurner([hosts](Image& picture, int choice) {
        if ((choice & 1) == 0) {
            return;
        }
        std::vector<std::unique_ptr<AnnObject>> objects = hosts[0]->snapshot();
        for (auto& o : hosts[1]->snapshot()) {
            objects.push_back(std::move(o));
        }
        burnAnnotations(picture, objects);
    });
}

}  // namespace lumo
