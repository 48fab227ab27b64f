#pragma once
// Sound played in the background from memory, one sound at a time, by a
// player thread of our own, so that the caller never waits for the device.

#include "platform/uAlsa.h"

#include <QByteArray>

#include <chrono>
#include <functional>

// Starts playing Bytes samples of Image from Offset (the image is shared, not
// copied) and returns at once; a sound still playing stops first.
void PlayAsync(const QByteArray& Image, qsizetype Offset, qsizetype Bytes, const TPcmFormat& Format);
// Stops the sound playing, if any, and returns at once.
void StopAsync();
// How long the end of the run waits for the player thread.
constexpr std::chrono::milliseconds AsyncShutdownPatience{1000};
// Stops the sound and ends the player thread (a later sound starts it
// again). False when the thread did not end within Patience, held in a
// device call that does not return (a device whose open blocks): it is left
// to end by itself, or with the process.
bool ShutdownAsync(std::chrono::milliseconds Patience = AsyncShutdownPatience);
// Waits until nothing plays any more; for tests.
void WaitAsyncIdle();
// A sound is being played, its device perhaps still opening; for tests.
bool AsyncPlaying();

// Called on the player thread with the reason whenever a sound cannot be
// played (no library, no sound card, a busy device), and with an empty text
// after every sound that opened the device.
using TAsyncSoundReport = std::function<void(const QString& Failure)>;
void SetAsyncSoundReport(TAsyncSoundReport Report);
