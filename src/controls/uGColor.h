#pragma once
// The colour window: one colour by red, green and blue, by hue, lightness
// and saturation, by its number, from 36 basic colours or the system colours,
// or as the previous or the default colour, with a preview reduced to a bit
// depth. Modal for the options window; live, with every colour applied at
// once, for the picture view's grid.

#include "controls/uColor.h"
#include "messages/uInputForm.h"
#include "messages/uParserMsg.h"

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class TDButton;
class TDEdit;

using TOnApplyColor = std::function<void(TColor Color)>;

inline constexpr int BasicColorCount = 36;
// The basic colours: twelve hues, the same halved, then greys and four more.
TColor BasicColor(int Index);

// The colour as a display of that many bits per pixel shows it: 1, 4, 15,
// 18, 24 or 32 (any other depth leaves it unchanged).
TColor ReduceColor(TColor Color, int BitDepth);
inline constexpr std::array<int, 6> BitDepths = {1, 4, 15, 18, 24, 32};

// The system colour menu's items by tag, "None" (tag -1) last.
struct TSystemColorItem {
    const char* Name;
    int Tag;
};
extern const std::array<TSystemColorItem, 26> SystemColorItems;

// The slider pictures and the edits, one per part of the colour.
enum TColorPart : uint8_t { cpRed, cpGreen, cpBlue, cpHue, cpLightness, cpSaturation };
inline constexpr int ColorPartCount = 6;

class TfGColor : public TfInputForm {
    Q_OBJECT
public:
    explicit TfGColor(QWidget* Parent = nullptr);
    ~TfGColor() override;

    std::array<QLabel*, ColorPartCount> Labels{};
    std::array<TDEdit*, ColorPartCount> Edits{};   // EditR, EditG, EditB, EditH, EditL, EditS
    std::array<QWidget*, ColorPartCount> Images{}; // ImageR ... ImageS
    std::array<TDButton*, 3> InvertButtons{};      // ButtonR, ButtonG, ButtonB
    QLabel* LabelRGB;
    QLabel* LabelNF;
    // "&Default", "&Previous", "C&urrent", "R&educed" beside the colour buttons.
    std::array<QLabel*, 4> SideLabels{};
    TDEdit* EditRGBA;
    TDButton* PanelDefaultColor;
    TDButton* PanelPrevious;
    TDButton* PanelCurrent;
    TDButton* PanelNowBitColor;
    QComboBox* ComboBoxBitDepth;
    QComboBox* ComboBoxNF;
    QWidget* BevelBasicColors;
    std::array<QWidget*, BasicColorCount> PanelColor{};
    QWidget* ShapeBorder;
    // Pops up two columns of system colours.
    QWidget* PopupMenu1;
    // Its two columns, in the framework's menu look.
    std::array<QMenu*, 2> SystemColorColumns{};

    TParserMessages Messages;
    TColor CurColor = clBlack;
    TColor DefColor = clBlack;
    TOnApplyColor OnApply;

    TColor NowColor() const { return FNowColor; }
    // The colour resolved to red, green and blue.
    TColor NowRGB() const { return FNowRGB; }
    THLSColor NowHLS() const { return FNowHLS; }

    // Sets the window up for Color: modal without Apply (true and the new
    // colour with OK), live with it (true at once; each colour goes to Apply,
    // Cancel hands back the starting one). False at once while a modal
    // showing is still open.
    bool Execute(const QString& Caption, TColor& Color, TColor DefaultColor, TOnApplyColor Apply);
    // The colour as it is, a system colour or clNone included.
    void SetNowColor(TColor Color);
    void PopupSystemColors(const QPoint& GlobalPos);

protected:
    // The texts came in a new language: places and widths follow them.
    void LanguageChanged() override { PlaceControls(); }
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void Cancelled() override;

private:
    void CreateParts();
    void CreateColorButtons();
    void CreateBasicColors();
    void CreateSystemColorMenu();
    // Every control where the translated texts' widths put it; the window
    // grows rather than cut a text.
    void PlaceControls();
    void RWOptions(bool Save);
    // Each true when the colour changed.
    bool SetByRGB(TColor RGB);
    bool SetByHLS(THLSColor HLS);
    // Shows the colour everywhere but in the edit being typed in, and
    // applies it.
    void Refresh(const QWidget* Typing = nullptr);
    void ShowColor(TDButton* Button, TColor Color) const;
    void WriteEdits(const QWidget* Typing);
    void FillImage(TColorPart Part, class TDBitmap& Bitmap) const;
    void PickInImage(TColorPart Part, int X, int Width);
    void StepInImage(TColorPart Part, int Delta);
    void EditChange(int Tag);
    int BitDepth() const;
    bool Hexadecimal() const;

    TColor FNowColor = clBlack;
    TColor FNowRGB = clBlack;
    THLSColor FNowHLS{GreyHue, 0, 0};
};

// Asks for a colour in the window "Enter color" (created on first use).
// Without OnApply modal: true and Color with OK, false and Color unchanged
// otherwise. With it live: true at once, every colour shown goes to OnApply,
// and Cancel hands back the starting colour.
bool GetColor(const QString& Caption, TColor& Color, TColor DefaultColor, TOnApplyColor OnApply = {});

// The window, nullptr before the first GetColor.
TfGColor* GColorForm();
// Frees the window at the end of the run.
void FreeGColor();
