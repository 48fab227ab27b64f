#include "config/uConfigInterim.h"

#include "messages/uMsg.h"
#include "messages/uTypes.h"

#include <QApplication>
#include <QDate>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Interim {

namespace {
const QDate DateOrigin(1899, 12, 30);
constexpr int64_t MsPerDay = 86400000;
} // namespace

long double TextToReal(const QString& Line, long double MinVal, long double DefVal, long double MaxVal)
{
    if (Line.isEmpty())
        return DefVal;
    bool Ok = false;
    const long double Value = QString(Line).remove(u',').toDouble(&Ok);
    if (!Ok)
        throw EConvertError(QStringLiteral("Invalid number %1").arg(Line));
    return std::clamp(Value, MinVal, MaxVal);
}

double TextToDate(const QString& Line)
{
    if (Line.isEmpty())
        return 0;
    const QDate Date = QDate::fromString(Line, QStringLiteral("yyyy-MM-dd"));
    if (!Date.isValid()) {
        ErrorMsg(QStringLiteral("Invalid date %1."), {Line});
        return 0;
    }
    return double(DateOrigin.daysTo(Date));
}

double TextToTime(const QString& Line)
{
    const QStringList Parts = Line.split(u':');
    double Seconds = 0;
    for (const QString& Part : Parts)
        Seconds = Seconds * 60 + Part.toDouble();
    return std::round(Seconds * 1000) / MsPerDay;
}

double TextToDateTime(const QString& Line)
{
    const qsizetype Space = Line.indexOf(u' ');
    if (Space < 0)
        return TextToDate(Line);
    return TextToDate(Line.left(Space)) + TextToTime(Line.mid(Space + 1));
}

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
