#pragma once
// The framework's label: a click on it focuses the control it names, as its
// accelerator does.

#include <QLabel>

class TDLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* Event) override;
};
