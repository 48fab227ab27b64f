#pragma once
// The options window: built from an option table, one row per option with a
// label, the value's control, an editor button ("...") and a button that
// restores the default ("<<"), in as many columns as the screen needs.

#include "config/uOptions.h"
#include "controls/uDForm.h"

#include <functional>
#include <span>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class TDButton;

using TOptionChanged = std::function<void(int32_t OptionIndex)>;

// A named set of values, one per option, offered by the template box.
struct TOptionTemplate {
    QString Name;
    std::vector<TParam> Params;
};

// The name with everything but ASCII letters, digits and "_" removed, "N"
// for nothing left and "N" before a leading digit.
QString ComponentName(const QString& Name);

class TfOptions : public TDForm {
    Q_OBJECT
public:
    explicit TfOptions(QWidget* Parent = nullptr);
    ~TfOptions() override;

    QLabel* LabelTemplate;
    QComboBox* ComboBoxTemplate;
    QFrame* Bevel1;
    QFrame* Bevel2;
    TDButton* ButtonOk;
    TDButton* ButtonCancel;
    TDButton* ButtonApply;
    TDButton* DButton1;
    TDButton* DButton2;

    std::span<const TOption> Options;
    TParams Params;
    TOptionChanged OptionChanged;
    std::vector<TOptionTemplate> Templates;
    // Off while the window fills its own controls.
    bool DoOnChange = false;

    // The controls of one option; those a kind lacks are nullptr.
    struct TRow {
        QLabel* Label = nullptr;
        QWidget* Control = nullptr;
        TDButton* Editor = nullptr;
        TDButton* Default = nullptr;
    };
    const std::vector<TRow>& Rows() const { return FRows; }
    int ColumnCount() const { return FColumns; }
    int RowsPerColumn() const { return FRowsPerColumn; }
    // 318 pixels, or what the widest label with its control needs.
    int ColumnWidth() const { return FColumnWidth; }

    // Lays out the rows for a screen with this work area, fills them from
    // Params and registers the window's place with MainIni.
    void Build(const QRect& WorkArea);
    // All controls from Params, then the buttons.
    void FormShow();
    // Shows the window until it closes; true when with OK.
    bool ShowModal();

    void ButtonOkClick();
    void ButtonApplyClick();
    void ComboBoxTemplateChange();
    void UpdateButtons();

    void RWOptions(bool Save);

protected:
    void LanguageChanged() override
    {
        if (!FRows.empty())
            PlaceControls();
    }

private:
    void CreateRow(int i);
    // The column width row i needs: its label, the narrowest its control may
    // be, its buttons.
    int NeededColumnWidth(int i) const;
    void PlaceRow(int i, int Left, int Top);
    void PlaceButtons(int Width, int Height);
    // The rows in columns as wide as the longest label needs, the window
    // around them: at building and after a change of language.
    void PlaceControls();
    void WriteControl(int i, const TParam& Param);
    // Reads option i's control into Param, marks an invalid entry and sets
    // the tooltip; true when the value differs from Params[i].
    bool CheckEntry(int i, TParam& Param);
    void SetInvalid(int i, bool Invalid);
    void SetToolTip(int i, const QString& ToolTip);
    QString DefaultToolTip(const TOption& Option) const;
    void EntryChanged(int i);
    void EditOption(int i);

    std::vector<TRow> FRows;
    QString FToolTipPrefix;
    int FColumns = 0;
    int FRowsPerColumn = 0;
    int FColumnWidth = 0;
    QRect FWorkArea;
    bool FRegistered = false;
};

// Opens the window for the table: Params change only on Apply or OK, and each
// changed option is then handed to OptionChanged. True when closed with OK.
bool OpenOptions(const QString& Caption, std::span<const TOption> Options, TParams Params,
                 TOptionChanged OptionChanged, std::vector<TOptionTemplate> Templates = {});

// Tests reach the open window through this hook, called once it is shown.
using TOptionsShownHook = std::function<void(TfOptions& Window)>;
void SetOptionsShownHook(TOptionsShownHook Hook);
