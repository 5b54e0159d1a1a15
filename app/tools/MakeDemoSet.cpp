// Writes the demo ".SET" folder and its remap tables beside it:
// MakeDemoSet <folder>.
#include <cstdio>
#include <string>

#include "app/tools/DemoSet.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeDemoSet <folder ending in .SET>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::wstring error;
    const std::wstring setFolder(folder.begin(), folder.end());
    if (!demoset::WriteDemoSet(setFolder, error) ||
        !demoset::WriteDemoRemapTables(setFolder, error)) {
        std::fprintf(stderr, "MakeDemoSet: %ls\n", error.c_str());
        return 1;
    }
    return 0;
}
