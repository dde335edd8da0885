// Makes the process's temporary folder, puts a file in it, prints its path and ends normally.
#include "FoundationKit/TemporaryFolder.h"

#include <cstdio>
#include <fstream>

int main()
{
    const auto folder = FoundationKit::temporaryFolder();
    std::ofstream(folder / "clip.mov") << "camera";
    std::printf("%s\n", folder.c_str());
    return 0;
}
