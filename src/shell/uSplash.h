#pragma once
// The splash window: while the program starts, the logo with the program's
// name, version and release date, fading out once start-up is over.

#include "controls/uDForm.h"

#include <cstdint>

class TDTimer;

enum TSplashState : uint8_t { stWait, stClosing };

// The texts laid over the picture; an empty one is left out.
struct TSplashTexts {
    QString Title; // product name and version
    QString Release; // the release date as the user writes dates
    QString Author;
};

class TfSplash : public TDForm {
    Q_OBJECT
public:
    explicit TfSplash(QWidget* Owner = nullptr);

    TSplashState State() const { return FState; }
    // The window's opacity, 0 (clear) to 255.
    int AlphaBlendValue() const { return FAlphaBlendValue; }

    // Makes the picture from the logo file (an empty name gives the generated
    // picture) fitted to half of WorkArea, puts the window in its middle and
    // shows it at once, waiting.
    void ShowPicture(const QString& LogoFile, const QRect& WorkArea, const TSplashTexts& Texts);
    // Start-up is over: fading may start once the window has been up for
    // 2 s. With Now the window closes at once, without fading.
    void EndWaiting(bool Now);
    // A second request while fading changes nothing.
    void StartFading();

protected:
    void closeEvent(QCloseEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;

private:
    void Timer1Timer();
    void SetAlphaBlendValue(int Value);
    uint32_t Elapsed() const;

    TDTimer* Timer1;
    int FirstX = 0;
    int FirstY = 0;
    int MoveCount = 0;
    TSplashState FState = stWait;
    uint32_t StartTime = 0; // tick count when the state began
    int FAlphaBlendValue = 255;
};

// The size a logo picture gets: halved while it exceeds Limit; when it did
// not, doubled while smaller than 200 × 192 and then halved while it exceeds
// Limit. Empty when nothing of the picture is left.
QSize FitSplashSize(QSize Picture, const QSize& Limit);
// The generated picture's size: 512 × 384, halved while it exceeds Limit.
QSize GeneratedSplashSize(const QSize& Limit);
// The opacity Elapsed ms into the 1.5-second fade: 240 falling to 0.
int SplashFadeAlpha(uint32_t Elapsed);
// The logo in GraphicsFolder ("Logo." and the first extension found), or an
// empty name.
QString SplashLogoFile();
// Lays the texts over the picture (the title embossed at the top, the
// release date and the author shadowed at the bottom) and frames it. Each
// text keeps to one line clear of the middle, where the logo is: the title
// within the top third, the date and the author within the bottom fifth,
// their fonts made smaller where the picture is too small for them.
void DrawSplashTexts(TDBitmap& Picture, const TSplashTexts& Texts);

// Shows the splash window with the program's logo and texts; with BusyCursor
// the screen's cursor becomes the hourglass until start-up is over.
void ShowSplash(bool BusyCursor);
// Start-up is over (Now false), or the window is to go at once (Now true).
void EndSplash(bool Now);
// The splash window while it is up, else nullptr.
TfSplash* SplashForm();
// Unit finalization: frees a splash window that is still there.
void FreeSplash();
