/*
 * Keeps the sound events with their settings and plays them. A play registers the settings if
 * needed, loads the event's wave on demand, makes a stereo copy weighted by the control's position
 * and starts it. SoundList, the switches and SoundListChanged are shared with the sounds window.
 * Events are added first with AddSounds; FreeSounds ends it all, and its steps depend on their
 * order.
 */
#include "sound/uSounds.h"

#include "config/uDIniFile.h"
#include "files/uFiles.h"
#include "files/uLog.h"
#include "platform/uAsyncSound.h"
#include "platform/uSystemSound.h"

#include <algorithm>

namespace {
const QString Section = QStringLiteral("Sounds");

// The configuration engine calls its owners through an object.
struct TSoundOptions {
    void RW(bool Save) { RWOptions(Save); }
};
TSoundOptions SoundOptions;
bool Registered = false;

// Registering and unregistering must name the same object and method, so both take the pair from
// here.
TRWOptions BoundOptions() { return TRWOptions(&SoundOptions, &TSoundOptions::RW); }

TSoundsWindowHooks WindowHooks;

// The stereo copy of the event playing; kept until the next one starts.
std::unique_ptr<TWave> PlayingWave;

QString DefaultFileNameOf(const QString& Name)
{
    return Name == QLatin1String("Warning") ? QString() : QStringLiteral("Sounds/") + Name + QStringLiteral(".wav");
}
} // namespace

std::deque<TSound> SoundList;
bool SoundsEnabled = true;
bool MusicEnabled = true;
bool SoundListChanged = false;

const std::array<const char*, WindowsSoundCount> WindowsSoundNames = {
    "SystemAsterisk", "Close",      "SystemHand", ".Default",   "SystemExclamation", "SystemExit",
    "Maximize",       "MenuCommand", "MenuPopup", "Minimize",   "Open",              "AppGPFault",
    "SystemQuestion", "RestoreDown", "RestoreUp", "SystemStart"};

// Only the value 1 disables; any other leaves the events on. emplace_back builds each event in
// place, as its atomic mark can be neither copied nor moved.
void AddSounds(const QStringList& Names, uint8_t Disabled)
{
    for (const QString& Name : Names) {
        TSound& Sound = SoundList.emplace_back();
        Sound.Name = Name;
        Sound.DefaultFileName = DefaultFileNameOf(Name);
        Sound.FileName = Sound.DefaultFileName;
        Sound.Enabled = Disabled != 1;
    }
}

void RWOptions(bool Save)
{
    if (!MainIni)
        return;
    MainIni->RWBool(Section, QStringLiteral("Enabled"), SoundsEnabled, Save);
    MainIni->RWBool(Section, QStringLiteral("Music"), MusicEnabled, Save);
    if (Save && !SoundListChanged)
        return;
    // An event "Click" has the key "Click" for its file and "Click Enabled" for its state.
    for (TSound& Sound : SoundList) {
        MainIni->RWFileName(Section, Sound.Name, Sound.FileName, Save);
        MainIni->RWBool(Section, Sound.Name + QStringLiteral(" Enabled"), Sound.Enabled, Save);
    }
    if (!Save && WindowHooks.Reload)
        WindowHooks.Reload();
}

void SetSoundsWindowHooks(TSoundsWindowHooks Hooks) { WindowHooks = std::move(Hooks); }

void RegisterSoundOptions()
{
    // Without MainIni the flag stays false, so a later call tries again.
    if (Registered || !MainIni)
        return;
    Registered = true;
    MainIni->RegisterRW(BoundOptions());
}

bool SoundOptionsRegistered() { return Registered; }

void StereoVolumes(int32_t X, int32_t Width, int32_t& Left, int32_t& Right)
{
    // A control without a width has no side: it plays in the middle.
    if (Width <= 0) {
        Left = Right = 32768;
        return;
    }
    // X = 25 of 100 gives Left 49152 and Right 16384. The 64-bit product cannot overflow, and the
    // clamp holds a position outside 0..Width at the nearer side.
    Left = int32_t(std::clamp<int64_t>((int64_t(Width) - X) * 65536 / Width, 0, 65536));
    Right = int32_t(std::clamp<int64_t>(int64_t(X) * 65536 / Width, 0, 65536));
}

void PlaySoundEvent(int32_t Index, int32_t X, int32_t Width)
{
    if (!SoundsEnabled || SoundList.empty())
        return;
    RegisterSoundOptions();
    // The settings just read may have switched the sounds off.
    if (!SoundsEnabled || Index < 0 || size_t(Index) >= SoundList.size())
        return;
    TSound& Sound = SoundList[size_t(Index)];
    if (!Sound.Enabled)
        return;
    // The wave is kept even when reading failed, so a bad file is not read again at each play;
    // Apply in the sounds window clears it.
    if (!Sound.Wave) {
        Sound.Wave = std::make_unique<TWave>();
        if (!Sound.FileName.isEmpty())
            Sound.Wave->ReadFromFile(ExpandPath(Sound.FileName));
    }
    StopSound();
    PlayingWave.reset();
    // Its stereo copy would be silence; the reader has said why.
    if (!Sound.Wave->Playable())
        return;
    int32_t Left, Right;
    StereoVolumes(X, Width, Left, Right);
    PlayingWave = std::make_unique<TWave>(Sound.Wave->ConvertChannels(2, Left, Right));
    PlayingWave->Play();
}

void FreeSounds()
{
    // The window goes first, as it shows the events. The settings are unregistered while the list
    // is still filled, because RWOptions works on it, and PlayingWave is released only after the
    // output was told to stop.
    if (WindowHooks.Close)
        WindowHooks.Close();
    StopSound();
    if (!ShutdownAsync())
        MainLogAdd(QStringLiteral("Sound output failed: the device does not answer; the program does not wait for it."),
                   mlWarning);
    if (Registered && MainIni)
        MainIni->UnregisterRW(BoundOptions());
    Registered = false;
    SoundList.clear();
    PlayingWave.reset();
}

void PlayWindowsSound(TSystemSound Sound)
{
    const QString Name = QLatin1String(WindowsSoundNames[Sound]);
    MainLogAdd(QStringLiteral("Play windows sound ") + Name + u'.', mlDebug);
    PlaySystemSound(Name);
}

void PlaySoundFile(const QString& FileName)
{
    MainLogAdd(QStringLiteral("Play sound ") + FileName + u'.', mlDebug);
    if (FileName.isEmpty())
        return;
    TWave Wave;
    if (Wave.ReadFromFile(ExpandPath(FileName)))
        Wave.Play();
}

void PreviewSound(const QString& FileName)
{
    if (FileName.isEmpty())
        PlayWindowsSound(ssDefault);
    else
        PlaySoundFile(FileName);
}

void StopSound() { StopAsync(); }

uint32_t WaveFileLength(const QString& FileName)
{
    if (!FileExistsEx(FileName))
        return 0;
    // WithoutData makes the reader take the sizes and the format but not the samples, which is
    // enough for the length.
    TWave Wave;
    Wave.WithoutData = true;
    Wave.ReadFromFile(FileName);
    return Wave.GetLength();
}
