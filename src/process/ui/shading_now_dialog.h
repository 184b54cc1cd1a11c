#pragma once

#include <QDialog>
#include <functional>

class QLabel;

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

    // Runs `work` on a worker thread while the window animates every 200 ms; the UI thread keeps
    // painting in a local event loop until the worker has ended (and is joined).
    void RunWhileAnimating(const std::function<void()>& work);

protected:
    void reject() override {}  // the rebuild runs to its end

private:
    QLabel* m_text;
    int m_frame = 0;
};

}  // namespace lumo
