/*
 * Builds a tool window whose controls write straight into a TTextFilter, so typing or switching
 * takes effect while the window is open. The constructor creates the controls at their designed
 * places, connects them, translates and fits the texts, then loads the stored settings; no filter
 * is set at that time, and the handlers skip a null one. ShowFindWindow sets the filter before
 * showing, and showEvent then hands it the state of all the controls. Both buttons end in
 * FormClose, which stores the settings, clears the filter and hides the window.
 */
#include "controls/fFind.h"

#include "config/uDIniFile.h"
#include "controls/uDButton.h"
#include "controls/uDIniControls.h"
#include "controls/uDView.h"
#include "controls/uTextFilter.h"
#include "controls/uTranslateControls.h"
#include "lang/uDictionary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// As a child of the owner's window the dialog is destroyed with it; the QPointer then turns null
// by itself.
QPointer<TfFindDialog> fFindDialog;

constexpr int ClientWidth = 244;
constexpr int ClientHeight = 196;
constexpr int Margin = 8;
constexpr int DesignedLabelWidth = 80;
constexpr int DesignedButtonWidth = 75;
constexpr int MinPatternWidth = 145;
// Patterns offered again, most recent first.
constexpr int MaxPatterns = 16;

const QString OptionsSection = QStringLiteral("Options");

} // namespace

TfFindDialog::TfFindDialog(QWidget* Owner) : TDForm(Owner)
{
    setObjectName(QStringLiteral("fFindDialog"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetCaption(QStringLiteral("Find Text"));
    // On a hidden widget Qt holds the resize event back until the window shows, so PlaceControls
    // does not run before the controls below exist.
    resize(ClientWidth, ClientHeight);
    setMinimumSize(ClientWidth, ClientHeight);

    cbPattern = new QComboBox(this);
    cbPattern->setObjectName(QStringLiteral("cbPattern"));
    cbPattern->setEditable(true);
    // The typing goes to the box's own line, which the label does not reach.
    cbPattern->lineEdit()->setAccessibleName(RemoveAccelerators(TranslateText(QStringLiteral("&Text to find:"))));
    // The list holds what OK kept, not every text typed.
    cbPattern->setInsertPolicy(QComboBox::NoInsert);
    cbPattern->setGeometry(88, Margin, 145, 21);
    LabelText = new QLabel(this);
    LabelText->setObjectName(QStringLiteral("LabelText"));
    LabelText->setText(QStringLiteral("&Text to find:"));
    LabelText->setToolTip(QStringLiteral("Pattern"));
    LabelText->setBuddy(cbPattern);
    LabelText->setGeometry(Margin, Margin, 80, 21);

    const auto AddCheckBox = [this](const char* Name, int Top) {
        auto* Box = new QCheckBox(this);
        Box->setObjectName(QLatin1String(Name));
        Box->setGeometry(Margin, Top, ClientWidth - 2 * Margin, 20);
        return Box;
    };
    cbIgnoreCaseSensitive = AddCheckBox("cbIgnoreCaseSensitive", 40);
    cbIgnoreCaseSensitive->setText(QStringLiteral("Ignore &Case Sensitive"));
    cbIgnoreCaseSensitive->setChecked(true);
    cbIgnoreDiacriticMarks = AddCheckBox("cbIgnoreDiacriticMarks", 64);
    cbIgnoreDiacriticMarks->setText(QStringLiteral("Ignore &Diacritic Marks"));
    cbIgnoreDiacriticMarks->setChecked(true);
    cbWholeWordsOnly = AddCheckBox("cbWholeWordsOnly", 88);
    cbWholeWordsOnly->setText(QStringLiteral("&Whole Words Only"));
    cbWholeWordsOnly->setEnabled(false);
    cbInteligentMode = AddCheckBox("cbInteligentMode", 112);
    cbInteligentMode->setText(QStringLiteral("&Intelligent Mode"));
    cbInteligentMode->setChecked(true);
    cbInteligentMode->setToolTip(QStringLiteral("\"this is my pen\" can be found with pattern \"t i m p\""));

    Bevel = new QFrame(this);
    Bevel->setObjectName(QStringLiteral("Bevel"));
    Bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel->setGeometry(Margin, 146, ClientWidth - 2 * Margin, 2);
    ButtonOk = new TDButton(this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setText(QStringLiteral("&OK"));
    ButtonOk->setDefault(true);
    ButtonOk->setGeometry(ClientWidth - Margin - 2 * 75 - 8, 158, 75, 25);
    ButtonCancel = new TDButton(this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setText(QStringLiteral("&Cancel"));
    ButtonCancel->setGeometry(ClientWidth - Margin - 75, 158, 75, 25);
    SetDialogButtons(ButtonOk, ButtonCancel);

    connect(cbPattern, &QComboBox::currentTextChanged, this, &TfFindDialog::cbPatternChange);
    // Setter is the filter's member function for this switch; it is called only while a filter is
    // set and alive.
    const auto Switch = [this](QCheckBox* Box, void (TTextFilter::*Setter)(bool)) {
        connect(Box, &QCheckBox::toggled, this, [this, Setter](bool Checked) {
            if (FTextFilter)
                (FTextFilter->*Setter)(Checked);
        });
    };
    Switch(cbIgnoreCaseSensitive, &TTextFilter::SetIgnoreCaseSensitive);
    Switch(cbIgnoreDiacriticMarks, &TTextFilter::SetIgnoreDiacriticMarks);
    Switch(cbWholeWordsOnly, &TTextFilter::SetWholeWords);
    Switch(cbInteligentMode, &TTextFilter::SetIntelligentMode);
    connect(ButtonOk, &QPushButton::clicked, this, &TfFindDialog::ButtonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TfFindDialog::FormClose);

    if (Dictionary)
        TranslateForm(*Dictionary, this);
    // Has to follow the translation, because the widths are measured on the final texts.
    FitTexts();
    // Toggles fired by the loading find no filter yet; showEvent passes the loaded states on.
    RWSettings(false);
}

// One path for both directions: each value is written with Save, read into its control without.
// When MainIni is null, the states set in the constructor stay and nothing is stored.
void TfFindDialog::RWSettings(bool Save)
{
    if (!MainIni)
        return;
    // The list goes before the box's own value: filling an empty box selects its first item and
    // would overwrite a text loaded earlier.
    RWPatternList(OptionsSection, Save);
    RWComboBox(*MainIni, OptionsSection, cbPattern, Save);
    for (QCheckBox* Box : {cbIgnoreCaseSensitive, cbIgnoreDiacriticMarks, cbWholeWordsOnly, cbInteligentMode})
        RWCheckBox(*MainIni, OptionsSection, Box, Save);
    RWFormPos(*MainIni, this, Save);
}

// Stores the list as a count and numbered entries: the box's key followed by "ItemCount", "Item0",
// "Item1" and so on.
void TfFindDialog::RWPatternList(const QString& Section, bool Save)
{
    const QString Key = ControlKey(cbPattern->objectName()) + QStringLiteral("Item");
    int32_t Count = cbPattern->count();
    MainIni->RWNum(Section, Key + QStringLiteral("Count"), Count, Save);
    // The stored count may be any number; a negative one gives no items and a huge one 16.
    Count = std::clamp(Count, 0, MaxPatterns);
    // Clearing and adding items change the current text, which must not reach cbPatternChange as
    // if it were typed.
    const QSignalBlocker Detached(cbPattern);
    if (!Save)
        cbPattern->clear();
    for (int i = 0; i < Count; ++i) {
        QString Pattern = Save ? cbPattern->itemText(i) : QString();
        MainIni->RWString(Section, Key + QString::number(i), Pattern, Save);
        if (!Save)
            cbPattern->addItem(Pattern);
    }
}

void TfFindDialog::showEvent(QShowEvent* Event)
{
    TDForm::showEvent(Event);
    // The filter takes every switch as the window shows it, then the pattern.
    if (FTextFilter) {
        FTextFilter->SetIgnoreCaseSensitive(cbIgnoreCaseSensitive->isChecked());
        FTextFilter->SetIgnoreDiacriticMarks(cbIgnoreDiacriticMarks->isChecked());
        FTextFilter->SetWholeWords(cbWholeWordsOnly->isChecked());
        FTextFilter->SetIntelligentMode(cbInteligentMode->isChecked());
    }
    // Called by hand, since the text loaded in the constructor changed before there was a filter
    // to take it.
    cbPatternChange();
    cbPattern->setFocus();
    // The restored pattern is selected, so that typing replaces it.
    cbPattern->lineEdit()->selectAll();
}

void TfFindDialog::resizeEvent(QResizeEvent* Event)
{
    TDForm::resizeEvent(Event);
    PlaceControls();
}

// Measures the texts and raises the minimum width to the widest row. The window itself only grows
// here; a shorter language lowers the minimum but leaves the present width.
void TfFindDialog::FitTexts()
{
    LabelText->resize(std::max(DesignedLabelWidth, LabelText->sizeHint().width()), LabelText->height());
    for (TDButton* Button : {ButtonOk, ButtonCancel})
        Button->resize(std::max(DesignedButtonWidth, Button->sizeHint().width()), Button->height());
    // With the designed label this row needs 8 + 80 + 145 + 8 = 241, so ClientWidth (244) holds; a
    // label of 100 pixels needs 261.
    int Needed = std::max(ClientWidth, Margin + LabelText->width() + MinPatternWidth + Margin);
    for (QCheckBox* Box : {cbIgnoreCaseSensitive, cbIgnoreDiacriticMarks, cbWholeWordsOnly, cbInteligentMode})
        Needed = std::max(Needed, Margin + Box->sizeHint().width() + Margin);
    Needed = std::max(Needed, Margin + ButtonOk->width() + Margin + ButtonCancel->width() + Margin);
    setMinimumSize(Needed, ClientHeight);
    if (width() < Needed)
        resize(Needed, height());
    // Needed even when the window keeps its width: no resize event comes then, but the label and
    // buttons may have changed theirs.
    PlaceControls();
}

void TfFindDialog::PlaceControls()
{
    // QRect::right() is the last column inside the label, hence the 1: a label at 8 that is 80
    // wide puts the box at 88.
    cbPattern->move(LabelText->geometry().right() + 1, cbPattern->y());
    AlignControlRight(cbPattern);
    for (QCheckBox* Box : {cbIgnoreCaseSensitive, cbIgnoreDiacriticMarks, cbWholeWordsOnly, cbInteligentMode})
        Box->resize(width() - 2 * Margin, Box->height());
    Bevel->resize(width() - 2 * Margin, Bevel->height());
    // From right to left, as OK is placed by Cancel: at a width of 244 with buttons of 75, Cancel
    // lands at 161 and OK at 78.
    ButtonCancel->move(width() - Margin - ButtonCancel->width(), ButtonCancel->y());
    ButtonOk->move(ButtonCancel->x() - 8 - ButtonOk->width(), ButtonOk->y());
}

void TfFindDialog::cbPatternChange()
{
    if (FTextFilter)
        FTextFilter->SetPattern(cbPattern->currentText());
}

// Moves the pattern to the head of the list before FormClose stores it. Cancel goes to FormClose
// directly, so its pattern does not enter the list.
void TfFindDialog::ButtonOkClick()
{
    const QString Pattern = FTextFilter ? FTextFilter->Pattern() : cbPattern->currentText();
    if (!Pattern.isEmpty()) {
        // Removing and inserting items can change the edit text; the filter must not see these
        // passing values.
        const QSignalBlocker Detached(cbPattern);
        // Compared with case, so "Pen" and "pen" are two entries, while a repeated pattern moves
        // up instead of appearing twice.
        const int Earlier = cbPattern->findText(Pattern, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (Earlier >= 0)
            cbPattern->removeItem(Earlier);
        cbPattern->insertItem(0, Pattern);
        while (cbPattern->count() > MaxPatterns)
            cbPattern->removeItem(cbPattern->count() - 1);
        // Puts back the text that the changes to the list may have replaced.
        cbPattern->setEditText(Pattern);
    }
    FormClose();
}

void TfFindDialog::FormClose()
{
    // The switches and the position are stored after Cancel too.
    RWSettings(true);
    if (FTextFilter)
        FTextFilter->Clear();
    hide();
}

void ShowFindWindow(TTextFilter* Filter, QWidget* Owner)
{
    TfFindDialog* Earlier = fFindDialog;
    CloseAndFree(Earlier);
    fFindDialog = new TfFindDialog(Owner ? Owner->window() : nullptr);
    // Must come before show(), because showEvent is what fills the filter from the controls.
    fFindDialog->SetTextFilter(Filter);
    fFindDialog->show();
    fFindDialog->raise();
    fFindDialog->activateWindow();
}

TfFindDialog* FindWindow() { return fFindDialog; }

void FreeFindWindow()
{
    // Deleting null does nothing, and after a deletion the QPointer is null, so FindWindow returns
    // nullptr.
    delete fFindDialog;
}
