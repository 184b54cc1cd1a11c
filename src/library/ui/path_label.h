#pragma once

// A label for a file path: drawn on the button face in the parent's font, vertically centred,
// without mnemonic processing. A path too long for the label loses the middle of its folder
// part (path-ellipsis mode, the file name stays readable) or, with that mode off, its end.

#include <QWidget>

namespace lumo {

class CStaticFilespec : public QWidget {
    Q_OBJECT

public:
    explicit CStaticFilespec(QWidget* parent = nullptr);

    void setPath(const QString& path);
    QString path() const { return m_path; }
    void setPathEllipsis(bool on);
    bool pathEllipsis() const { return m_pathEllipsis; }
    // The text as drawn at the label's present width.
    QString displayedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // `path` shortened to `width` pixels of `metrics`.
    static QString elidePath(const QString& path, const QFontMetrics& metrics, int width,
                             bool pathEllipsis);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
    bool m_pathEllipsis = false;
};

}  // namespace lumo
