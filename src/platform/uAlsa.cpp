/*
 * Plays and records sound through ALSA, whose library is loaded at run time, so the program also
 * starts where it is missing. The first call of Alsa() fills a table of function pointers that the
 * rest of the code calls through. TAlsaPcm owns at most one device handle: Open configures a
 * device and stores it, reads and writes use it, and Drain, Drop, Close or the destructor give it
 * up. Failures come back as negative errno-style codes, which AlsaErrorText turns into text.
 */
#include "platform/uAlsa.h"

#include <alsa/asoundlib.h>
#include <alsa/pcm_plugin.h>
#include <dlfcn.h>

#include <cerrno>

// Stops the build if the rate limits declared for callers ever differ from those of ALSA's rate
// converter.
static_assert(PcmMinSampleRate == SND_PCM_PLUGIN_RATE_MIN && PcmMaxSampleRate == SND_PCM_PLUGIN_RATE_MAX);

namespace {
// Only the prototypes come from the headers; the functions are looked up in
// the library at its first use.
struct TAlsaLibrary {
    // Either all of these pointers are set and LoadError is empty, or all are null. Code that has
    // checked Open may therefore call any of the others.
    decltype(&snd_pcm_open) Open = nullptr;
    decltype(&snd_pcm_close) Close = nullptr;
    decltype(&snd_pcm_nonblock) Nonblock = nullptr;
    decltype(&snd_pcm_set_params) SetParams = nullptr;
    decltype(&snd_pcm_hw_params_malloc) HwMalloc = nullptr;
    decltype(&snd_pcm_hw_params_free) HwFree = nullptr;
    decltype(&snd_pcm_hw_params_any) HwAny = nullptr;
    decltype(&snd_pcm_hw_params_set_access) HwAccess = nullptr;
    decltype(&snd_pcm_hw_params_set_format) HwFormat = nullptr;
    decltype(&snd_pcm_hw_params_set_channels) HwChannels = nullptr;
    decltype(&snd_pcm_hw_params_set_rate_near) HwRate = nullptr;
    decltype(&snd_pcm_hw_params_set_period_size_near) HwPeriodSize = nullptr;
    decltype(&snd_pcm_hw_params_set_periods_near) HwPeriods = nullptr;
    decltype(&snd_pcm_hw_params) HwApply = nullptr;
    decltype(&snd_pcm_writei) WriteI = nullptr;
    decltype(&snd_pcm_readi) ReadI = nullptr;
    decltype(&snd_pcm_recover) Recover = nullptr;
    decltype(&snd_pcm_start) Start = nullptr;
    decltype(&snd_pcm_drain) Drain = nullptr;
    decltype(&snd_pcm_drop) Drop = nullptr;
    decltype(&snd_strerror) StrError = nullptr;
    decltype(&snd_lib_error_set_handler) SetErrorHandler = nullptr;
    QString LoadError;
};

// The empty body is the purpose; the parameter list, variadic part included, has to match ALSA's
// error handler type.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// T is deduced from the table's member, so the untyped address from dlsym gets the exact prototype
// of the ALSA header. Name must match that member, since the cast checks nothing.
template <class T>
bool Resolve(void* Handle, const char* Name, T& Function)
{
    Function = reinterpret_cast<T>(dlsym(Handle, Name));
    return Function != nullptr;
}

TAlsaLibrary LoadLibrary()
{
    TAlsaLibrary Lib;
    // Never closed: other libraries of the process (the desktop sound theme's
    // player) may load it too and keep pointers into it.
    void* Handle = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!Handle) {
        Lib.LoadError = QString::fromLocal8Bit(dlerror());
        return Lib;
    }
    // The chain stops at the first name that is not found, so dlerror() below still describes that
    // lookup.
    const bool Complete =
        Resolve(Handle, "snd_pcm_open", Lib.Open) && Resolve(Handle, "snd_pcm_close", Lib.Close) &&
        Resolve(Handle, "snd_pcm_nonblock", Lib.Nonblock) &&
        Resolve(Handle, "snd_pcm_set_params", Lib.SetParams) &&
        Resolve(Handle, "snd_pcm_hw_params_malloc", Lib.HwMalloc) &&
        Resolve(Handle, "snd_pcm_hw_params_free", Lib.HwFree) && Resolve(Handle, "snd_pcm_hw_params_any", Lib.HwAny) &&
        Resolve(Handle, "snd_pcm_hw_params_set_access", Lib.HwAccess) &&
        Resolve(Handle, "snd_pcm_hw_params_set_format", Lib.HwFormat) &&
        Resolve(Handle, "snd_pcm_hw_params_set_channels", Lib.HwChannels) &&
        Resolve(Handle, "snd_pcm_hw_params_set_rate_near", Lib.HwRate) &&
        Resolve(Handle, "snd_pcm_hw_params_set_period_size_near", Lib.HwPeriodSize) &&
        Resolve(Handle, "snd_pcm_hw_params_set_periods_near", Lib.HwPeriods) &&
        Resolve(Handle, "snd_pcm_hw_params", Lib.HwApply) && Resolve(Handle, "snd_pcm_writei", Lib.WriteI) &&
        Resolve(Handle, "snd_pcm_readi", Lib.ReadI) && Resolve(Handle, "snd_pcm_recover", Lib.Recover) &&
        Resolve(Handle, "snd_pcm_start", Lib.Start) && Resolve(Handle, "snd_pcm_drain", Lib.Drain) &&
        Resolve(Handle, "snd_pcm_drop", Lib.Drop) && Resolve(Handle, "snd_strerror", Lib.StrError) &&
        Resolve(Handle, "snd_lib_error_set_handler", Lib.SetErrorHandler);
    if (!Complete) {
        // Pointers found before the gap are cleared as well: AlsaLoaded looks only at Open and
        // would otherwise accept a partly filled table.
        Lib = TAlsaLibrary();
        Lib.LoadError = QString::fromLocal8Bit(dlerror());
        return Lib;
    }
    // Every failure is reported by its caller; the library would also print
    // each one on standard error, once per sound without a sound card.
    Lib.SetErrorHandler(IgnoreAlsaError);
    return Lib;
}

// The static is initialised once, even when several threads arrive together. A failed load is kept
// too, so it is not tried again during the run.
const TAlsaLibrary& Alsa()
{
    static const TAlsaLibrary Lib = LoadLibrary();
    return Lib;
}

// Samples of 8 bits are unsigned, the wider ones signed little-endian. 24 bits means three packed
// bytes, not four: a stereo frame takes 6 bytes.
snd_pcm_format_t SampleFormat(uint16_t BitsPerSample)
{
    switch (BitsPerSample) {
    case 8: return SND_PCM_FORMAT_U8;
    case 16: return SND_PCM_FORMAT_S16_LE;
    case 24: return SND_PCM_FORMAT_S24_3LE;
    case 32: return SND_PCM_FORMAT_S32_LE;
    default: return SND_PCM_FORMAT_UNKNOWN;
    }
}

// Asks for a given period size and count, for example 4 periods of 512 frames, a buffer of 2048
// frames. Returns the first negative code, or the result of applying the set.
int SetHardwareParams(const TAlsaLibrary& Lib, snd_pcm_t* Handle, const TPcmFormat& Format, snd_pcm_format_t Sample)
{
    snd_pcm_hw_params_t* Params = nullptr;
    int Error = Lib.HwMalloc(&Params);
    if (Error < 0)
        return Error;
    // The "near" calls take the wish and write back the value chosen, so they work on copies and
    // Format stays as it was.
    unsigned int Rate = Format.SampleRate;
    snd_pcm_uframes_t PeriodFrames = Format.PeriodFrames;
    unsigned int Periods = Format.Periods;
    // HwAny has to come first: it fills Params with everything the device can do, and each later
    // call narrows that. The first failure skips the rest, yet Params is still freed below.
    if ((Error = Lib.HwAny(Handle, Params)) >= 0 &&
        (Error = Lib.HwAccess(Handle, Params, SND_PCM_ACCESS_RW_INTERLEAVED)) >= 0 &&
        (Error = Lib.HwFormat(Handle, Params, Sample)) >= 0 &&
        (Error = Lib.HwChannels(Handle, Params, Format.Channels)) >= 0 &&
        (Error = Lib.HwRate(Handle, Params, &Rate, nullptr)) >= 0 &&
        (Error = Lib.HwPeriodSize(Handle, Params, &PeriodFrames, nullptr)) >= 0 &&
        (Error = Lib.HwPeriods(Handle, Params, &Periods, nullptr)) >= 0)
        Error = Lib.HwApply(Handle, Params);
    Lib.HwFree(Params);
    return Error;
}
} // namespace

bool AlsaLoaded() { return Alsa().Open != nullptr; }

QString AlsaLoadError() { return Alsa().LoadError; }

// Gives an empty string when the library is not loaded; AlsaLoadError then holds the reason.
QString AlsaErrorText(int Error)
{
    const char* Text = AlsaLoaded() ? Alsa().StrError(Error) : nullptr;
    return Text ? QString::fromLocal8Bit(Text) : QString();
}

TAlsaPcm::~TAlsaPcm() { Close(); }

// Returns 0 or a negative code. A device opened earlier is closed first, so after a failure the
// object holds none.
int TAlsaPcm::Open(bool Capture, const TPcmFormat& Format)
{
    Close();
    if (!AlsaLoaded())
        return -ENOSYS;
    const snd_pcm_format_t Sample = SampleFormat(Format.BitsPerSample);
    if (Sample == SND_PCM_FORMAT_UNKNOWN || Format.Channels == 0 || Format.SampleRate == 0)
        return -EINVAL;
    const TAlsaLibrary& Lib = Alsa();
    snd_pcm_t* Handle = nullptr;
    // A sound card that another program holds makes a blocking open wait
    // until it is free: this one fails with "busy" at once. Reads and writes
    // block as before.
    int Error = Lib.Open(&Handle, "default", Capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK,
                         SND_PCM_NONBLOCK);
    if (Error < 0)
        return Error;
    // Back to blocking mode. From here each failing step has to close Handle itself, because
    // FHandle is set only on success and the destructor would not know of it.
    Error = Lib.Nonblock(Handle, 0);
    if (Error < 0) {
        Lib.Close(Handle);
        return Error;
    }
    // Both values must be given; if either is 0, ALSA picks the periods from the latency below.
    // The 1 before it permits resampling.
    if (Format.PeriodFrames > 0 && Format.Periods > 0)
        Error = SetHardwareParams(Lib, Handle, Format, Sample);
    else
        // A tenth of a second in the device: short enough that a new sound
        // cuts the old one off at once.
        Error = Lib.SetParams(Handle, Sample, SND_PCM_ACCESS_RW_INTERLEAVED, Format.Channels, Format.SampleRate, 1,
                              100000);
    if (Error < 0) {
        Lib.Close(Handle);
        return Error;
    }
    FHandle = Handle;
    return 0;
}

// Frames counts frames, not bytes: for 16-bit stereo, 100 frames are 400 bytes. The result is the
// number of frames written, which can be smaller, or a negative code.
long TAlsaPcm::WriteFrames(const void* Data, unsigned long Frames)
{
    return FHandle ? Alsa().WriteI(FHandle, Data, Frames) : -EBADF;
}

long TAlsaPcm::ReadFrames(void* Data, unsigned long Frames)
{
    return FHandle ? Alsa().ReadI(FHandle, Data, Frames) : -EBADF;
}

// The 1 keeps ALSA from printing the reason for the recovery.
int TAlsaPcm::Recover(int Error) { return FHandle ? Alsa().Recover(FHandle, Error, 1) : -EBADF; }

int TAlsaPcm::Start() { return FHandle ? Alsa().Start(FHandle) : -EBADF; }

// Waits until the queued sound has been played, then closes the device even if the wait failed.
// The error of the wait takes precedence over that of closing.
int TAlsaPcm::Drain()
{
    if (!FHandle)
        return 0;
    const int Error = Alsa().Drain(FHandle);
    const int Closed = Close();
    return Error < 0 ? Error : Closed;
}

// Like Drain, but discards what is still queued instead of waiting for it.
int TAlsaPcm::Drop()
{
    if (!FHandle)
        return 0;
    const int Error = Alsa().Drop(FHandle);
    const int Closed = Close();
    return Error < 0 ? Error : Closed;
}

int TAlsaPcm::Close()
{
    if (!FHandle)
        return 0;
    snd_pcm_t* Handle = FHandle;
    // Cleared before the call, so the handle is given up even if closing reports an error, and a
    // second Close simply returns 0.
    FHandle = nullptr;
    return Alsa().Close(Handle);
}
