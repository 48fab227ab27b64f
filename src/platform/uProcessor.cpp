#include "platform/uProcessor.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define TARVIN_X86 1
#endif

bool ReadCPUIdentification(TCPUIdentification& Id)
{
#ifdef TARVIN_X86
    unsigned A = 0, B = 0, C = 0, D = 0;
    // On 32-bit processors this also checks that the identification flag can
    // be toggled.
    if (!__get_cpuid(0, &A, &B, &C, &D))
        return false;
    Id.Vendor.clear();
    // The vendor text comes in the order EBX, EDX, ECX.
    for (const unsigned Register : {B, D, C})
        Id.Vendor.append(reinterpret_cast<const char*>(&Register), sizeof Register);
    if (!__get_cpuid(1, &A, &B, &C, &D))
        return false;
    Id.Signature = A;
    Id.Features = B;
    return true;
#else
    (void)Id;
    return false;
#endif
}

uint64_t TimeStampCounter()
{
#ifdef TARVIN_X86
    return __rdtsc();
#else
    return 0;
#endif
}
