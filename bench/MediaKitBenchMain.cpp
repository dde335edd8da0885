// The media kit's benchmarks (decoding, tone mapping), with the tone map's goals judged.

#include "BenchGoalsMain.h"

#include <AsyncKit/Cores.h>

int main(int argc, char** argv)
{
    const auto milliseconds = [](const benchmark::BenchmarkReporter::Run& run) { return run.GetAdjustedRealTime(); };
    return BenchGoalsMain::run(
        argc, argv, "MediaKitBench",
        {{"ToneMapHlgFrame", "ms a frame on all cores", milliseconds, true, 4},
         {"ToneMap4KTurned", "ms a frame on 4 cores", milliseconds, true, 8,
          [] { return AsyncKit::usableCores() == 4; }, "set for 4 cores (run it pinned to 4)"}});
}
