#pragma once
// Named sound events: short wave files that controls play as feedback, with
// a stereo position taken from where the control sits, and the desktop's
// system sounds.

#include "sound/uWave.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

struct TSound {
    std::unique_ptr<TWave> Wave; // loaded on first play
    bool Enabled = true;
    std::atomic<bool> Used = false; // queued in a mixing player
    QString Name;                   // also its configuration key
    QString FileName;
    QString DefaultFileName; // "Sounds/" + Name + ".wav", none for "Warning"
};

// In registration order; an event is addressed by its index. A deque, so
// that the events never move while a player holds their marks.
extern std::deque<TSound> SoundList;

// Settings of the section "Sounds".
extern bool SoundsEnabled;
extern bool MusicEnabled; // stored and toggled only
// The per-event keys are written only once the events were changed.
extern bool SoundListChanged;

// The system sound events, named in WindowsSoundNames; ssDefault is the
// default beep.
enum TSystemSound : uint8_t {
    ssSystemAsterisk, ssClose, ssSystemHand, ssDefault, ssSystemExclamation, ssSystemExit, ssMaximize,
    ssMenuCommand, ssMenuPopup, ssMinimize, ssOpen, ssAppGPFault, ssSystemQuestion, ssRestoreDown, ssRestoreUp,
    ssSystemStart
};
constexpr int WindowsSoundCount = ssSystemStart + 1;
extern const std::array<const char*, WindowsSoundCount> WindowsSoundNames;

// One event per name, enabled unless Disabled is 1.
void AddSounds(const QStringList& Names, uint8_t Disabled);
// Plays event Index positioned at X within 0..Width.
void PlaySoundEvent(int32_t Index, int32_t X, int32_t Width);
// Stops the sound, unregisters the settings and releases every event.
void FreeSounds();

// Reads (false) or writes (true) the settings.
void RWOptions(bool Save);
// Registers RWOptions with the main configuration file, once; done by the
// first play and by the sounds window.
void RegisterSoundOptions();
bool SoundOptionsRegistered();

// The sounds window lives above this unit; while it exists it installs
// these: Reload runs after the settings were read again, Close when the
// events go.
struct TSoundsWindowHooks {
    std::function<void()> Reload;
    std::function<void()> Close;
};
void SetSoundsWindowHooks(TSoundsWindowHooks Hooks);

void PlayWindowsSound(TSystemSound Sound);
// Plays a wave file in the background; nothing for an empty name.
void PlaySoundFile(const QString& FileName);
// An event's file as the sounds window previews it: the default beep for an
// empty name.
void PreviewSound(const QString& FileName);
void StopSound();

// Volumes 0..65536 for a position X within 0..Width.
void StereoVolumes(int32_t X, int32_t Width, int32_t& Left, int32_t& Right);
// Milliseconds; 0 when the file does not exist.
uint32_t WaveFileLength(const QString& FileName);
