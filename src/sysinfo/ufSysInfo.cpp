/*
 * Builds the dialog in code at fixed design coordinates and fills it from a TSysInfo. ShowSysInfo
 * creates the one window on demand, fills it and runs it modally; RefreshSysInfo refills it while
 * it is visible. The constructor records each control's designed place, and PlaceControls derives
 * the real layout from those places again whenever the language changes. The size list is also an
 * input: its index goes straight to the clock measurement, and the destructor restores the
 * default.
 */
#include "sysinfo/ufSysInfo.h"

#include "controls/uDButton.h"
#include "controls/uDEdit.h"
#include "controls/uTranslateControls.h"
#include "lang/uDictionary.h"
#include "values/uOutputFormat.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <tuple>

namespace {

// Turns null by itself when the window is destroyed, also when its owner destroys it, so the
// functions below need only test it and the next ShowSysInfo builds a new window.
QPointer<TfSysInfo> fSysInfo;

constexpr int ClientWidth = 304;
constexpr int ClientHeight = 297;
constexpr int LabelLeft = 8;
constexpr int LabelWidth = 110;
constexpr int EditLeft = 122;
// 304 - 122 - 8 = 174, so a full-width field ends at 296, the right margin that PlaceControls
// looks for.
constexpr int EditWidth = ClientWidth - EditLeft - 8;
constexpr int RowHeight = 24;
constexpr int ColumnWidth = 56;
constexpr int ColumnStep = 60;
constexpr int ComboWidth = 72;

QString Hertz(int64_t Value) { return NumberToText(Value, 0, ofDisplay) + QStringLiteral(" Hz"); }

// Translated for the word "bytes" of small sizes.
QString Size(int64_t Bytes) { return TranslateText(SizeToText(Bytes, ofDisplay)); }

} // namespace

TfSysInfo::TfSysInfo(int64_t Available, QWidget* Owner) : TDForm(Owner)
{
    setObjectName(QStringLiteral("fSysInfo"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    SetCaption(QStringLiteral("System Info"));
    SetBackground(baGradient);

    int Top = 8;
    EditOS = AddRow("LabelOS", "OS Id", "EditOS", Top);
    EditCPU = AddRow("LabelCPU", "CPU Id", "EditCPU", Top);
    AddBevel(Top);
    EditCPUUsage = AddRow("LabelCPUUsage", "CPU Usage", "EditCPUUsage", Top);
    EditCPUFrequency = AddRow("LabelCPUFrequency", "CPU Frequency", "EditCPUFrequency", Top);
    EditDuron = AddRow("LabelDuron", "AMD Duron Cmp", "EditDuron", Top);
    // The buffer sizes take the right end of its line.
    EditDuron->resize(EditWidth - ComboWidth - 2, EditDuron->height());
    ComboBoxSize = new QComboBox(this);
    ComboBoxSize->setObjectName(QStringLiteral("ComboBoxSize"));
    // AddRow has already moved Top on, so the line of EditDuron is at Top - RowHeight. The box is
    // 22 high beside a field of 20, hence one pixel higher. It starts at 224; the shortened field
    // ends at 222.
    ComboBoxSize->setGeometry(EditLeft + EditWidth - ComboWidth, Top - RowHeight - 1, ComboWidth, 22);
    ComboBoxSize->addItems(BufferSizeTexts(Available));
    // Entry i stands for 2^(i+2) bytes, which is 2^i cells of 4 bytes, so the list index serves as
    // the buffer index without conversion: entry 14 is 65536 bytes or 16384 cells.
    ComboBoxSize->setCurrentIndex(DefaultBufferIndex);
    // The selection above was made before the signal is connected, so the first index has to be
    // passed on by hand.
    SetClockBufferIndex(ComboBoxSize->currentIndex());
    connect(ComboBoxSize, &QComboBox::currentIndexChanged, this, [](int Index) { SetClockBufferIndex(Index); });
    EditCounter = AddRow("LabelCounter", "M-Board Counter", "EditCounter", Top);
    AddBevel(Top);
    // The headings of the memory table, just above its rows.
    for (const auto& [Name, Caption, Column] : {std::tuple{"LabelUsed", "Used", 0}, std::tuple{"LabelFree", "Free", 1},
                                               std::tuple{"LabelTotal", "Total", 2}}) {
        QLabel* Heading = AddLabel(Name, Caption, EditLeft + Column * ColumnStep, Top, ColumnWidth);
        Heading->setAlignment(Qt::AlignCenter);
        Heading->resize(ColumnWidth, 18);
    }
    // Only the height of the headings, not a full RowHeight, so that they sit right on the first
    // row.
    Top += 18;
    AddLabel("LabelPhysical", "Physical Memory", LabelLeft, Top, LabelWidth);
    edMU = AddEdit("edMU", EditLeft, Top, ColumnWidth);
    edMF = AddEdit("edMF", EditLeft + ColumnStep, Top, ColumnWidth);
    edMT = AddEdit("edMT", EditLeft + 2 * ColumnStep, Top, ColumnWidth);
    Top += RowHeight;
    AddLabel("LabelCommit", "Commit Charge", LabelLeft, Top, LabelWidth);
    edFU = AddEdit("edFU", EditLeft, Top, ColumnWidth);
    edFF = AddEdit("edFF", EditLeft + ColumnStep, Top, ColumnWidth);
    edFT = AddEdit("edFT", EditLeft + 2 * ColumnStep, Top, ColumnWidth);
    Top += RowHeight;
    AddBevel(Top);
    // Each figure of the memory table is named by its column.
    for (TDEdit* Edit : {edMU, edFU})
        Edit->setAccessibleName(QStringLiteral("Used"));
    for (TDEdit* Edit : {edMF, edFF})
        Edit->setAccessibleName(QStringLiteral("Free"));
    for (TDEdit* Edit : {edMT, edFT})
        Edit->setAccessibleName(QStringLiteral("Total"));
    // Together with the column name this tells a screen reader which cell it is on; the row labels
    // have no buddy here, unlike those from AddRow.
    for (TDEdit* Edit : {edMU, edMF, edMT})
        Edit->setAccessibleDescription(QStringLiteral("Physical Memory"));
    for (TDEdit* Edit : {edFU, edFF, edFT})
        Edit->setAccessibleDescription(QStringLiteral("Commit Charge"));

    ButtonOK = new TDButton(this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setText(QStringLiteral("&OK"));
    ButtonOK->setDefault(true);
    ButtonOK->setGeometry((ClientWidth - 75) / 2, ClientHeight - 25 - 10, 75, 25);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { EndModal(true); });
    // "OK" is the default and the cancel button.
    SetDialogButtons(ButtonOK, ButtonOK);

    // The operating system's line keeps the edit's own colour.
    for (TDEdit* Edit : findChildren<TDEdit*>()) {
        if (Edit == EditOS)
            continue;
        // Base is the colour behind an edit's text; with the button colour the field blends into
        // the dialog's surface and looks read-only.
        QPalette Colours = Edit->palette();
        Colours.setColor(QPalette::Base, Colours.color(QPalette::Button));
        Edit->setPalette(Colours);
    }
    // Must come after the last control is created and before anything is moved, since
    // PlaceControls knows only what is listed here. Direct children only: the inner widgets of a
    // combo box are laid out by the box itself.
    for (QWidget* Control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        FDesign.emplace_back(Control, Control->geometry());
    // Translation comes before PlaceControls because the size hints depend on the translated
    // captions. Without a dictionary the placing is still needed, as the size list may want more
    // room.
    if (Dictionary)
        TranslateForm(*Dictionary, this);
    PlaceControls();
}

// Starts from the designed places and not from the current ones, so repeated language changes
// don't add up and a shorter language shrinks the window again. Example: a widest caption of 130
// gives Shift 20, a size list wanting 80 gives Grow 8, and the window becomes 332 wide. A full
// field then runs from 142 up to 324, the size list from 244 up to 324.
void TfSysInfo::PlaceControls()
{
    int Widest = LabelWidth;
    // Row captions are recognised by their left edge and width together; the bevels start at the
    // same left edge but are 288 wide.
    for (const auto& [Control, Place] : FDesign)
        if (Place.x() == LabelLeft && Place.width() == LabelWidth)
            Widest = std::max(Widest, Control->sizeHint().width());
    const int Shift = Widest - LabelWidth;
    const int Grow = std::max(0, ComboBoxSize->sizeHint().width() - ComboWidth);
    const int Width = ClientWidth + Shift + Grow;
    for (const auto& [Control, Place] : FDesign) {
        // QRect::right() is the last pixel inside, left + width - 1, which explains the +1 and -1
        // below. The fields of the Total column end at 298, not at 296, so they move but keep
        // their width.
        QRect Now = Place;
        if (Place.x() >= EditLeft)
            Now.translate(Shift, 0);
        else if (Place.x() == LabelLeft && Place.width() == LabelWidth)
            Now.setWidth(Widest);
        // What ends at the right edge keeps ending there (the buffer sizes
        // widen so).
        if (Place.right() + 1 == ClientWidth - LabelLeft)
            Now.setRight(Width - LabelLeft - 1);
        Control->setGeometry(Now);
    }
    // The button is designed at x = 114, left of EditLeft, so the loop has put it back to its old
    // place; it is centred here for the new width.
    ButtonOK->move((Width - ButtonOK->width()) / 2, ButtonOK->y());
    setFixedSize(Width, ClientHeight);
}

TfSysInfo::~TfSysInfo()
{
    // Without the window the measurement takes its default buffer again.
    SetClockBufferIndex(DefaultBufferIndex);
}

TDEdit* TfSysInfo::AddEdit(const char* Name, int Left, int Top, int Width)
{
    auto* Edit = new TDEdit(this);
    Edit->setObjectName(QLatin1String(Name));
    Edit->setReadOnly(true);
    Edit->setFrame(false);
    Edit->setGeometry(Left, Top, Width, 20);
    return Edit;
}

// The buddy link lets a mnemonic in the caption move the focus to the field.
TDEdit* TfSysInfo::AddRow(const char* LabelName, const char* Caption, const char* EditName, int& Top)
{
    QLabel* Label = AddLabel(LabelName, Caption, LabelLeft, Top, LabelWidth);
    TDEdit* Edit = AddEdit(EditName, EditLeft, Top, EditWidth);
    Label->setBuddy(Edit);
    Top += RowHeight;
    return Edit;
}

QLabel* TfSysInfo::AddLabel(const char* Name, const char* Caption, int Left, int Top, int Width)
{
    auto* Label = new QLabel(QString::fromLatin1(Caption), this);
    Label->setObjectName(QLatin1String(Name));
    Label->setGeometry(Left, Top, Width, 20);
    return Label;
}

void TfSysInfo::AddBevel(int& Top)
{
    Top += 4;
    auto* Bevel = new QFrame(this);
    Bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel->setGeometry(LabelLeft, Top, ClientWidth - 2 * LabelLeft, 2);
    Top += 8;
}

void TfSysInfo::FillComp(const TSysInfo& Info)
{
    // Long texts show their start.
    const auto Show = [](TDEdit* Edit, const QString& Text) {
        Edit->setText(Text);
        Edit->home(false);
    };
    Show(EditOS, OSToText(Info.OS));
    Show(EditCPU, CPUToText(Info));
    Show(EditCPUUsage, NumberToText(Info.CPUUsage, 2, ofDisplay) + u'%');
    Show(EditCPUFrequency, Hertz(Info.CPUFrequency));
    Show(EditDuron, Hertz(Info.CPUPower));
    Show(EditCounter, Hertz(Info.PerformanceFrequency));
    Show(edMU, Size(Info.MS.TotalPhys - Info.MS.AvailPhys));
    Show(edMF, Size(Info.MS.AvailPhys));
    Show(edMT, Size(Info.MS.TotalPhys));
    // AvailPageFile can be negative. Used still counts the excess while Free stops at 0: a total
    // of 100 with -5 available shows 105 used and 0 free.
    Show(edFU, Size(Info.MS.TotalPageFile - Info.MS.AvailPageFile));
    Show(edFF, Size(std::max<int64_t>(Info.MS.AvailPageFile, 0)));
    Show(edFT, Size(Info.MS.TotalPageFile));
}

// Available and Owner count only when the window is created; later calls reuse it with the size
// list of the first. The smaller of free memory and address space limits that list, because the
// buffer needs both. A window already in its modal loop is refilled but not centred again, so it
// stays where the user moved it.
void ShowSysInfo(const TSysInfo& Info, QWidget* Owner)
{
    if (!fSysInfo)
        fSysInfo = new TfSysInfo(std::min(Info.MS.AvailPhys, Info.MS.AddressSpaceLimit), Owner);
    fSysInfo->FillComp(Info);
    if (!fSysInfo->InModalLoop())
        TDForm::Center(fSysInfo);
    fSysInfo->ShowModal();
}

// A hidden window can be skipped, as ShowSysInfo fills it before showing it again.
void RefreshSysInfo(const TSysInfo& Info)
{
    if (fSysInfo && fSysInfo->isVisible())
        fSysInfo->FillComp(Info);
}

TfSysInfo* SysInfoForm() { return fSysInfo; }

// Does nothing when no window exists, since deleting a null pointer is allowed.
void FreeSysInfo() { delete fSysInfo; }
