/*
 * libFuzzer entry point that passes each input to the INI feed.
 */
#include "fuzz/FuzzInputs.h"
#include "fuzz/FuzzMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzinputs::feedIniFile(fuzzInput(data, size));
    return 0;
}
