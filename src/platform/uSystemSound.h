#pragma once
// The desktop's own sounds for the system events of the message window.

#include <QString>

// Plays the desktop sound theme's sound for a system event of the message
// window ("SystemQuestion", "SystemExclamation", "SystemHand",
// "SystemAsterisk"); does nothing when the event or the sound output is
// missing.
void PlaySystemSound(const QString& EventName);
