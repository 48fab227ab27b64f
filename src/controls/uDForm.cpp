#include "controls/uDForm.h"

#include <QApplication>
#include <QScreen>

TDForm::TDForm(QWidget* Parent) : QWidget(Parent, Qt::Window) {}

void TDForm::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    setWindowTitle(Value);
}

QPoint TDForm::CenterPoint(const QWidget* Form)
{
    const QWidget* Active = QApplication::activeWindow();
    const QWidget* Over = Active != Form ? Active : nullptr;
    const QRect Area = (Over ? Over : Form)->screen()->availableGeometry();
    const QRect Target = Over ? Over->geometry() : Area;
    QRect Bounds(Target.left() + (Target.width() - Form->width()) / 2,
                 Target.top() + (Target.height() - Form->height()) / 2, Form->width(), Form->height());
    // Right and bottom first, so that a window larger than the work area
    // keeps its top-left corner visible.
    if (Bounds.right() > Area.right())
        Bounds.moveRight(Area.right());
    if (Bounds.bottom() > Area.bottom())
        Bounds.moveBottom(Area.bottom());
    if (Bounds.left() < Area.left())
        Bounds.moveLeft(Area.left());
    if (Bounds.top() < Area.top())
        Bounds.moveTop(Area.top());
    return Bounds.topLeft();
}

void TDForm::Center(QWidget* Form) { Form->setGeometry(QRect(CenterPoint(Form), Form->size())); }
