#pragma once
// The base of every window of the framework: the message font, the icon by
// the window's name, the common background drawn from an off-screen bitmap,
// and windows that stay within the work area.

#include "controls/uColor.h"
#include "controls/uDBitmap.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <functional>

enum TBackground : uint8_t { baNone, baUser, baStandard, baGradient, baOpenGL, baOpenGLBitmap };

// What every window takes from the program's common settings. The shell
// installs the hook at start; without one, windows have the button-face
// colour with the texture and the main window looks for no icon of its own.
struct TFormCommon {
    TColor WindowBackgroundColor = clBtnFace;
    bool WindowBackgroundTexture = true;
    QString InternalName; // names the main window's icon
    QWidget* MainForm = nullptr;
};
using TFormCommonHook = std::function<TFormCommon()>;
void SetFormCommonHook(TFormCommonHook Hook);
TFormCommon FormCommon();

class QAbstractButton;
class QEventLoop;

class TDForm : public QWidget {
    Q_OBJECT
public:
    explicit TDForm(QWidget* Parent = nullptr);
    ~TDForm() override;

    const QString& Caption() const { return FCaption; }
    // Sets the window text only when it changes, so repeated equal captions
    // cost nothing.
    void SetCaption(const QString& Value);

    TBackground Background() const { return FBackground; }
    void SetBackground(TBackground Value);
    // The off-screen background at device pixels. In baUser the window draws
    // its own picture into it and sizes itself to it.
    TDBitmap& BackBitmap() { return FBitmapB; }
    const TDBitmap& BackBitmap() const { return FBitmapB; }

    // The window colour: the common background colour from creation on.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    // The top-left position that centres Form over the active window, or in
    // the work area when there is none or Form is the active one; kept inside
    // the work area, so a window never opens partly off the screen. Any
    // top-level widget will do, since stored placements serve plain widgets
    // as well.
    static QPoint CenterPoint(const QWidget* Form);
    // Moves Form to its CenterPoint, keeping its size; where the compositor
    // places windows, leaves it to the compositor.
    static void Center(QWidget* Form);
    // Moves Form, keeping its size, so that its frame lies within the work
    // area of the nearest monitor, top-left corner first; nothing where the
    // compositor places windows.
    static void KeepInWorkArea(QWidget* Form);

    // Widens or narrows Control to end 8 pixels before the right edge.
    void AlignControlRight(QWidget* Control) const;
    void AlignControlRightTop(QWidget* Control) const { AlignControlRight(Control); }

    // Brings the background up to the window's size and colour; Force
    // rebuilds it even when both are unchanged.
    void RebuildBackground(bool Force);

    // Dialog behaviour: Enter clicks the focused push button, else the
    // default button; Escape and the close box click the cancel button (when
    // it is enabled). Either may be null.
    void SetDialogButtons(QAbstractButton* Default, QAbstractButton* Cancel);
    QAbstractButton* DefaultButton() const;
    QAbstractButton* CancelButton() const;
    // The visible push button that has the window's focus, else null.
    QAbstractButton* FocusedPushButton() const;
    // The button that Enter presses now and that shows the default ring: the
    // focused push button, else the default button.
    QAbstractButton* RingedButton() const;
    // Shows the window application-modal and waits in a loop of its own until
    // it is hidden; true when it was ended by EndModal(true). A second call
    // while the loop runs only brings the window forward. False as well when
    // the window went with its owner meanwhile.
    bool ShowModal();
    // Hides the window with a result; a running ShowModal returns it.
    void EndModal(bool Ok);
    bool InModalLoop() const { return FModalLoop != nullptr; }

protected:
    // After the dictionary gave the window's controls their texts in a new
    // language: texts the window makes itself follow here. The accelerators
    // are made unique again afterwards.
    virtual void LanguageChanged() {}

    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void LoadIcon();

    QString FCaption;
    TDBitmap FBitmapB;
    TColor FColor = clBtnFace;
    // What the background was last built with.
    TColor FLastColor = clBtnFace;
    bool FLastTexture = false;
    TBackground FBackground = baGradient;
    QPointer<QAbstractButton> FDefaultButton;
    QPointer<QAbstractButton> FCancelButton;
    QEventLoop* FModalLoop = nullptr;
    bool FModalResult = false;
    QMetaObject::Connection FFocusWatch;
};

// The framework's standard font: the message font, 11 pixels high.
QFont StandardFont();
// A font of a family that the desktop's fontconfig resolves (the classic
// names), PixelHeight pixels high.
QFont PixelFont(const QString& Family, QFont::StyleHint Hint, int PixelHeight, bool Bold = false);

// The first window of the application that is active, else the main window.
QWidget* ActiveForm();
// True when Form exists and is visible.
bool FormVisible(const QWidget* Form);
// Gives every open window the common background colour and repaints it, after
// the common background options changed.
void UpdateFormBackgrounds();

// When the reference is set: closes the window, clears the reference, then
// frees the window, so that nothing running while it goes finds it half gone.
template <class TForm>
void CloseAndFree(TForm*& Form)
{
    if (!Form)
        return;
    TForm* Closing = Form;
    Closing->close();
    Form = nullptr;
    delete Closing;
}
