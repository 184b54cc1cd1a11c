#pragma once

// "File Information": the path, size and creation date of one picture, and the capture texts
// it carries.

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace lumo {

class CStaticFilespec;

class CKroFileInfoDialog : public QDialog {
    Q_OBJECT

public:
    explicit CKroFileInfoDialog(const QString& path, QWidget* parent = nullptr);

    CStaticFilespec* PathLabel() const { return m_path; }
    QString SizeText() const;
    QString DateText() const;
    // One line per capture text the picture holds; empty when it holds none.
    QString CaptureText() const;

private:
    CStaticFilespec* m_path = nullptr;
    QLabel* m_size = nullptr;
    QLabel* m_date = nullptr;
    QPlainTextEdit* m_capture = nullptr;
};

// Opens the file information of `path` modally; nothing for an empty path.
void ShowFileInformation(const QString& path, QWidget* parent);

}  // namespace lumo
