/*
 * Works out the top-left corner that centres a form in the chosen area; a form larger than that
 * area overhangs it equally on both sides.
 */
#include "config/uConfigInterim.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace Interim {

QPoint CenterPoint(const QWidget* Form)
{
    const QWidget* Over = QApplication::activeWindow();
    QRect Area;
    if (Over && Over != Form)
        Area = Over->frameGeometry();
    else if (const QScreen* Screen = Form->screen())
        Area = Screen->availableGeometry();
    return {Area.left() + (Area.width() - Form->width()) / 2, Area.top() + (Area.height() - Form->height()) / 2};
}

} // namespace Interim
