// Escaping: any text survives AddEscape and RemoveEscape in both forms, the
// ASCII form is plain printable ASCII, and RemoveEscape never grows a text.
#include "FuzzSupport.h"
#include "files/uEscape.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const QString Text = FuzzUtf16(Data, Size);
    FUZZ_CHECK(RemoveEscape(AddEscape(Text, true)) == Text);
    const QString Ascii = AddEscape(Text, false);
    for (const QChar C : Ascii)
        FUZZ_CHECK(C.unicode() >= 32 && C.unicode() <= 127);
    FUZZ_CHECK(RemoveEscape(Ascii) == Text);
    // Every escape takes at least two characters for the one it gives.
    FUZZ_CHECK(RemoveEscape(Text).size() <= Text.size());
    return 0;
}
