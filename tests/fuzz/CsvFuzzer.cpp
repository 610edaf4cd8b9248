/*
 * Reads the input as CSV, row after row into one row object, until ReadRow returns false.
 */
#include <cstdint>

#include "kit/base/data/CsvFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OrvenKit::CsvFileReader reader({reinterpret_cast<const char*>(data), size});
    OrvenKit::CsvRow row;
    while (reader.ReadRow(row)) {
    }
    return 0;
}
