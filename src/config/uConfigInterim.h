#pragma once
// Temporary stand-ins for value readers and a window helper that are still
// being built. Each carries the name of the function it stands for; callers
// name them Interim::X so that the swap to the real one is a search and
// replace.

#include <QPoint>
#include <QString>

class QWidget;

namespace Interim {

// values/uInputFormat.h: TextToReal (ifIO, no message list)
long double TextToReal(const QString& Line, long double MinVal, long double DefVal, long double MaxVal);
// values/uInputFormat.h: TextToDate (ifIO, no logger)
double TextToDate(const QString& Line);
// values/uInputFormat.h: TextToTime (ifIO)
double TextToTime(const QString& Line);
// values/uInputFormat.h: TextToDateTime (ifIO)
double TextToDateTime(const QString& Line);

// shell/uDForm.h: TDForm::CenterPoint
QPoint CenterPoint(const QWidget* Form);

} // namespace Interim
