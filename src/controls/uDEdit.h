#pragma once
// The framework's single-line edit.

#include <QLineEdit>

class TDEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDEdit(QWidget* Parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
};
