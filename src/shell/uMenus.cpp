/*
 * Adds the standard commands to a window's menu, mirrors commands that have a picture as buttons
 * on a panel, and puts changed common options into effect. BuildCommonMenu has to run before
 * CreateToolButtons, since buttons are made only from the items present at that moment. Opening a
 * document and checking for an update go on in worker threads, and the menu item is touched again
 * only through the GUI thread's event loop. The settings travel between MainIni and the shared
 * arrays CommonOptions and CommonParams.
 */
#include "shell/uMenus.h"

#include "config/uDIniFile.h"
#include "config/uOptions.h"
#include "controls/uDButton.h"
#include "controls/uDForm.h"
#include "controls/uMenuDraw.h"
#include "files/uFiles.h"
#include "files/uLog.h"
#include "files/uParams.h"
#include "lang/uDictionary.h"
#include "messages/uMsg.h"
#include "messages/uMsgDlg.h"
#include "messages/uNewThread.h"
#include "shell/uAbout.h"
#include "shell/uCommon.h"
#include "shell/uGlobalOptions.h"
#include "shell/uProjectInfo.h"
#include "shell/uSplash.h"
#include "shell/uStart.h"
#include "shell/uStartup.h"
#include "shell/uWebUpdate.h"
#include "sound/fSounds.h"
#include "values/uDateTime.h"

#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <functional>

namespace {

const QString CanNotOpen = QStringLiteral("The desktop can not open it.");

// "https:", "mailto:": a scheme of a letter and then letters, digits, "+",
// "-" or "." before the first ":". Anything else is a file or folder.
bool IsAddress(const QString& Name)
{
    // Below 1 covers both no colon (-1) and a leading one (0). "mailto:x" passes, while "docs/a:b"
    // fails at the slash and is taken as a path.
    const qsizetype Colon = Name.indexOf(u':');
    if (Colon < 1)
        return false;
    for (qsizetype i = 0; i < Colon; ++i) {
        const char16_t C = Name[i].unicode();
        const bool Letter = (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z');
        const bool Other = (C >= u'0' && C <= u'9') || C == u'+' || C == u'-' || C == u'.';
        if (!Letter && !(i > 0 && Other))
            return false;
    }
    return true;
}

// Asks again as long as the user chooses Retry.
void OpenWithRetry(const QString& FileName)
{
    bool Retry = true;
    while (Retry) {
        // Expanded again in each round from the name as given, so a retry does not build on an
        // earlier result.
        const QString Name = ExpandEnvVars(FileName);
        if (IsAddress(Name)) {
            // The question is asked only after openUrl has failed; success or a refusal to retry
            // makes Retry false and ends the loop.
            Retry = !QDesktopServices::openUrl(QUrl(Name)) && IOErrorMessageRetry(Name, CanNotOpen);
            continue;
        }
        const QString Path = ExpandPath(Name);
        // Tested before the desktop is asked, so a missing path is reported as ENOENT and not with
        // the general CanNotOpen text.
        if (!FileExistsEx(Path) && !FolderExistsEx(Path))
            Retry = IOErrorRetry(Path, ENOENT);
        else
            Retry = !QDesktopServices::openUrl(QUrl::fromLocalFile(Path)) && IOErrorMessageRetry(Path, CanNotOpen);
    }
}

// --- the common settings ------------------------------------------------------

const QString OptionsSection = QStringLiteral("Options");
const QString GlobalOptionsSection = QStringLiteral("Global Options");
// Keys of older releases that still give the defaults of their options.
const QString ViewSplashScreenKey = QStringLiteral("ViewSplashScreen");
const QString AutomaticallyCheckForUpdateKey = QStringLiteral("AutomaticallyCheckForUpdate");

// Changes only the option's default, not its current value, so it has to run before
// RWGlobalOptions reads the values. Without the old key the designed default stays.
void TakeOlderDefault(const QString& Key, TGlobalOption Option)
{
    if (MainIni->ValueExists(OptionsSection, Key))
        CommonOptions[Option].Default = MainIni->ReadNum(OptionsSection, Key, int32_t(1));
}

void RWGlobalOptions(bool Save)
{
    RWOptionValues(CommonOptions, CommonParams, Save, GlobalOptionsSection, *MainIni);
}

// --- building the menu -------------------------------------------------------

// The drop-down menu of a top-level item, found by its name.
QMenu* TopItem(QWidget* Menu, const char* Name)
{
    // An item that opens no menu is passed over even if its name fits. Callers skip their whole
    // group of commands on nullptr.
    for (QAction* Item : Menu->actions())
        if (Item->menu() && Item->menu()->objectName() == QLatin1String(Name))
            return Item->menu();
    return nullptr;
}

void AddSeparatorIfFilled(QMenu* Under)
{
    // An empty menu gets no separator, which would otherwise stand above its first item.
    if (!Under->actions().isEmpty())
        Under->addSeparator();
}

QAction* AddItem(QMenu* Under, const char* Name, const QString& Caption, std::function<void()> Click = {})
{
    QAction* Item = Under->addAction(Caption);
    Item->setObjectName(QLatin1String(Name));
    // Item is also the context object, so the connection ends with it. Without Click nothing is
    // connected, and HasClickHandler then finds no handler.
    if (Click)
        QObject::connect(Item, &QAction::triggered, Item, [Click = std::move(Click)] { Click(); });
    return Item;
}

// The submenu and the item that opens it carry the same name.
QMenu* AddSubmenu(QMenu* Under, const char* Name, const QString& Caption)
{
    auto* Sub = new QMenu(Caption, Under);
    Sub->setObjectName(QLatin1String(Name));
    Sub->menuAction()->setObjectName(QLatin1String(Name));
    Under->addMenu(Sub);
    return Sub;
}

void AddLoggingLevels(QMenu* LoggingLevel1)
{
    auto* Group = new QActionGroup(LoggingLevel1);
    // May be null while no log exists; then no level is checked.
    const TLog* Log = MainLog.load();
    for (int Level = 0; Level < MessageLevelCount; ++Level) {
        const QString Caption = MsgTypeNames[size_t(Level)];
        // The object name is the caption without spaces plus "21": "Some Level" would become
        // "SomeLevel21".
        const QByteArray Name = QString(Caption).remove(u' ').toLatin1() + "21";
        QAction* Item = AddItem(LoggingLevel1, Name.constData(), Caption, [Level] {
            // Loaded anew at each click, because the log may have been made or freed since the
            // menu was built.
            if (TLog* Current = MainLog.load())
                Current->SetLoggingLevel(TMessageLevel(Level));
        });
        Item->setData(Level);
        Item->setCheckable(true);
        // The group is exclusive, so checking one level unchecks the others. The setChecked below
        // emits no triggered signal and therefore does not set the level again.
        Item->setActionGroup(Group);
        Item->setChecked(Log && Log->LoggingLevel() == Level);
    }
}

// The low byte is the key and the higher bits are the modifiers. Digits and capital letters have
// the same codes in Qt; 112 to 135 become F1 to F24. Any other key gives an empty sequence,
// whatever the modifiers.
QKeySequence ToKeySequence(uint16_t ShortCut)
{
    const int Code = ShortCut & 0xFF;
    int Key = 0;
    if ((Code >= '0' && Code <= '9') || (Code >= 'A' && Code <= 'Z'))
        Key = Code;
    else if (Code >= 112 && Code <= 135)
        Key = Qt::Key_F1 + Code - 112;
    else
        return {};
    if (ShortCut & scAlt)
        Key |= Qt::ALT;
    if (ShortCut & scCtrl)
        Key |= Qt::CTRL;
    if (ShortCut & scShift)
        Key |= Qt::SHIFT;
    return QKeySequence(Key);
}

QString LocalHomepage() { return WorkFolder + QStringLiteral("ReadMe/index.html"); }

// --- the options' effects ----------------------------------------------------

// --- tool buttons ------------------------------------------------------------

const char* const NoToolButton[] = {"Exit1", "Register1", "Unregister1", "DeleteFile1", "ShowSplashScreen1",
                                    "PrinterSetup1", "FileExtensions1", "Sounds1", "RegisterStartup1"};

// Whether anyone but the menus and the group that hold the item listens to
// its triggered signal; receivers() is only reachable through a class
// derived from QObject.
struct TSignalProbe : QObject {
    static bool HasClickHandler(const QAction* Item)
    {
        // receivers() is protected. Naming it through the derived class gives a pointer to a
        // member of QObject, which can then be applied to an action that is no TSignalProbe.
        int (QObject::*Receivers)(const char*) const = &TSignalProbe::receivers;
        // Each menu and the group connect to triggered once for themselves. An item in one menu
        // without a group has one holder: with a click handler 2 receivers exceed 1, without one 1
        // does not.
        int Holders = Item->actionGroup() ? 1 : 0;
        for (const QObject* Holder : Item->associatedObjects())
            Holders += qobject_cast<const QMenu*>(Holder) ? 1 : 0;
        return (Item->*Receivers)(SIGNAL(triggered(bool))) > Holders;
    }
};

bool WantsToolButton(const QAction* Item)
{
    // Excluded by name are the "View" commands, such as ViewIniFile1, and those listed in
    // NoToolButton. The icon test relies on LoadMenuPictures having run before.
    const QString Name = Item->objectName();
    return !Item->menu() && !Item->isSeparator() && !Name.isEmpty() && Item->isVisible()
        && TSignalProbe::HasClickHandler(Item) && !Item->icon().isNull() && !Name.startsWith(u"View")
        && std::none_of(std::begin(NoToolButton), std::end(NoToolButton),
                        [&](const char* Excluded) { return Name == QLatin1String(Excluded); });
}

void PlaceOnPanel(QWidget* Control, QWidget* Panel)
{
    // A box layout does the positioning itself; the search for free space below is for panels
    // without one.
    if (auto* Layout = qobject_cast<QBoxLayout*>(Panel->layout())) {
        Layout->addWidget(Control);
        return;
    }
    int Right = 0;
    // right() is the last pixel inside, hence the + 1: a button 22 wide at 0 ends at 21 and the
    // next starts at 22. isVisibleTo also counts children of a panel that is not shown yet.
    for (const QWidget* Other : Panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (Other != Control && Other->isVisibleTo(Panel))
            Right = std::max(Right, Other->geometry().right() + 1);
    Control->move(Right, 0);
    Control->show();
}

void AddToolButton(QAction* Item, QWidget* Panel)
{
    auto* Button = new TDButton(Panel);
    // The suffix keeps the button's name apart from the item's: GlobalOptions1 gets
    // GlobalOptions1I.
    Button->setObjectName(Item->objectName() + u'I');
    Button->setFixedSize(22, 22);
    Button->setFlat(true);
    // A click leaves the keyboard focus in the control the user is working in.
    Button->setFocusPolicy(Qt::NoFocus);
    Button->setPalette(Panel->palette());
    Button->setProperty("Tag", Item->data());
    Button->setIcon(Item->icon());
    // English, as every text: the window's translation follows the language.
    QString Hint = QString(Item->text()).remove(u'&');
    // An item that never went through SetMenuShortCut has no such property and reads as 0, so its
    // hint stays without parentheses.
    const uint16_t ShortCut = Item->property(ShortCutProperty).value<uint16_t>();
    if (ShortCut != 0)
        Hint += QStringLiteral(" (") + ShortCutName(ShortCut) + u')';
    Button->setToolTip(Hint);
    // The button has no action of its own: it triggers the item, so both run the same handlers.
    QObject::connect(Button, &QPushButton::clicked, Item, &QAction::trigger);
    PlaceOnPanel(Button, Panel);
}

void AddToolButtonGroup(QWidget* Menu, QWidget* Panel)
{
    int Added = 0;
    for (QAction* Item : Menu->actions())
        if (WantsToolButton(Item)) {
            AddToolButton(Item, Panel);
            ++Added;
        }
    // A menu that gave no button gets no bevel either, so separators never follow each other
    // directly.
    if (Added == 0)
        return;
    auto* Bevel = new QFrame(Panel);
    Bevel->setObjectName(Menu->objectName() + QStringLiteral("Bevel"));
    Bevel->setFixedSize(22, 7);
    Bevel->setFrameShape(QFrame::VLine);
    Bevel->setFrameShadow(QFrame::Sunken);
    PlaceOnPanel(Bevel, Panel);
}

} // namespace

void OpenDocument(const QString& FileName)
{
    // Logged as given, before variables are expanded or the path is completed.
    MainLogAdd(QStringLiteral("Open document \"") + FileName + u'"', mlDebug);
    // Started from the GUI thread, which outlives it, so that the thread
    // object is always freed after it ends.
    QMetaObject::invokeMethod(QCoreApplication::instance(),
                              [FileName] { RunInNewThread([FileName](QThread*) { OpenWithRetry(FileName); }); },
                              Qt::AutoConnection);
}

void TCommonMenu::RWCommon(bool Save)
{
    // Without an open options file there is nothing to read from or write to.
    if (!MainIni)
        return;
    if (!Save) {
        // Has to precede RWGlobalOptions, which works with the defaults set here.
        TakeOlderDefault(ViewSplashScreenKey, goShowSplashScreenWhenApplicationStarts);
        TakeOlderDefault(AutomaticallyCheckForUpdateKey, goAutomaticallyCheckForUpdate);
    } else {
        // Saving writes the options under their own section, so the older keys go and no longer
        // change the defaults at the next load.
        MainIni->DeleteValue(OptionsSection, ViewSplashScreenKey);
        MainIni->DeleteValue(OptionsSection, AutomaticallyCheckForUpdateKey);
    }
    RWStatistics(MainIni, Save);
    RWGlobalOptions(Save);
    MainIni->RWDateTime(OptionsSection, QStringLiteral("LastUpdate"), LastUpdate, Save);
}

void TCommonMenu::BuildCommonMenu(QWidget* Menu)
{
    if (QMenu* File1 = TopItem(Menu, "File1")) {
        AddSeparatorIfFilled(File1);
        QAction* Exit1 = AddItem(File1, "Exit1", QStringLiteral("Exit"), RequestProgramEnd);
        // 115 is F4 (115 - 112 = 3 after F1), so the shortcut is Alt+F4.
        SetMenuShortCut(Exit1, scAlt | 115);
    }
    if (QMenu* Options1 = TopItem(Menu, "Options1")) {
        // The window's own items come first, the language submenu among them.
        AddSeparatorIfFilled(Options1);
        AddItem(Options1, "GlobalOptions1", QStringLiteral("Global Options..."), ShowGlobalOptions);
        AddItem(Options1, "Sounds1", QStringLiteral("Sounds..."), FormSounds);
        AddItem(Options1, "ViewIniFile1", QStringLiteral("View Options File"), [] { OpenDocument(MainIniFileName); });
        QMenu* Log1 = AddSubmenu(Options1, "Log1", QStringLiteral("Log"));
        AddItem(Log1, "ViewLogFile1", QStringLiteral("View Log File"), [] {
            const TLog* Log = MainLog.load();
            // The open log's own file name comes first; MainLogFileName serves while there is no
            // log.
            OpenDocument(Log ? Log->FileName() : MainLogFileName);
        });
        AddItem(Log1, "ViewAllLogFiles1", QStringLiteral("View All Log Files"),
                [] { OpenDocument(QFileInfo(MainLogFileName).path() + u'/'); });
        LoggingLevel1 = AddSubmenu(Log1, "LoggingLevel1", QStringLiteral("Logging Level"));
        AddLoggingLevels(LoggingLevel1);
    }
    if (QMenu* Help1 = TopItem(Menu, "Help1")) {
        AddSeparatorIfFilled(Help1);
        AddItem(Help1, "WebHomepage1", QStringLiteral("Web Homepage"), [] { OpenDocument(GetProjectInfo(piWeb)); });
        // Tested once while the menu is built; a page added later shows up only in a menu built
        // after that.
        if (FileExistsEx(LocalHomepage()))
            AddItem(Help1, "LocalHomepage1", QStringLiteral("Local Homepage"), [] { OpenDocument(LocalHomepage()); });
        AddItem(Help1, "Messages1", QStringLiteral("View Messages..."), ShowMessages);
        AddItem(Help1, "Parameters1", QStringLiteral("View Parameters..."), [] { ShowParamsHelp(); });
        Help1->addSeparator();
        // Kept in the member for CheckForUpdate1Click to disable. The handler captures this, so
        // the TCommonMenu has to outlive the item.
        CheckForUpdate1 = AddItem(Help1, "CheckForUpdate1", QStringLiteral("Check For Update..."),
                                  [this] { CheckForUpdate1Click(); });
        AddItem(Help1, "About", QStringLiteral("About..."), [] { ShowAbout(ApplicationMainForm(), false); });
    }
}

void TCommonMenu::CheckForUpdate1Click()
{
    // Set before the check has a result, so a check that fails counts as well.
    LastUpdate = Now();
    // Disabled here rather than on the worker, which never touches a widget;
    // so a second click can not start a second check either.
    if (CheckForUpdate1)
        CheckForUpdate1->setEnabled(false);
    RunInNewThread([Item = CheckForUpdate1](QThread*) {
        // The destructor enables the item again however CheckForUpdate returns, so no path out of
        // the thread leaves it disabled.
        struct TEnableAgain {
            QPointer<QAction> Item;
            ~TEnableAgain()
            {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [Item = Item] {
                        // Tested on the GUI thread, since the item may have been deleted with its
                        // window while the check ran.
                        if (Item)
                            Item->setEnabled(true);
                    },
                    Qt::QueuedConnection);
            }
        } EnableAgain{Item};
        CheckForUpdate(true);
    });
}

void SetMenuShortCut(QAction* Item, uint16_t ShortCut)
{
    // The raw code is kept beside the QKeySequence, because the hints of the tool buttons read it.
    // It remains even where ToKeySequence gives an empty sequence.
    Item->setProperty(ShortCutProperty, QVariant::fromValue(ShortCut));
    Item->setShortcut(ToKeySequence(ShortCut));
}

void CreateToolButtons(QWidget* Menu, QWidget* Panel)
{
    // A command gets a button only with its picture.
    LoadMenuPictures(Menu);
    // A pop-up menu forms a single group of its direct commands. For a menu bar each drop-down
    // menu is a group, except Help1.
    if (!qobject_cast<QMenuBar*>(Menu)) {
        AddToolButtonGroup(Menu, Panel);
        return;
    }
    for (QAction* Item : Menu->actions())
        if (Item->menu() && Item->menu()->objectName() != u"Help1")
            AddToolButtonGroup(Item->menu(), Panel);
}

void CommonOptionChanged(int OptionIndex)
{
    // CommonParams already holds the new value, so the cases read it from there or leave that to
    // the function they call.
    switch (OptionIndex) {
    case goStartMenuIcon:
    case goDesktopIcon:
    case goQuickLaunchIcon:
    case goRunAfterStartUp:
        ApplyDesktopOption(TGlobalOption(OptionIndex));
        break;
    case goShowSplashScreenWhenApplicationStarts:
        // A preview of what the next start shows.
        if (CommonParams[OptionIndex].Num != 0)
            ShowSplash(false);
        else
            EndSplash(true);
        break;
    case goWindowBackgroundTexture:
    case goWindowBackgroundColor:
        // The forms get both values through the hook set in InitCommon, which reads CommonParams
        // anew at each call.
        UpdateFormBackgrounds();
        break;
    default:
        // Read at the next start.
        break;
    }
}
