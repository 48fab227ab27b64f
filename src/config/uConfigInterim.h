#pragma once
// Temporary stand-in for a window helper that is still being built. It
// carries the name of the function it stands for; callers name it
// Interim::CenterPoint so that the swap to the real one is a search and
// replace.

#include <QPoint>

class QWidget;

namespace Interim {

// shell/uDForm.h: TDForm::CenterPoint. Centred over the active window when
// there is another one, otherwise in the work area of the form's screen.
QPoint CenterPoint(const QWidget* Form);

} // namespace Interim
