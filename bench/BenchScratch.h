#pragma once

#include <cstdlib>
#include <string>

// Where a benchmark makes its scratch folder: under TMPDIR (else /tmp), with a name of the run's own, since
// other runs and builds share the machine.
namespace BenchScratch {

// A pattern for mkdtemp, "<TMPDIR>/<stem>-XXXXXX".
inline std::string pattern(const char* stem)
{
    const char* base = std::getenv("TMPDIR");
    std::string folder = base && *base ? base : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + "/" + stem + "-XXXXXX";
}

} // namespace BenchScratch
