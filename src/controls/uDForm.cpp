#include "controls/uDForm.h"

#include "controls/uAccelerators.h"
#include "files/uFiles.h"
#include "platform/uWindowSystem.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QFileInfo>
#include <QIcon>
#include <QPaintEvent>
#include <QPushButton>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

#include <cmath>
#include <mutex>

namespace {
TFormCommonHook CommonHook;

constexpr int AlignMargin = 8;
constexpr int MessageFontHeight = 11;

// Right and bottom first, so that a window larger than the work area keeps
// its top-left corner visible.
QRect KeptInside(QRect Bounds, const QRect& Area)
{
    if (Bounds.right() > Area.right())
        Bounds.moveRight(Area.right());
    if (Bounds.bottom() > Area.bottom())
        Bounds.moveBottom(Area.bottom());
    // With an area from 0 to 1919 and bounds 2000 wide at x 0, the first step moved the left edge
    // to -80; this one brings it back to 0.
    if (Bounds.left() < Area.left())
        Bounds.moveLeft(Area.left());
    if (Bounds.top() < Area.top())
        Bounds.moveTop(Area.top());
    return Bounds;
}

// The screen that holds the centre of Bounds, else the one closest to it.
QScreen* NearestScreen(const QRect& Bounds, const QWidget* Form)
{
    const QPoint Centre = Bounds.center();
    QScreen* Nearest = Form->screen();
    int Distance = INT32_MAX;
    for (QScreen* Screen : QGuiApplication::screens()) {
        const QRect Area = Screen->geometry();
        const int DX = std::max({Area.left() - Centre.x(), 0, Centre.x() - Area.right()});
        const int DY = std::max({Area.top() - Centre.y(), 0, Centre.y() - Area.bottom()});
        if (DX + DY < Distance) {
            Distance = DX + DY;
            Nearest = Screen;
        }
    }
    return Nearest;
}
// A screen reader meets a window as a window (the main one) or a dialog
// (the windows it owns), as Qt's own main windows and dialogs, not as a
// plain area.
QAccessibleInterface* FormAccessible(const QString& ClassName, QObject* Object)
{
    auto* Form = ClassName == QLatin1StringView("TDForm") ? qobject_cast<TDForm*>(Object) : nullptr;
    if (!Form || !Form->isWindow())
        return nullptr;
    return new QAccessibleWidget(Form, Form->parentWidget() ? QAccessible::Dialog : QAccessible::Window);
}
} // namespace

void SetFormCommonHook(TFormCommonHook Hook) { CommonHook = std::move(Hook); }

// Asks the hook afresh on each call, so changed settings show at the next call; an empty hook
// gives the defaults.
TFormCommon FormCommon() { return CommonHook ? CommonHook() : TFormCommon(); }

TDForm::TDForm(QWidget* Parent) : QWidget(Parent, Qt::Window)
{
    static std::once_flag Installed;
    std::call_once(Installed, [] { QAccessible::installFactory(FormAccessible); });
    setFont(StandardFont());
    // Every pixel comes from the background bitmap: no system background
    // is drawn first, so the window never flickers to the plain colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    FColor = FormCommon().WindowBackgroundColor;
    FLastColor = FColor;
    // The name comes from the window's own constructor, after this one.
    connect(this, &QObject::objectNameChanged, this, &TDForm::LoadIcon);
    // The default ring follows the focus: the default button shows it again
    // when the focus leaves the buttons.
    if (auto* Application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        FFocusWatch = connect(Application, &QApplication::focusChanged, this, [this](QWidget* Old, QWidget* Now) {
            if (FDefaultButton && ((Old && Old->window() == this) || (Now && Now->window() == this)))
                FDefaultButton->update();
        });
}

void TDForm::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    setWindowTitle(Value);
}

void TDForm::SetBackground(TBackground Value)
{
    if (Value == FBackground)
        return;
    FBackground = Value;
    // Forced, because the unchanged test does not compare the kind of background. Switching to
    // baUser also fills the bitmap here, so the window has to draw its picture after this call.
    RebuildBackground(true);
    update();
}

void TDForm::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    // The repaint is enough: paintEvent finds FColor different from FLastColor and rebuilds,
    // except in baUser.
    update();
}

void TDForm::LoadIcon()
{
    // "fOptions" looks for "Options.ico" and "fMain" for the program's internal name. An empty
    // name or a missing file leaves the present icon.
    QString Name = objectName();
    if (Name.startsWith(u'f'))
        Name.remove(0, 1);
    if (Name == QLatin1String("Main"))
        Name = FormCommon().InternalName;
    if (Name.isEmpty())
        return;
    const QString FileName = GraphicsFolder + Name + QStringLiteral(".ico");
    if (QFileInfo::exists(FileName))
        setWindowIcon(QIcon(FileName));
}

void TDForm::RebuildBackground(bool Force)
{
    if (FBackground == baNone || FBackground == baOpenGL) {
        FBitmapB.SetSize(0, 0);
        return;
    }
    const qreal Ratio = devicePixelRatio();
    const bool Texture = FBackground == baGradient && FormCommon().WindowBackgroundTexture;
    if (!Force && FBitmapB.Width() == width() && FBitmapB.Height() == height() && FBitmapB.Ratio() == Ratio
        && FColor == FLastColor && Texture == FLastTexture)
        return;
    // At device pixels: the fades and the texture are not enlarged.
    FBitmapB.SetSize(width(), height(), clNone, Ratio);
    if (Texture)
        FBitmapB.FormBitmap(FColor);
    else
        FBitmapB.Bar(FColor, ef16);
    FLastColor = FColor;
    FLastTexture = Texture;
}

void TDForm::paintEvent(QPaintEvent* Event)
{
    if (FBackground != baUser)
        RebuildBackground(false);
    QPainter Painter(this);
    // A picture smaller than the window (or none) leaves the plain colour
    // around it rather than whatever the buffer held.
    if (FBitmapB.Width() < width() || FBitmapB.Height() < height())
        Painter.fillRect(Event->rect(), ToQColor(FColor));
    // The image carries its ratio: it lands on the device pixels 1:1.
    if (!FBitmapB.Empty())
        Painter.drawImage(QPointF(0, 0), FBitmapB.Image());
}

void TDForm::resizeEvent(QResizeEvent* Event)
{
    // A hidden window skips the work; showEvent catches up.
    if (isVisible() && !Event->size().isEmpty())
        RebuildBackground(false);
    QWidget::resizeEvent(Event);
    update();
}

void TDForm::showEvent(QShowEvent* Event)
{
    // Shown, every control has its caption (drawn buttons take theirs when
    // polished, just before).
    AssignAccelerators(this);
    if (isWindow())
        KeepInWorkArea(this);
    if (!size().isEmpty())
        RebuildBackground(false);
    QWidget::showEvent(Event);
}

TDForm::~TDForm()
{
    // The focus moves while the controls go, after this window's own fields.
    disconnect(FFocusWatch);
    // A window freed while its modal loop runs ends the loop.
    if (FModalLoop)
        FModalLoop->quit();
}

void TDForm::hideEvent(QHideEvent* Event)
{
    QWidget::hideEvent(Event);
    if (FModalLoop)
        FModalLoop->quit();
}

void TDForm::SetDialogButtons(QAbstractButton* Default, QAbstractButton* Cancel)
{
    // Drawn buttons ring the default and the cancel button.
    for (QAbstractButton* Button : {FDefaultButton.data(), FCancelButton.data(), Default, Cancel})
        if (Button)
            Button->update();
    // update() merely queues a repaint, so by the time the old and new buttons paint, these
    // pointers already hold the new pair.
    FDefaultButton = Default;
    FCancelButton = Cancel;
}

QAbstractButton* TDForm::DefaultButton() const { return FDefaultButton; }

QAbstractButton* TDForm::CancelButton() const { return FCancelButton; }

bool TDForm::ShowModal()
{
    if (FModalLoop) {
        raise();
        activateWindow();
        return false;
    }
    setWindowModality(Qt::ApplicationModal);
    // Cleared for each run, so a window hidden without EndModal returns false rather than the
    // previous result.
    FModalResult = false;
    QEventLoop Loop;
    FModalLoop = &Loop;
    show();
    raise();
    activateWindow();
    // The window may go with its owner while it is shown, or be ended by a
    // handler of the showing before the loop starts.
    const QPointer<TDForm> Self(this);
    // quit() has no effect on a loop that is not yet running, so entering it with the window
    // already hidden would wait for a hide that has already happened.
    if (isVisible())
        Loop.exec(QEventLoop::DialogExec);
    // The object is gone in this case, so no member may be touched from here on.
    if (!Self)
        return false;
    // Loop lives on this stack frame; the pointer must not outlast it.
    FModalLoop = nullptr;
    return FModalResult;
}

void TDForm::EndModal(bool Ok)
{
    // Stored before hide(), whose hideEvent quits the loop; ShowModal reads it afterwards.
    FModalResult = Ok;
    hide();
}

QAbstractButton* TDForm::FocusedPushButton() const
{
    auto* Focused = qobject_cast<QPushButton*>(focusWidget());
    return Focused && Focused->isVisible() ? Focused : nullptr;
}

QAbstractButton* TDForm::RingedButton() const
{
    QAbstractButton* Focused = FocusedPushButton();
    return Focused ? Focused : FDefaultButton.data();
}

void TDForm::keyPressEvent(QKeyEvent* Event)
{
    const auto ClickIfEnabled = [](QAbstractButton* Button) {
        if (!Button)
            return false;
        if (Button->isEnabled())
            Button->click();
        return true;
    };
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // As in every dialog: the focused button takes Enter, the default
        // button stands in for the controls that do not take it themselves.
        if (ClickIfEnabled(RingedButton()))
            return;
        break;
    case Qt::Key_Escape:
        if (ClickIfEnabled(FCancelButton))
            return;
        break;
    case Qt::Key_F10:
        // As on every desktop: F10 opens the menu bar's first menu, the
        // arrows walk on from there.
        if (Event->modifiers() == Qt::NoModifier)
            if (QMenuBar* Bar = findChild<QMenuBar*>(); Bar && Bar->isVisible())
                for (QAction* Item : Bar->actions())
                    if (Item->isVisible() && Item->isEnabled()) {
                        Bar->setActiveAction(Item);
                        return;
                    }
        break;
    }
    QWidget::keyPressEvent(Event);
}

void TDForm::closeEvent(QCloseEvent* Event)
{
    // The close box is the cancel button; the button's handler hides.
    if (FCancelButton && isVisible()) {
        // The window stays open unless the click's handler hides it, so with a disabled cancel
        // button the close box does nothing.
        Event->ignore();
        if (FCancelButton->isEnabled())
            FCancelButton->click();
        return;
    }
    QWidget::closeEvent(Event);
}

void TDForm::changeEvent(QEvent* Event)
{
    if (Event->type() == QEvent::LanguageChange && isWindow()) {
        LanguageChanged();
        AssignAccelerators(this);
    }
    if (Event->type() == QEvent::PaletteChange && FBackground != baUser) {
        RebuildBackground(true);
        update();
    }
    QWidget::changeEvent(Event);
}

QPoint TDForm::CenterPoint(const QWidget* Form)
{
    const QWidget* Active = QApplication::activeWindow();
    const QWidget* Over = Active != Form ? Active : nullptr;
    const QRect Area = (Over ? Over : Form)->screen()->availableGeometry();
    const QRect Target = Over ? Over->geometry() : Area;
    // Over a window at x 100 and 800 wide, a form 300 wide goes to 100 + (800 - 300) / 2 = 350.
    const QRect Bounds(Target.left() + (Target.width() - Form->width()) / 2,
                       Target.top() + (Target.height() - Form->height()) / 2, Form->width(), Form->height());
    return KeptInside(Bounds, Area).topLeft();
}

void TDForm::Center(QWidget* Form)
{
    if (ProgramPlacesWindows())
        Form->setGeometry(QRect(CenterPoint(Form), Form->size()));
}

void TDForm::KeepInWorkArea(QWidget* Form)
{
    if (!ProgramPlacesWindows())
        return;
    const QRect Frame = Form->frameGeometry();
    const QRect Kept = KeptInside(Frame, NearestScreen(Frame, Form)->availableGeometry());
    if (Kept != Frame)
        Form->move(Kept.topLeft());
}

void TDForm::AlignControlRight(QWidget* Control) const
{
    // Mapped through any nested parents, so Control must be a descendant of this window. At x 50
    // in a window 400 wide it becomes 400 - 50 - 8 = 342 wide.
    const int Left = Control->mapTo(this, QPoint(0, 0)).x();
    Control->resize(width() - Left - AlignMargin, Control->height());
}

QFont StandardFont()
{
    QFont Font = QApplication::font("QMessageBox");
    Font.setPixelSize(MessageFontHeight);
    return Font;
}

QFont PixelFont(const QString& Family, QFont::StyleHint Hint, int PixelHeight, bool Bold)
{
    QFont Font(Family);
    // The hint guides the choice of a substitute when the family is not found.
    Font.setStyleHint(Hint);
    Font.setBold(Bold);
    Font.setPixelSize(PixelHeight);
    return Font;
}

QWidget* ActiveForm()
{
    if (QWidget* Active = QApplication::activeWindow())
        return Active;
    // Null when no window is active and the settings name no main window.
    return FormCommon().MainForm;
}

bool FormVisible(const QWidget* Form) { return Form && Form->isVisible(); }

void UpdateFormBackgrounds()
{
    const TColor Color = FormCommon().WindowBackgroundColor;
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (auto* Form = qobject_cast<TDForm*>(Window)) {
            Form->SetColor(Color);
            // SetColor returns early for an equal colour, so this repaint is what picks up a
            // change of the texture option alone.
            Form->update();
        }
}
