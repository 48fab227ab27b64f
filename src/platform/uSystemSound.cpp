#include "platform/uSystemSound.h"

#include "platform/uAlsa.h"

#include <canberra.h>
#include <dlfcn.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
struct TSoundEvent {
    const char* Name;
    const char* ThemeId;
    // Themes without the first sound often have this one.
    const char* FallbackId;
};

// The system events by their old names, as the desktop sound theme calls them.
constexpr TSoundEvent SoundEvents[] = {
    {"SystemAsterisk", "dialog-information", nullptr},
    {"Close", "window-close", nullptr},
    {"SystemHand", "dialog-error", nullptr},
    {".Default", "bell", nullptr},
    {"SystemExclamation", "dialog-warning", nullptr},
    {"SystemExit", "desktop-logout", nullptr},
    {"Maximize", "window-maximized", nullptr},
    {"MenuCommand", "menu-click", nullptr},
    {"MenuPopup", "menu-popup", nullptr},
    {"Minimize", "window-minimized", nullptr},
    {"Open", "window-new", nullptr},
    {"AppGPFault", "dialog-error", nullptr},
    {"SystemQuestion", "dialog-question", "window-question"},
    {"RestoreDown", "window-unmaximized", nullptr},
    {"RestoreUp", "window-unminimized", nullptr},
    {"SystemStart", "desktop-login", nullptr},
};

// Only the prototypes come from the header; the library is loaded when the
// first system sound plays.
struct TCanberra {
    decltype(&ca_context_create) Create = nullptr;
    decltype(&ca_context_destroy) Destroy = nullptr;
    decltype(&ca_context_change_props) ChangeProps = nullptr;
    decltype(&ca_context_open) Open = nullptr;
    decltype(&ca_context_play) Play = nullptr;
};

TCanberra LoadCanberra()
{
    TCanberra Lib;
    // Never closed, like the context below.
    void* Handle = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!Handle)
        return Lib;
    Lib.Create = reinterpret_cast<decltype(Lib.Create)>(dlsym(Handle, "ca_context_create"));
    Lib.Destroy = reinterpret_cast<decltype(Lib.Destroy)>(dlsym(Handle, "ca_context_destroy"));
    Lib.ChangeProps = reinterpret_cast<decltype(Lib.ChangeProps)>(dlsym(Handle, "ca_context_change_props"));
    Lib.Open = reinterpret_cast<decltype(Lib.Open)>(dlsym(Handle, "ca_context_open"));
    Lib.Play = reinterpret_cast<decltype(Lib.Play)>(dlsym(Handle, "ca_context_play"));
    if (!Lib.Create || !Lib.Destroy || !Lib.ChangeProps || !Lib.Open || !Lib.Play)
        return TCanberra();
    return Lib;
}

const TCanberra& Canberra()
{
    static const TCanberra Lib = LoadCanberra();
    return Lib;
}

// One context for the whole run: opening the sound output is slow, and the
// context plays asynchronously. It is never freed, so no sound is cut off by
// the end of the run while it still plays.
ca_context* SoundContext()
{
    static ca_context* Context = [] {
        const TCanberra& Lib = Canberra();
        ca_context* Created = nullptr;
        if (!Lib.Create || Lib.Create(&Created) != CA_SUCCESS)
            return static_cast<ca_context*>(nullptr);
        Lib.ChangeProps(Created, CA_PROP_APPLICATION_NAME, "Tarvin", nullptr);
        if (Lib.Open(Created) != CA_SUCCESS) {
            Lib.Destroy(Created);
            return static_cast<ca_context*>(nullptr);
        }
        return Created;
    }();
    return Context;
}

bool PlayTheme(ca_context* Context, const char* ThemeId)
{
    return Canberra().Play(Context, 0, CA_PROP_EVENT_ID, ThemeId, nullptr) == CA_SUCCESS;
}

// The theme's player opens the sound output on the thread that asks it to
// play, and a device whose open blocks would hold that thread: the window's
// thread never asks. The sounds play from a thread of their own, which the
// end of the run does not wait for; while it is held, only the newest sound
// waits.
class TSystemSoundThread {
public:
    void Play(const TSoundEvent& Event)
    {
        std::lock_guard Lock(FLock);
        FPending = &Event;
        if (!FStarted)
            std::thread([this] { Run(); }).detach();
        FStarted = true;
        FChanged.notify_all();
    }

private:
    void Run()
    {
        std::unique_lock Lock(FLock);
        for (;;) {
            FChanged.wait(Lock, [this] { return FPending != nullptr; });
            const TSoundEvent& Event = *FPending;
            FPending = nullptr;
            Lock.unlock();
            // Without a sound card the theme's player opens the sound output
            // and fails at every sound; loading our sound library first keeps
            // it from reporting that on standard error each time.
            AlsaLoaded();
            ca_context* Context = SoundContext();
            if (Context && !PlayTheme(Context, Event.ThemeId) && Event.FallbackId)
                PlayTheme(Context, Event.FallbackId);
            Lock.lock();
        }
    }

    std::mutex FLock;
    std::condition_variable FChanged;
    const TSoundEvent* FPending = nullptr;
    bool FStarted = false;
};

// Never freed: its thread may still be held when the run ends.
TSystemSoundThread& SystemSoundThread()
{
    static auto* Thread = new TSystemSoundThread;
    return *Thread;
}
} // namespace

void PlaySystemSound(const QString& EventName)
{
    for (const TSoundEvent& Event : SoundEvents)
        if (EventName == QLatin1String(Event.Name)) {
            SystemSoundThread().Play(Event);
            return;
        }
}
