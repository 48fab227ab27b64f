/*
 * Makes framework windows top-level even with a parent and tracks their caption.
 */
#include "shell/uDForm.h"

TDForm::TDForm(QWidget* Parent) : QWidget(Parent, Qt::Window) {}

void TDForm::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    setWindowTitle(Value);
}
