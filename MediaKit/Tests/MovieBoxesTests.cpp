/*
 * Builds small movie files byte by byte and checks what MovieBoxes reads from them: a track's time
 * scale, its first non-empty edit and where in the file that edit's media time lies. The builders
 * nest, from big-endian numbers through single boxes to a whole one-track movie, so a test can
 * spoil one field and leave the rest sound. Expected offsets are computed from the builders' own
 * sizes and move with them. The tests go from whole files on disk, through a counting read
 * callback, down to the box walk over bytes in memory.
 */
#include <MediaKit/MovieBoxes.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using MediaKit::MovieBoxes;

namespace {

using MovieBoxBytes = std::vector<uint8_t>;

// Writes the highest byte first: 1000 in 4 bytes gives 00 00 03 E8. Bytes above `count` are
// dropped without notice, which the edit list builder relies on for -1.
void movieBoxPut(MovieBoxBytes& out, uint64_t value, int count)
{
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// The size written includes the 8-byte header, so an empty box says 8. `type` must hold at least
// four characters, since exactly four are copied.
MovieBoxBytes movieBox(const char* type, const MovieBoxBytes& content)
{
    MovieBoxBytes box;
    movieBoxPut(box, content.size() + 8, 4);
    box.insert(box.end(), type, type + 4);
    box.insert(box.end(), content.begin(), content.end());
    return box;
}

MovieBoxBytes movieBoxJoin(std::initializer_list<MovieBoxBytes> parts)
{
    MovieBoxBytes joined;
    for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// A track header of that version carrying the id (the rest zero).
MovieBoxBytes movieBoxTkhd(uint32_t id, int version = 0)
{
    MovieBoxBytes content{uint8_t(version), 0, 0, 3};
    // The id follows the version, the flags and two times. The times are 4 bytes wide in version 0
    // and 8 in version 1, which puts the id at 4 + 8 = 12 or 4 + 16 = 20.
    content.resize(version == 1 ? 20 : 12, 0);
    movieBoxPut(content, id, 4);
    content.resize(version == 1 ? 92 : 80, 0);
    return movieBox("tkhd", content);
}

MovieBoxBytes movieBoxMdia(uint32_t timescale, int version = 0)
{
    MovieBoxBytes content{uint8_t(version), 0, 0, 0};
    // The time scale sits behind the same two times as the track id does, hence the same offsets
    // of 12 and 20.
    content.resize(version == 1 ? 20 : 12, 0);
    movieBoxPut(content, timescale, 4);
    content.resize(version == 1 ? 32 : 20, 0);
    return movieBox("mdia", movieBox("mdhd", content));
}

// An edit list of those media times (each edit 1000 long, rate 1); `count` overrides the count written.
MovieBoxBytes movieBoxEdts(const std::vector<int64_t>& mediaTimes, int version = 0,
                           std::optional<uint32_t> count = std::nullopt)
{
    MovieBoxBytes content{uint8_t(version), 0, 0, 0};
    // The count can be made to disagree with the entries that follow, to test that reading stops
    // at the end of the box.
    movieBoxPut(content, count.value_or(uint32_t(mediaTimes.size())), 4);
    for (int64_t time : mediaTimes) {
        movieBoxPut(content, 1000, version == 1 ? 8 : 4);
        // An empty edit is written as media time -1, which becomes ff in each of the 4 or 8 bytes.
        // An entry is 4 + 4 + 4 = 12 bytes in version 0 and 8 + 8 + 4 = 20 in version 1.
        movieBoxPut(content, uint64_t(time), version == 1 ? 8 : 4);
        movieBoxPut(content, 0x10000, 4);
    }
    return movieBox("edts", movieBox("elst", content));
}

std::filesystem::path movieBoxFile(const std::string& name, const MovieBoxBytes& bytes)
{
    // The folder is made once per run and files are overwritten by name, which is why the tests
    // can reuse one name for all their cases.
    static const auto folder = TestSupport::makeTempFolder("boxes");
    const auto path = folder / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a reader opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

const MovieBoxBytes movieBoxFtyp = movieBox("ftyp", {'i', 's', 'o', 'm', 0, 0, 2, 0});

// A movie of one track: id 7, time scale 48000, edits of these media times (none: no edit list).
MovieBoxBytes movieBoxMovie(std::optional<std::vector<int64_t>> edits, int version = 0)
{
    // No value leaves the edit list box out entirely; an empty vector would still write one, with
    // a count of 0.
    MovieBoxBytes trak = movieBoxJoin({movieBoxTkhd(7, version), movieBoxMdia(48000, version)});
    if (edits) trak = movieBoxJoin({trak, movieBoxEdts(*edits, version)});
    return movieBox("moov", movieBox("trak", trak));
}

} // namespace

TEST(MovieBoxes, FindsTheTrackAndItsFirstNonEmptyEditOrSaysWhyNot)
{
    using Edit = MovieBoxes::Edit;
    // The media box in front pushes the movie box to byte 16 + 108 = 124, so a position counted
    // from the movie box instead of the file's start would be wrong.
    const auto mdat = movieBox("mdat", MovieBoxBytes(100, 0xAB));
    const MovieBoxBytes withMovie = movieBoxJoin({movieBoxFtyp, mdat, movieBoxMovie(std::vector<int64_t>{-1, 1024})});
    // The moov's content starts 8 bytes in; the second entry's media time 8 + 4 + 12 + 4 bytes into the elst.
    const uint64_t moovContent = movieBoxFtyp.size() + mdat.size() + 8;
    const uint64_t trakContent = moovContent + 8;
    // In numbers: the moov content starts at 132, the trak content at 140, and the elst content at
    // 140 + 88 + 36 + 16 = 280. The second entry's media time is then at 280 + 8 + 12 + 4 = 304.
    const uint64_t elstContent = trakContent + movieBoxTkhd(7).size() + movieBoxMdia(48000).size() + 8 + 8;
    // The version 1 header and media boxes are 100 and 48 bytes, so this is 140 + 100 + 48 + 16 =
    // 304, and the 8-byte media time lies at 304 + 8 + 20 + 8 = 340.
    const uint64_t elstContentWide = trakContent + movieBoxTkhd(7, 1).size() + movieBoxMdia(48000, 1).size() + 16;

    struct Case {
        const char* name;
        MovieBoxBytes bytes;
        int32_t track = 7;
        // No value means the track could not be read at all. An Edit without a position means the
        // track is fine but has no non-empty edit, so its media time is 0.
        std::optional<Edit> expected;
    };
    // The time scale rows mark both ends of the accepted range: 0 and 2^31 are refused, while 2^31
    // - 1, the largest signed 32-bit number, is taken.
    const std::vector<Case> cases{
        {"seven bytes", MovieBoxBytes(7, 0), 7, std::nullopt},
        {"no movie box", movieBoxJoin({movieBoxFtyp, mdat}), 7, std::nullopt},
        {"an empty edit, then 1024, after the media", withMovie, 7, Edit{1024, 48000, elstContent + 8 + 12 + 4, false}},
        {"version 1 boxes", movieBoxJoin({movieBoxFtyp, mdat, movieBoxMovie(std::vector<int64_t>{-1, 1024}, 1)}), 7,
         Edit{1024, 48000, elstContentWide + 8 + 20 + 8, true}},
        {"an unknown track", withMovie, 8, std::nullopt},
        {"no edit list", movieBoxJoin({movieBoxFtyp, movieBoxMovie(std::nullopt)}), 7, Edit{0, 48000, std::nullopt, false}},
        {"only empty edits", movieBoxJoin({movieBoxFtyp, movieBoxMovie(std::vector<int64_t>{-1, -1})}), 7,
         Edit{0, 48000, std::nullopt, false}},
        {"a count past the box with no non-empty entry inside it",
         movieBoxJoin({movieBoxFtyp, movieBox("moov", movieBox("trak", movieBoxJoin({movieBoxTkhd(7), movieBoxMdia(48000),
                                                                               movieBoxEdts({-1}, 0, 1000)})))}),
         7, Edit{0, 48000, std::nullopt, false}},
        {"a time scale of 0", movieBoxJoin({movieBox("moov", movieBox("trak", movieBoxJoin({movieBoxTkhd(7), movieBoxMdia(0)})))}), 7,
         std::nullopt},
        {"a time scale of 2^31", movieBoxJoin({movieBox("moov", movieBox("trak", movieBoxJoin({movieBoxTkhd(7), movieBoxMdia(1u << 31)})))}),
         7, std::nullopt},
        {"a time scale of 2^31 - 1", movieBoxJoin({movieBox("moov", movieBox("trak", movieBoxJoin({movieBoxTkhd(7), movieBoxMdia(0x7fffffff)})))}),
         7, Edit{0, 0x7fffffff, std::nullopt, false}},
        // Each field is read within its own box: an id beyond a cut-short header is no id.
        {"a track header too short for its id",
         movieBoxJoin({movieBox("moov", movieBox("trak", movieBoxJoin({movieBox("tkhd", {0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}),
                                                             movieBoxMdia(600), movieBox("pad ", {0, 0, 0, 7})})))}),
         7, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MovieBoxes::edit(c.track, movieBoxFile("case.mov", c.bytes)), c.expected);
    }

    // The field at `at` holds the media time, 4 or 8 bytes wide.
    for (int version : {0, 1}) {
        const auto file = movieBoxFile("wide.mov", movieBoxJoin({movieBoxFtyp, mdat, movieBoxMovie(std::vector<int64_t>{-1, 1024}, version)}));
        const auto found = MovieBoxes::edit(7, file);
        ASSERT_TRUE(found && found->at);
        // Reading the file at the reported position proves the offset without the arithmetic
        // above.
        std::ifstream in(file, std::ios::binary);
        in.seekg(std::streamoff(*found->at));
        MovieBoxBytes field(found->wide ? 8 : 4);
        in.read(reinterpret_cast<char*>(field.data()), std::streamsize(field.size()));
        EXPECT_EQ(MovieBoxes::number(field, 0, int(field.size())), 1024u) << version;
    }
}

TEST(MovieBoxes, TopLevelSizesOfZeroAndOneAndAMovieBoxLargerThanTheFile)
{
    const auto movie = movieBoxMovie(std::vector<int64_t>{512});
    // 64-bit sizes: a media box of 1 + largesize, and the movie box itself.
    MovieBoxBytes largeMdat{0, 0, 0, 1, 'm', 'd', 'a', 't'};
    // A size field of 1 means the real size follows the type in 8 bytes. That size counts the
    // 16-byte header too, so 40 bytes of content make 56.
    movieBoxPut(largeMdat, 16 + 40, 8);
    largeMdat.resize(16 + 40, 0);
    MovieBoxBytes largeMoov{0, 0, 0, 1, 'm', 'o', 'o', 'v'};
    // The content stays the same while the header grows from 8 to 16 bytes, so the box is 8 larger
    // than the plain one.
    movieBoxPut(largeMoov, movie.size() + 8, 8);
    largeMoov.insert(largeMoov.end(), movie.begin() + 8, movie.end());
    // Size 0: the movie box runs to the end of the file.
    MovieBoxBytes toTheEnd = movie;
    toTheEnd[0] = toTheEnd[1] = toTheEnd[2] = toTheEnd[3] = 0;
    // A movie box claiming a byte more than the file holds.
    MovieBoxBytes cutShort = movie;
    // The movie is 176 bytes long, so the low byte goes to 177 with no carry into the next.
    cutShort[3] = uint8_t(cutShort[3] + 1);

    struct Case {
        const char* name;
        MovieBoxBytes bytes;
        bool found;
    };
    // In the last row a size of 4 cannot even cover the 8-byte header, and the good movie box
    // behind it must stay unfound.
    const std::vector<Case> cases{
        {"64-bit sizes", movieBoxJoin({movieBoxFtyp, largeMdat, largeMoov}), true},
        {"size 0 at the end", movieBoxJoin({movieBoxFtyp, toTheEnd}), true},
        {"size 0 before the movie box hides it", movieBoxJoin({movieBoxFtyp, MovieBoxBytes{0, 0, 0, 0, 'm', 'd', 'a', 't'}, movie}), false},
        {"a movie box larger than the file", movieBoxJoin({movieBoxFtyp, cutShort}), false},
        {"a size below its header", movieBoxJoin({MovieBoxBytes{0, 0, 0, 4, 'f', 'r', 'e', 'e'}, movie}), false},
    };
    for (const auto& c : cases) {
        const auto found = MovieBoxes::edit(7, movieBoxFile("sizes.mov", c.bytes));
        EXPECT_EQ(found.has_value(), c.found) << c.name;
        if (found && c.found) EXPECT_EQ(found->mediaTime, 512) << c.name;
    }
}

TEST(MovieBoxes, ReadsSixteenBytesATopLevelBoxThenTheIndex)
{
    const auto mdat = movieBox("mdat", MovieBoxBytes(5000, 1));
    const auto movie = movieBoxMovie(std::vector<int64_t>{0});
    const auto bytes = movieBoxJoin({movieBoxFtyp, mdat, movieBox("free", MovieBoxBytes(300, 0)), movie});
    uint64_t read = 0;
    const auto found = MovieBoxes::movie(
        [&](uint64_t at, std::span<uint8_t> into) {
            // The count is cut to the bytes left from `at`, so a read near the end reports a short
            // count.
            const auto count = std::size_t(std::min<uint64_t>(into.size(), bytes.size() - std::min<uint64_t>(at, bytes.size())));
            std::copy_n(bytes.begin() + std::ptrdiff_t(at), count, into.begin());
            read += count;
            return count;
        },
        bytes.size());
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->last);
    EXPECT_EQ(found->content.size(), movie.size() - 8);
    // Four top-level boxes at 16 bytes each, enough for a header with a 64-bit size, then the
    // movie's content: 64 + 168 = 232. The 5000 bytes of media are not read.
    EXPECT_EQ(read, 4 * 16 + (movie.size() - 8));
}

TEST(MovieBoxes, AMovieBoxOfTwoTo28BytesIsRefusedAndOneByteLessIsRead)
{
    // Sparse files: the track comes first, then a free box fills the content to its length.
    for (const uint64_t length : {uint64_t(268'435'455), uint64_t(268'435'456)}) {
        const auto trak = movieBox("trak", movieBoxJoin({movieBoxTkhd(7), movieBoxMdia(600)}));
        MovieBoxBytes head;
        movieBoxPut(head, length + 8, 4);
        head.insert(head.end(), {'m', 'o', 'o', 'v'});
        head.insert(head.end(), trak.begin(), trak.end());
        // The track takes 132 bytes, and the free box claims all the remaining content, its own
        // header included.
        movieBoxPut(head, length - trak.size(), 4);
        head.insert(head.end(), {'f', 'r', 'e', 'e'});
        const auto file = movieBoxFile("large.mov", movieBoxJoin({movieBoxFtyp, head}));
        // The file is stretched to the full claimed length. Otherwise the box would be refused for
        // not fitting, and the limit itself would go untested.
        std::filesystem::resize_file(file, movieBoxFtyp.size() + 8 + length);
        const auto found = MovieBoxes::edit(7, file);
        EXPECT_EQ(found.has_value(), length < (uint64_t(1) << 28)) << length;
        std::filesystem::remove(file);
    }
}

TEST(MovieBoxes, TheWalkStopsQuietlyAtTheFirstBoxThatDoesNotFit)
{
    // The first box covers bytes 0 to 10, the second is a bare header from 10 to 18, and the third
    // claims 99 bytes where 8 are left.
    const auto bytes = movieBoxJoin({movieBox("aaaa", {1, 2}), movieBox("bbbb", {}), MovieBoxBytes{0, 0, 0, 99, 'c', 'c', 'c', 'c'}});
    EXPECT_EQ(MovieBoxes::boxes(bytes, 0, bytes.size()),
              (std::vector<MovieBoxes::Box>{{"aaaa", 8, 10}, {"bbbb", 18, 18}}));
    // An end of 17 cuts the second box one byte short, so it is dropped whole.
    EXPECT_EQ(MovieBoxes::boxes(bytes, 0, 17), (std::vector<MovieBoxes::Box>{{"aaaa", 8, 10}}));
    EXPECT_EQ(MovieBoxes::number(bytes, 0, 4), 10u);
    EXPECT_EQ(MovieBoxes::number(bytes, 0, 0), 0u);
    // Two of the four bytes exist, but a number that does not fit reads as 0, not as the part that
    // is there.
    EXPECT_EQ(MovieBoxes::number(bytes, bytes.size() - 2, 4), 0u) << "past the end";
    EXPECT_EQ(MovieBoxes::type(bytes, 4), "aaaa");
    // A byte that is not valid text becomes U+FFFD, which is EF BF BD in UTF-8. The literal is
    // split so that "abc" is not taken as more hex digits of the escape.
    EXPECT_EQ(MovieBoxes::type(MovieBoxBytes{0xff, 'a', 'b', 'c'}, 0), "\xEF\xBF\xBD" "abc");
}
