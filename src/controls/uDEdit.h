#pragma once
// The framework's single-line edit.

#include "controls/uColor.h"

#include <QLineEdit>

class TDEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDEdit(QWidget* Parent = nullptr);

    // The colour behind the text; a system colour follows the application's
    // palette. clNone: the palette's own base colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void ApplyColor();

    TColor FColor = clNone;
};
