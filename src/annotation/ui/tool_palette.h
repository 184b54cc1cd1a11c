#pragma once

#include <QWidget>

class QButtonGroup;

namespace lumo {

// The floating annotation tool palette: eight tool buttons (selection, text, line, rectangle,
// ellipse, polygon, polyline, free hand) in two columns and "Set" below them. It starts on the
// selection tool; Enter and Escape do nothing in it.
class CKroAnnoContrl : public QWidget {
    Q_OBJECT
public:
    explicit CKroAnnoContrl(QWidget* owner);

    // 0-7 in the order above.
    int chosenTool() const;
    void chooseTool(int index);

signals:
    void toolClicked(int index);
    void setClicked();
    // The close box: the owner closes the palette.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QButtonGroup* group_;
};

}  // namespace lumo
