/*
 * Keeps registered resources in one table and searches it from the front, so the earliest entry
 * wins when two share a name.
 */
#include "platform/ProgramResources.h"

#include <cstring>
#include <deque>

namespace {

std::deque<SProgramResource>& Table()
{
    // A deque leaves its elements in place when it grows at the end, so pointers from Find survive
    // later registrations. A replaced entry keeps its address and shows the new contents.
    static std::deque<SProgramResource> table;
    return table;
}

}  // namespace

void CProgramResources::Register(const SProgramResource& resource)
{
    for (SProgramResource& entry : Table()) {
        if (entry.type == resource.type && entry.number == resource.number) {
            entry = resource;
            return;
        }
    }
    Table().push_back(resource);
}

const SProgramResource* CProgramResources::Find(const char* name)
{
    if (name == nullptr || *name == '\0') return nullptr;
    for (const SProgramResource& entry : Table()) {
        if (entry.name != nullptr && std::strcmp(entry.name, name) == 0) return &entry;
    }
    return nullptr;
}

const SProgramResource* CProgramResources::Find(unsigned type, unsigned number)
{
    for (const SProgramResource& entry : Table()) {
        if (entry.type == type && entry.number == number) return &entry;
    }
    return nullptr;
}

void CProgramResources::Clear() { Table().clear(); }
