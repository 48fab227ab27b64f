#pragma once
// Services of the common menu that other units share: opening a document or
// address with the desktop, and the text of a keyboard shortcut.

#include <QString>

#include <cstdint>

// Opens a file, folder or address (with a scheme, such as https:) with the
// desktop's default handler on a thread of its own, so the windows go on
// meanwhile. "%NAME%" is expanded and a relative name is taken from the
// program's folder. A failure is offered for Retry.
void OpenDocument(const QString& FileName);

// A shortcut value: the key code in the low byte, with these modifier bits.
constexpr uint16_t scShift = 0x2000;
constexpr uint16_t scCtrl = 0x4000;
constexpr uint16_t scAlt = 0x8000;

// "Shift+Ctrl+S", "Alt+F4"; a key without a name reads "SC: " and the whole
// value in decimal.
QString ShortCutName(uint16_t ShortCut);
