#pragma once

#include <QImage>
#include <QWidget>

namespace lumo {

// One preview of the thumbnail strip: the picture fitted and centred, framed by a border that
// turns red while the entry is checked. Mouse presses go to the view.
class ThumbnailPreview : public QWidget {
    Q_OBJECT

public:
    ThumbnailPreview(int position, QWidget* parent);

    int position() const { return m_position; }
    void setPicture(const QImage& picture);
    void clearPicture();
    bool hasPicture() const { return !m_picture.isNull(); }
    const QImage& picture() const { return m_picture; }
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    // The colour the border is drawn in.
    QColor borderColor() const;
    // The picture shown in the still pane: marked by a bar under it, apart from the check.
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }

signals:
    void pressed(int position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                 QPoint globalPos, quint64 timestamp);
    void doubleClicked(int position, quint64 timestamp);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_position;
    QImage m_picture;
    bool m_checked = false;
    bool m_current = false;
};

}  // namespace lumo
