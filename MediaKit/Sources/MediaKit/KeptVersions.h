#pragma once

#include <filesystem>
#include <string>

namespace MediaKit {

// The movies a take no longer names but undo may bring back. A put-in copies the host's stored samples into
// the joined movie, so the movie it replaced is, byte for byte, mostly a list of stretches of the new one: it is
// kept as that list (".<name>.kept" beside it: the bytes found in no other file, and where the rest lies in the
// newer movie) and written out whole again when a take that names it comes back.
//
// Any thread. Both calls on one folder are ordered by one lock: a movie asked for again is never given up
// by a keeping that was already under way.
class KeptVersions {
public:
    KeptVersions() = delete;

    // Keeps `old` as stretches of `now` (a movie in the same folder) and removes it, once the list is written
    // and read back to the very bytes of `old`. False, leaving `old` as it is, when the two share less than
    // half of `old`'s bytes, when either cannot be read, when `old` was asked for again since `release`, or
    // when anything fails.
    static bool keep(const std::filesystem::path& old, const std::filesystem::path& now);
    // `old` is no longer named by its recording's take: a later keep may give it up.
    static void release(const std::filesystem::path& old);
    // Makes sure the movie is there, whole: written again from its list (and the movie the list draws on,
    // itself brought back first) when it was kept that way. False when it is neither there nor kept, or when
    // it cannot be written whole; its list then stays. A movie brought back stays whole until released again.
    static bool bringBack(const std::filesystem::path& movie);

    // The list's name beside the movie.
    static std::filesystem::path listOf(const std::filesystem::path& movie);
};

} // namespace MediaKit
