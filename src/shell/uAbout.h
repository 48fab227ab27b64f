#pragma once
// The about window: the program's logo in an animated picture, a table of
// its version information or of its run statistics, and the way to the
// system information.

#include "controls/uDForm.h"
#include "shell/uProjectInfo.h"

#include <QSize>

#include <cstdint>
#include <vector>

class TDButton;
class TDImage;
class TDTimer;
class TDView;

// The logo file: "Logo", else the internal name, with the first of the
// extensions png, gif, jpg, jpeg and ico found in GraphicsFolder; empty when
// there is none.
QString AboutLogoFile();
// The size a logo of size Logo gets in a picture of size View: doubled when
// it is narrower than half the view, else when it is lower than half the
// view; halved when it is wider or higher than the view; else kept.
QSize AboutLogoSize(QSize Logo, QSize View);
// The picture shown without a logo, made at Ratio device pixels to a logical
// one; its pattern changes from start to start.
void GenerateAboutLogo(TDBitmap& Bitmap, uint32_t RunCount, qreal Ratio = 1);

// The table's rows. Version information: the numbers of the fields that are
// not empty, each shown with its key spaced out and translated.
std::vector<int32_t> UsedProjectInfoValues(const TProjectInfoFields& Fields);
QString VersionInfoCell(const TProjectInfoFields& Fields, int32_t Field, int Column);
// Statistics: the run count, this run's time, the earlier runs' time and the
// file transfers of all runs.
inline constexpr int StatisticsRowCount = 7;
QString StatisticsCell(int Row, int Column);

inline constexpr int AboutEffectCount = 15;

// The logo's strength over a 4-second cycle of the timer's clock, and the
// picture effect, which moves on once at the end of each cycle.
struct TLogoAnimation {
    uint8_t Effect = 0; // strength, 0 to 16
    uint8_t Typ = 0;    // the effect, 0 to AboutEffectCount − 1
    bool Reset = false; // the effect has moved on in this cycle
    // Clock: the timer's clock in counter ticks.
    void Step(int64_t Clock);
    void NextType();
    void PreviousType();
};

struct TSpark {
    int X, Y;
    int Life;
    TColor Color;
};
// One frame: each spark loses 10 of life, falls 2 pixels and drifts up to 2
// sideways; those without life or below a picture Height high go.
void MoveSparks(std::vector<TSpark>& Sparks, int Height);

class TfAbout : public TDForm {
    Q_OBJECT
public:
    explicit TfAbout(QWidget* Owner = nullptr);
    ~TfAbout() override;

    TDTimer* Timer1;
    TDButton* ButtonOk;
    TDImage* ImageAbout;
    TDButton* ButtonSysInfo;
    TDButton* ButtonMemoryStatus;
    TDView* DViewAbout;
    TDButton* ButtonStatistics;
    TDButton* ButtonVersionInfo;

    // Loads the logo from AboutFile, or makes the generated picture when the
    // name is empty or the file gives no picture.
    void LoadFile(const QString& AboutFile);
    void RWAbout(bool Save);

    const TDBitmap& BmpAbout() const { return FBmpAbout; }
    const TLogoAnimation& Animation() const { return FAnimation; }
    const std::vector<TSpark>& Sparks() const { return FSparks; }
    // 0 version information, 1 statistics.
    int ViewInfo() const { return FViewInfo; }

protected:
    // The table's headers and rows are the window's own texts.
    void LanguageChanged() override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    TDButton* AddButton(const char* Name, const QString& Caption, QRect Bounds);
    void FormResize();
    // The buttons as wide as their captions, the window wide enough for them.
    void FitButtons();
    void RefreshTable();
    QString DViewAboutGetData(int Row, int Column) const;
    void ButtonXClick(int Tag);
    void ImageAboutMouseDown(Qt::MouseButton Button);
    void ImageAboutFill();
    void DTimer1Timer();
    void DrawSparks(TDBitmap& Picture);
    void DrawFrames(TDBitmap& Picture) const;

    TDBitmap FBmpAbout;
    // 24 points at the desktop's 96 pixels per inch; drawn in every frame of
    // the first seconds.
    const QFont FTitleFont = PixelFont(QStringLiteral("serif"), QFont::Serif, 32, true);
    TLogoAnimation FAnimation;
    std::vector<TSpark> FSparks;
    int FViewInfo = 0;
    TProjectInfoFields FInfo;
    std::vector<int32_t> FUsedValues;
    int64_t FLastSysInfoRefresh = 0;
    bool FRegistered = false;
};

// Shows the about window, made on the first call and owned by Owner: not
// modal it stays on top and is kept for the next call; modal it is freed
// when it closes.
void ShowAbout(QWidget* Owner, bool Modal);
// The window, or nullptr while there is none.
TfAbout* AboutForm();
