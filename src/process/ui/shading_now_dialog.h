#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace lumo {

// The "LUMO-1 Shading" window: animates while the shading gain tables are rebuilt, so the user
// sees the program working during the rebuild.
class CKroShadingNowDialog : public QDialog {
    Q_OBJECT

public:
    explicit CKroShadingNowDialog(QWidget* parent = nullptr);

    // Frame n (0..3) of the animation; any other n clears the text.
    void ShowFrame(int n);
    QString text() const;

    // Shows the window animating every 200 ms while the tables are rebuilt elsewhere, and hides
    // it again.
    void StartAnimation();
    void StopAnimation();

protected:
    void reject() override {}  // the rebuild runs to its end

private:
    QLabel* m_text;
    QTimer* m_animation;
    int m_frame = 0;
};

}  // namespace lumo
