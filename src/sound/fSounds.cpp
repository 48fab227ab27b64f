/*
 * Builds a modal window that edits a working copy of the sound events. Init copies SoundList into
 * FEdits when the window appears, RunCommand changes the selected rows of that copy, and Apply
 * moves file names, states and waves into SoundList and has RWOptions store them. The list draws
 * itself through callbacks that look up FEdits and SoundList by the same row number, so both must
 * keep the same order. Cancel closes the window without touching the events.
 */
#include "sound/fSounds.h"

#include "config/uDIniFile.h"
#include "controls/uDButton.h"
#include "controls/uDIniControls.h"
#include "controls/uDView.h"
#include "controls/uMenuDraw.h"
#include "controls/uTranslateControls.h"
#include "files/uFiles.h"
#include "lang/uDictionary.h"
#include "sound/uSounds.h"
#include "values/uOutputFormat.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

// Turns null by itself when the window is destroyed, so the functions at the end can test it at
// any time.
QPointer<TfSounds> fSounds;

constexpr QSize DesignSize(458, 298);
constexpr QSize MinimumSize(458, 160);
constexpr int Margin = 8;
constexpr QSize ButtonSize(75, 25);
// The columns other than "File Name", which takes the rest of the view.
constexpr int EventWidth = 114, EnabledWidth = 56, LengthWidth = 64;

// The values are column indexes: they must follow the order of the AddColumn calls and of Headers
// in SetHeaders.
enum TSoundColumn { colEvent, colEnabled, colFileName, colLength };

} // namespace

TfSounds::TfSounds(QWidget* Owner) : TDForm(Owner)
{
    setObjectName(QStringLiteral("fSounds"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    SetCaption(QStringLiteral("Sounds"));
    SetBackground(baGradient);
    resize(DesignSize);
    setMinimumSize(MinimumSize);
    // The window's first opening reads the sound settings.
    RegisterSoundOptions();

    DViewSounds = new TDView(this);
    DViewSounds->setObjectName(QStringLiteral("DViewSounds"));
    DViewSounds->setAccessibleName(QStringLiteral("Sounds"));
    DViewSounds->setGeometry(Margin, Margin, DesignSize.width() - 2 * Margin, 240);
    DViewSounds->AddColumn(QString(), EventWidth);
    DViewSounds->AddColumn(QString(), EnabledWidth);
    // At the design size this is 442 - 114 - 56 - 64 = 208 pixels.
    DViewSounds->AddColumn(QString(), DViewSounds->width() - EventWidth - EnabledWidth - LengthWidth);
    DViewSounds->AddColumn(QString(), LengthWidth, taRightJustify);
    SetHeaders();
    // The list holds no rows of its own but asks these callbacks, so a change to FEdits shows
    // after Invalidate or DataChanged.
    DViewSounds->OnGetRowCount = [this](TDView*) { return int(FEdits.size()); };
    DViewSounds->OnGetData = [this](TDView*, QString& Data, int Column, int Row, const QRect&) {
        Data = CellText(Column, Row);
    };
    DViewSounds->OnGetCellFont = [this](TDView*, QFont& Font, int Column, int Row) { StyleCell(Font, Column, Row); };
    DViewSounds->OnDblClick = [this](TDView*) { RunCommand(scPreview); };

    PopupMenuSounds = new QMenu(this);
    PopupMenuSounds->setObjectName(QStringLiteral("PopupMenuSounds"));
    AddMenuItem(scPreview, "Preview1")->setText(QStringLiteral("Preview"));
    AddMenuItem(scEnable, "Enable1")->setText(QStringLiteral("Enable"));
    AddMenuItem(scDisable, "Disable1")->setText(QStringLiteral("Disable"));
    AddMenuItem(scSelect, "Select1")->setText(QStringLiteral("Select..."));
    AddMenuItem(scSetDefault, "SetDefault1")->setText(QStringLiteral("Set Default"));
    AddMenuItem(scSetBeep, "SetBeep1")->setText(QStringLiteral("Set Beep"));
    for (const TSoundCommand Command : {scEnable, scDisable})
        FMenuItems[Command]->setCheckable(true);
    PopupMenuSounds->setDefaultAction(FMenuItems[scPreview]);
    PrepareMenuItems(PopupMenuSounds);
    connect(PopupMenuSounds, &QMenu::aboutToShow, this, &TfSounds::PopupMenuSoundsPopup);
    DViewSounds->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DViewSounds, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { PopupMenuSounds->popup(DViewSounds->mapToGlobal(Pos)); });

    ButtonOK = AddButton("ButtonOK");
    ButtonOK->setText(QStringLiteral("&OK"));
    ButtonCancel = AddButton("ButtonCancel");
    ButtonCancel->setText(QStringLiteral("&Cancel"));
    ButtonApply = AddButton("ButtonApply");
    ButtonApply->setText(QStringLiteral("&Apply"));
    // Apply comes before EndModal, because FormSounds frees the window and its working copy once
    // ShowModal returns.
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        Apply();
        EndModal(true);
    });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { EndModal(false); });
    connect(ButtonApply, &QPushButton::clicked, this, &TfSounds::Apply);
    SetDialogButtons(ButtonOK, ButtonCancel);

    if (Dictionary)
        TranslateForm(*Dictionary, this);
    TDForm::Center(this);
    // RWSounds works on the list and the window's position, so it is registered once the list is
    // built and the window centred. FRegistered remembers that MainIni was there to register with.
    if (MainIni) {
        MainIni->RegisterRW(TRWOptions(this, &TfSounds::RWSounds));
        FRegistered = true;
    }
}

void TfSounds::LanguageChanged()
{
    SetHeaders();
    PlaceControls();
}

// Replaces the captions only: each column's width, alignment and flags are passed back unchanged.
// The translation starts from the English text, not from the caption shown, so the language can
// change repeatedly.
void TfSounds::SetHeaders()
{
    const char* const Headers[] = {"Event", "Enabled", "File Name", "Length"};
    for (int i = 0; i < int(std::size(Headers)); ++i) {
        const TColumn& Column = DViewSounds->Columns()[size_t(i)];
        DViewSounds->SetColumn(i, TranslateText(QLatin1String(Headers[i])), Column.Width, Column.Alignment,
                               Column.Click, Column.OwnDraw);
    }
    DViewSounds->DataChanged();
}

TfSounds::~TfSounds()
{
    // Stores the place and the list's layout.
    if (FRegistered && MainIni)
        MainIni->UnregisterRW(TRWOptions(this, &TfSounds::RWSounds));
}

TDButton* TfSounds::AddButton(const char* Name)
{
    auto* Button = new TDButton(this);
    Button->setObjectName(QLatin1String(Name));
    Button->resize(ButtonSize);
    return Button;
}

// Stores the item under its command's number. FMenuItems ends at scSetBeep, so a command added
// after that one needs a longer array.
QAction* TfSounds::AddMenuItem(TSoundCommand Command, const char* Name)
{
    QAction* Item = PopupMenuSounds->addAction(QString());
    Item->setObjectName(QLatin1String(Name));
    connect(Item, &QAction::triggered, this, [this, Command] { RunCommand(Command); });
    FMenuItems[Command] = Item;
    return Item;
}

void TfSounds::RWSounds(bool Save)
{
    RWFormPos(*MainIni, this, Save);
    DViewSounds->Serialize(*MainIni, Save);
}

void TfSounds::showEvent(QShowEvent* Event)
{
    TDForm::showEvent(Event);
    Init();
    DViewSounds->setFocus();
}

void TfSounds::resizeEvent(QResizeEvent* Event)
{
    TDForm::resizeEvent(Event);
    PlaceControls();
}

// Places the buttons from right to left. At 458 x 298 with short captions, Apply starts at 450 -
// 75 = 375, Cancel at 292 and OK at 209; ButtonsTop is 265 and the list is 265 - 16 = 249 high.
// The lower bound of 1 keeps that height positive in a very low window.
void TfSounds::PlaceControls()
{
    const int ButtonsTop = height() - Margin - ButtonSize.height();
    int Right = width() - Margin;
    for (TDButton* Button : {ButtonApply, ButtonCancel, ButtonOK}) {
        // As wide as the caption in the language needs.
        Button->resize(std::max(ButtonSize.width(), Button->sizeHint().width()), ButtonSize.height());
        Button->move(Right - Button->width(), ButtonsTop);
        Right -= Button->width() + Margin;
    }
    DViewSounds->setGeometry(Margin, Margin, width() - 2 * Margin, std::max(ButtonsTop - 2 * Margin, 1));
}

// Drops edits that were not applied. No wave is copied from the events: SetFile leaves Wave empty,
// and only "Select..." fills it.
void TfSounds::Init()
{
    FEdits.clear();
    FEdits.resize(SoundList.size());
    for (size_t i = 0; i < FEdits.size(); ++i) {
        FEdits[i].Enabled = SoundList[i].Enabled;
        SetFile(FEdits[i], SoundList[i].FileName);
    }
    FChanged = false;
    DViewSounds->DataChanged();
}

// Keeps the name as given and expands it only to look at the disk. An empty name counts as a file
// that does not exist, with length 0.
void TfSounds::SetFile(TDSound& Edit, const QString& FileName)
{
    const QString Path = ExpandPath(FileName);
    Edit.FileName = FileName;
    Edit.Wave.reset();
    Edit.Exists = !FileName.isEmpty() && FileExistsEx(Path);
    Edit.Length = Edit.Exists ? WaveFileLength(Path) : 0;
}

QString TfSounds::CellText(int Column, int Row) const
{
    // Both lists are checked, as SoundList may have changed its length since Init. A negative row
    // turns into a huge size_t and fails the same test.
    if (size_t(Row) >= FEdits.size() || size_t(Row) >= SoundList.size())
        return QString();
    const TDSound& Edit = FEdits[size_t(Row)];
    switch (Column) {
    case colEvent: return SoundList[size_t(Row)].Name;
    case colEnabled: return TranslateText(Edit.Enabled ? QStringLiteral("Yes") : QStringLiteral("No"));
    case colFileName: return Edit.FileName;
    case colLength: return DurationToText(Edit.Length, dlSeconds, 3, false, ofDisplay);
    default: return QString();
    }
}

void TfSounds::StyleCell(QFont& Font, int Column, int Row) const
{
    if (size_t(Row) >= FEdits.size() || size_t(Row) >= SoundList.size())
        return;
    const TDSound& Edit = FEdits[size_t(Row)];
    // Queued in a mixing player.
    Font.setBold(SoundList[size_t(Row)].Used);
    Font.setStrikeOut((Column == colEvent && !Edit.Enabled) || (Column == colFileName && !Edit.Exists));
}

// The marks show the current row's state, although the commands act on the selected rows. Setting
// them before each opening also overrides the toggle Qt makes when a checkable item is clicked.
void TfSounds::PopupMenuSoundsPopup()
{
    const int Row = DViewSounds->ActualRow();
    const bool Focused = Row >= 0 && size_t(Row) < FEdits.size();
    const bool Enabled = Focused && FEdits[size_t(Row)].Enabled;
    FMenuItems[scEnable]->setEnabled(Focused);
    FMenuItems[scEnable]->setChecked(Enabled);
    FMenuItems[scDisable]->setEnabled(Focused);
    FMenuItems[scDisable]->setChecked(Focused && !Enabled);
}

// Preview and a cancelled file dialog return before FChanged is set, so Apply does not take them
// for a change. The other commands set it even when the new value equals the old one.
void TfSounds::RunCommand(TSoundCommand Command)
{
    std::vector<size_t> Rows;
    for (size_t Row = 0; Row < FEdits.size() && Row < SoundList.size(); ++Row)
        if (DViewSounds->RowSelected(int(Row)))
            Rows.push_back(Row);
    if (Rows.empty())
        return;
    if (Command == scPreview) {
        for (const size_t Row : Rows)
            PreviewSound(FEdits[Row].FileName);
        return;
    }
    if (Command == scSelect) {
        // One choice for all the rows, starting from the current one's file.
        const int Current = DViewSounds->ActualRow();
        // The current row may lie outside the selection: with rows 2 and 5 selected and row 7
        // current, the dialog starts from the file of row 2.
        const size_t From = Current >= 0 && DViewSounds->RowSelected(Current) ? size_t(Current) : Rows.front();
        const QString Chosen = SelectFile(FEdits[From].FileName);
        if (Chosen.isEmpty())
            return;
        // The file is read once and the wave copied to each row. When reading fails the rows still
        // take the name, and the event reads the file at its next play.
        TWave Wave;
        const bool Read = Wave.ReadFromFile(Chosen);
        for (const size_t Row : Rows) {
            // SetFile clears Wave, so the new wave is assigned after it.
            SetFile(FEdits[Row], ShortenPath(Chosen));
            if (Read)
                FEdits[Row].Wave = Wave;
        }
    } else {
        for (const size_t Row : Rows) {
            TDSound& Edit = FEdits[Row];
            switch (Command) {
            case scEnable: Edit.Enabled = true; break;
            case scDisable: Edit.Enabled = false; break;
            case scSetDefault: SetFile(Edit, SoundList[Row].DefaultFileName); break;
            // PreviewSound plays an empty name as the default beep.
            case scSetBeep: SetFile(Edit, QString()); break;
            default: break;
            }
        }
    }
    FChanged = true;
    DViewSounds->Invalidate();
}

QString TfSounds::SelectFile(const QString& Current)
{
    const QFileInfo Start(ExpandPath(Current));
    QFileDialog Dialog(this);
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    Dialog.setFileMode(QFileDialog::ExistingFile);
    Dialog.setNameFilters(DialogNameFilters(MakeFilter(TranslateText(QStringLiteral("Sound Wave")), {QStringLiteral("wav")})
                                            + u'|' + TranslateText(AllFilesFilter())));
    Dialog.setDirectory(Start.path());
    if (!Current.isEmpty())
        Dialog.selectFile(Start.fileName());
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return QString();
    return Dialog.selectedFiles().constFirst();
}

// May run more than once, as when OK follows Apply. The exchange empties Edit.Wave while its wave
// moves to the event, so a second run resets Sound.Wave, which costs a new read at the next play.
void TfSounds::Apply()
{
    const size_t Count = std::min(FEdits.size(), SoundList.size());
    for (size_t i = 0; i < Count; ++i) {
        TSound& Sound = SoundList[i];
        TDSound& Edit = FEdits[i];
        Sound.FileName = Edit.FileName;
        Sound.Enabled = Edit.Enabled;
        // Without a wave of the window's, the next play reads the file anew.
        if (Edit.Wave)
            Sound.Wave = std::make_unique<TWave>(*std::exchange(Edit.Wave, std::nullopt));
        else
            Sound.Wave.reset();
    }
    // Only a change the user made writes every event's keys.
    if (FChanged)
        SoundListChanged = true;
    FChanged = false;
    // Runs after SoundListChanged was raised, since RWOptions skips the events' keys without it.
    RWOptions(true);
}

void FormSounds()
{
    if (!fSounds)
        fSounds = new TfSounds(ActiveForm());
    fSounds->ShowModal();
    // Read again after ShowModal: if CloseSoundsForm deleted the window meanwhile, Shown is null.
    TfSounds* Shown = fSounds;
    CloseAndFree(Shown);
}

TfSounds* SoundsForm() { return fSounds; }

// Does nothing while the constructor reads the settings, because fSounds is assigned only after
// new returns; showEvent fills the list later.
void ReloadSoundsForm()
{
    if (fSounds)
        fSounds->Init();
}

void CloseSoundsForm() { delete fSounds.data(); }
