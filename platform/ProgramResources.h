// Program resources: blocks of bytes built into the program (pictures, the
// packed product database), looked up by name or by type and number.
//
// The build turns files of the source tree into byte arrays; generated code
// registers them with one explicit call before they are looked up. Nothing
// registers itself during static initialisation.
#pragma once

#include <cstddef>
#include <cstdint>

struct SProgramResource {
    const char* name;  // null or empty: reached by type and number only
    unsigned type;
    unsigned number;
    const uint8_t* data;
    size_t size;
};

class CProgramResources {
public:
    // Adds a resource; one already registered under the same type and number
    // is replaced, so registering twice does no harm. The name and the data
    // must live as long as the program (generated arrays do).
    static void Register(const SProgramResource& resource);

    // Results stay valid until Clear.
    // The resource of that name; null for a null or empty name or none.
    static const SProgramResource* Find(const char* name);
    // The resource of that type and number; null when none.
    static const SProgramResource* Find(unsigned type, unsigned number);

    // Forgets every registration (tests start from an empty table).
    static void Clear();
};
