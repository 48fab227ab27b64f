#include "controls/uDEdit.h"

#include <QColor>
#include <QKeyEvent>

TDEdit::TDEdit(QWidget* Parent) : QLineEdit(Parent) {}

void TDEdit::SetColor(TColor Value)
{
    FColor = Value;
    ApplyColor();
}

void TDEdit::ApplyColor()
{
    if (FColor == clNone)
        return;
    const QColor Wanted = ToQColor(FColor);
    if (palette().color(QPalette::Base) == Wanted)
        return;
    QPalette Colors = palette();
    Colors.setColor(QPalette::Base, Wanted);
    setPalette(Colors);
}

void TDEdit::keyPressEvent(QKeyEvent* Event)
{
    // Ctrl+A selects the whole text and goes no further (no shortcut of the
    // window sees it).
    if (Event->key() == Qt::Key_A && Event->modifiers() == Qt::ControlModifier) {
        selectAll();
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

void TDEdit::changeEvent(QEvent* Event)
{
    // A new desktop palette changes what a system colour means.
    if (Event->type() == QEvent::PaletteChange)
        ApplyColor();
    QLineEdit::changeEvent(Event);
}
