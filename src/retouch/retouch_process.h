#pragma once

// CKroRetouchProcess: the retouch step of the retouch route. It opens the editor on the current
// still picture, serves the editor's full-size edits on the route's thread until the editor
// ends, and hands the result back to the buffer table: the edited picture after OK, the
// starting one otherwise.

#include <memory>

#include "flow/component.h"
#include "retouch/retouch_document.h"
#include "retouch/retouch_session.h"

namespace lumo {

// The editor the process opens; the Qt dialog implements it.
class RetouchEditor {
public:
    virtual ~RetouchEditor() = default;
    // Called on the route's thread: shows the editor for `session` (on its own thread), which
    // ends the session. False when it cannot be shown; the session is then not served.
    virtual bool Open(std::shared_ptr<RetouchSession> session) = 0;
};

class CKroRetouchProcess : public CKroItoIProcess {
public:
    static constexpr int kErrorCode = 241;

    void AttachRetouchDocument(RetouchDocument* document) {
        m_pRetouchDoc = document;
        SetErrorReport(document);
    }
    void SetEditor(RetouchEditor* editor) { m_editor = editor; }

    // 1 when the editor ran (whatever the user chose) or could not be shown, 0 when there is no
    // picture. Errors are left pending in the document.
    int Execute(short source, short destination) override;

private:
    RetouchDocument* m_pRetouchDoc = nullptr;
    RetouchEditor* m_editor = nullptr;
};

}  // namespace lumo
