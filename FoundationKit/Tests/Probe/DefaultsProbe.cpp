// Reads a defaults suite in a process of its own and prints each value with its type, one per line.
#include "FoundationKit/DefaultsSuite.h"

#include <cstdio>
#include <variant>

int main(int argc, char** argv)
{
    // The suite name and its folder are required. Exit code 2 marks a wrong call; without keys the
    // program prints nothing.
    if (argc < 3) return 2;
    FoundationKit::DefaultsSuite suite(argv[1], std::filesystem::path(argv[2]));
    for (int i = 3; i < argc; ++i) {
        auto value = suite.value(argv[i]);
        if (!value) {
            std::printf("%s absent\n", argv[i]);
            continue;
        }
        // The branch is chosen at compile time from the stored type, so the printed word is the
        // type really held. Bytes fall to the last branch and are printed in hex, since they may
        // contain zeros. Doubles get 17 significant digits, enough to read back the same value.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) std::printf("%s bool %s\n", argv[i], v ? "true" : "false");
                else if constexpr (std::is_same_v<T, std::int64_t>) std::printf("%s integer %lld\n", argv[i], static_cast<long long>(v));
                else if constexpr (std::is_same_v<T, double>) std::printf("%s double %.17g\n", argv[i], v);
                else if constexpr (std::is_same_v<T, std::string>) std::printf("%s string %s\n", argv[i], v.c_str());
                else std::printf("%s data %s\n", argv[i], v.toHex().constData());
            },
            *value);
    }
    return 0;
}
