// Copies a file into a folder under a file size limit and prints what came of it: kept, noRoom, failed or
// refused, then the message or name.
#include "CloudDriveKit/CloudDrive.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <variant>

#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc < 5) return 2;
    // The write past the limit must fail with EFBIG, not end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = std::strtoull(argv[4], nullptr, 10);
    const rlimit bound{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &bound) != 0) return 3;
    using Drive = CloudDriveKit::CloudDrive;
    const auto outcome = Drive::copy(argv[1], argv[2], argv[3], std::nullopt);
    std::visit(
        [](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, Drive::CopyOutcome::Kept>) std::printf("kept %s\n", value.name.c_str());
            else if constexpr (std::is_same_v<T, Drive::CopyOutcome::NoRoom>) std::printf("noRoom %lld\n", (long long)value.bytes);
            else if constexpr (std::is_same_v<T, Drive::CopyOutcome::Failed>) std::printf("failed %s\n", value.message.c_str());
            else std::printf("refused\n");
        },
        outcome.value);
    return 0;
}
