#pragma once
// Sound played in the background from memory, one sound at a time, by a
// player thread of our own, so that the caller never waits for the device.

#include "platform/uAlsa.h"

#include <QByteArray>

#include <functional>

// Starts playing Bytes samples of Image from Offset (the image is shared, not
// copied) and returns at once; a sound still playing stops first.
void PlayAsync(const QByteArray& Image, qsizetype Offset, qsizetype Bytes, const TPcmFormat& Format);
// Stops the sound playing, if any, and returns at once.
void StopAsync();
// Stops the sound and ends the player thread (a later sound starts it again).
void ShutdownAsync();
// Waits until nothing plays any more; for tests.
void WaitAsyncIdle();

// Called on the player thread with the reason whenever a sound cannot be
// played (no library, no sound card, a busy device), and with an empty text
// after every sound that opened the device.
using TAsyncSoundReport = std::function<void(const QString& Failure)>;
void SetAsyncSoundReport(TAsyncSoundReport Report);
