#pragma once
// The framework's push button.

#include <QPushButton>

class TDButton : public QPushButton {
    Q_OBJECT
public:
    explicit TDButton(QWidget* Parent = nullptr);
};
