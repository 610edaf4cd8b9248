#include "kit/base/data/BinaryWordFilter.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OrvenKit::BinaryWordFilter filter;
    filter.LoadBytes({data, size});
    // The file's own bytes are the likeliest to match its tree.
    std::string text = "xabAB" + std::string(data, data + size);
    filter.MaskWords(text);
    return 0;
}
