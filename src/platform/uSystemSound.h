#pragma once
// The desktop's own sounds for the system's sound events.

#include <QString>

// Plays the desktop sound theme's sound for a system event by its old name
// (".Default", "SystemQuestion", "SystemExclamation", "SystemHand",
// "SystemAsterisk", "Close", "Maximize", ...) and returns at once; does
// nothing when the event, the sound library or the sound output is missing.
void PlaySystemSound(const QString& EventName);
