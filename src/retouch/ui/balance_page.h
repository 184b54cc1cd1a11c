/*
 * Declares the balance page's widget pointers, its accessors and the single message signal that
 * carries a Message code.
 */
#pragma once

#include <QWidget>

class QPushButton;
class QRadioButton;

namespace lumo {

// "W.Balance": white or black balance from a point or an area sampled on the preview.
class BalancePage : public QWidget {
    Q_OBJECT

public:
    // Codes start at 1 and run in this order; the dialog switches on them.
    enum Message { kWhite = 1, kBlack, kStart, kReset, kApply };

    explicit BalancePage(QWidget* parent = nullptr);

    bool pointSelected() const;
    void setStartEnabled(bool enabled);
    void reset();

    QRadioButton* pointButton() const { return point_; }
    QRadioButton* areaButton() const { return area_; }
    QPushButton* whiteButton() const { return white_; }
    QPushButton* blackButton() const { return black_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* resetButton() const { return reset_; }

signals:
    // Carries one Message value per button click.
    void message(int what);

private:
    // Child widgets are parented to the page, so Qt deletes them with it.
    QRadioButton* point_;
    QRadioButton* area_;
    QPushButton* white_;
    QPushButton* black_;
    QPushButton* start_;
    QPushButton* reset_;
    QPushButton* apply_;
};

}  // namespace lumo
