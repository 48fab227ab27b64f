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

private:
    QString FCaption;
    TBackground FBackground = baGradient;
};
