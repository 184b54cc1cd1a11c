#pragma once

#include <QMainWindow>

class QLabel;

namespace lumo {

// The workstation's one window: live and still display panes on top, the thumbnail strip
// under the main display and the control panel under the sub display. The layout is fixed.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    QWidget* mainDisplayPane() const { return mainDisplay_; }
    QWidget* subDisplayPane() const { return subDisplay_; }
    QWidget* thumbnailPane() const { return thumbnails_; }
    QWidget* controlPane() const { return controlPanel_; }

    static QString aboutText();

public slots:
    void showAbout();

private:
    void createMenus();
    QWidget* createPane(const QString& title, int width, int height);

    QWidget* mainDisplay_ = nullptr;
    QWidget* subDisplay_ = nullptr;
    QWidget* thumbnails_ = nullptr;
    QWidget* controlPanel_ = nullptr;
};

}  // namespace lumo
