#pragma once
// The "Find Text" window: edits one text filter live, so the control that
// owns the filter shows the matching rows while the window is open; closing
// the window ends the filtering.

#include "controls/uDForm.h"
#include "controls/uTextFilter.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class TDButton;

class TfFindDialog : public TDForm {
    Q_OBJECT
public:
    explicit TfFindDialog(QWidget* Owner = nullptr);

    QLabel* LabelText;
    QComboBox* cbPattern;
    QCheckBox* cbIgnoreCaseSensitive;
    QCheckBox* cbIgnoreDiacriticMarks;
    QCheckBox* cbWholeWordsOnly;
    QCheckBox* cbInteligentMode;
    QFrame* Bevel;
    TDButton* ButtonOk;
    TDButton* ButtonCancel;

    // The filter being edited, not owned; null once its owner freed it.
    TTextFilter* TextFilter() const { return FTextFilter; }
    void SetTextFilter(TTextFilter* Filter) { FTextFilter = Filter; }

protected:
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void LanguageChanged() override { FitTexts(); }

private:
    // The label, the check boxes and the buttons as wide as their texts in
    // the language; the window at least as wide as they need.
    void FitTexts();
    void PlaceControls();
    void RWSettings(bool Save);
    void RWPatternList(const QString& Section, bool Save);
    void cbPatternChange();
    void ButtonOkClick();
    // Closing by either button or the close box: the settings are stored and
    // the filter is cleared.
    void FormClose();

    QPointer<TTextFilter> FTextFilter;
};

// Creates a find window for the filter over Owner's window and shows it
// without waiting; the window replaces the unit's earlier one, which closes.
void ShowFindWindow(TTextFilter* Filter, QWidget* Owner);
// The unit's find window, or nullptr.
TfFindDialog* FindWindow();
void FreeFindWindow();
