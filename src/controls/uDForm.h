#pragma once
// The base of every window of the framework.

#include <QWidget>

enum TBackground : uint8_t { baNone, baUser, baStandard, baGradient, baOpenGL, baOpenGLBitmap };

class TDForm : public QWidget {
    Q_OBJECT
public:
    explicit TDForm(QWidget* Parent = nullptr);

    const QString& Caption() const { return FCaption; }
    // Sets the window text only when it changes, so repeated equal captions
    // cost nothing.
    void SetCaption(const QString& Value);

    TBackground Background() const { return FBackground; }
    void SetBackground(TBackground Value) { FBackground = Value; }

    // The top-left position that centres Form over the active window, or in
    // the work area when there is none or Form is the active one; kept inside
    // the work area, so a window never opens partly off the screen. Any
    // top-level widget will do, since stored placements serve plain widgets
    // as well.
    static QPoint CenterPoint(const QWidget* Form);
    // Moves Form to its CenterPoint, keeping its size.
    static void Center(QWidget* Form);

private:
    QString FCaption;
    TBackground FBackground = baGradient;
};
