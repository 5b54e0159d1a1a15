// Walks arbitrary bytes as length-prefixed records through the bounded reader.
#include "platform/BoundedReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBoundedReader r(data, size);
    while (r.Ok() && !r.AtEnd()) {
        uint32_t len = r.U16BE();
        CBoundedReader rec = r.Sub(len);
        while (rec.Ok() && !rec.AtEnd()) rec.U8();
    }
    return 0;
}
