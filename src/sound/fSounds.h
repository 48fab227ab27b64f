#pragma once
// The sounds window: every registered sound event with its file, whether it
// is on and how long it plays. The user previews the events, switches them,
// gives them other files and applies the changes to the events.

#include "controls/uDForm.h"
#include "sound/uWave.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QAction;
class QFont;
class QMenu;
class TDButton;
class TDView;

// The window's working copy of one event.
struct TDSound {
    std::optional<TWave> Wave; // read by "Select...", handed over on Apply
    bool Enabled = false;
    bool Exists = false;
    uint32_t Length = 0; // milliseconds
    QString FileName;
};

// The commands of the pop-up menu, in its order.
enum TSoundCommand : uint8_t { scPreview, scEnable, scDisable, scSelect, scSetDefault, scSetBeep };

class TfSounds : public TDForm {
    Q_OBJECT
public:
    // When the events go (FreeSounds), the window frees itself: hold it in a
    // QPointer.
    explicit TfSounds(QWidget* Owner = nullptr);
    ~TfSounds() override;

    TDView* DViewSounds;
    QMenu* PopupMenuSounds;
    TDButton* ButtonOK;
    TDButton* ButtonCancel;
    TDButton* ButtonApply;

    // The working list, one entry per event.
    const std::vector<TDSound>& SoundEdits() const { return FEdits; }
    // The pop-up menu's item for a command.
    QAction* MenuItem(TSoundCommand Command) const { return FMenuItems[Command]; }

    // Copies the events into the working list and repaints.
    void Init();
    // The events take the edited files and states.
    void Apply();

protected:
    // The list's headers and its "Yes" and "No".
    void LanguageChanged() override;
    // The buttons in the bottom right corner, each as wide as its caption
    // needs, and the list above them.
    void PlaceControls();
    void SetHeaders();
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    TDButton* AddButton(const char* Name);
    QAction* AddMenuItem(TSoundCommand Command, const char* Name);
    void RWSounds(bool Save);
    QString CellText(int Column, int Row) const;
    void StyleCell(QFont& Font, int Column, int Row) const;
    void PopupMenuSoundsPopup();
    void RunCommand(TSoundCommand Command);
    // The file the user picks for the selected rows; empty when none.
    QString SelectFile(const QString& Current);
    void SetFile(TDSound& Edit, const QString& FileName);

    std::vector<TDSound> FEdits;
    QAction* FMenuItems[scSetBeep + 1] = {};
    // The user changed an event since the window was filled.
    bool FChanged = false;
    bool FRegistered = false;
};

// Shows the sounds window modally and frees it when it closes.
void FormSounds();
// The window FormSounds shows, or nullptr.
TfSounds* SoundsForm();
// The sounds service's hooks: the open window shows the settings read again,
// or goes with the events.
void ReloadSoundsForm();
void CloseSoundsForm();
