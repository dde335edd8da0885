/*
 * Turns text into dot glyphs built from string tables. The text is upper-cased, composed and cut
 * into user-visible characters, and each one is looked up in a cache or built from its letter body
 * and accent rows. Characters without a shape are dropped. The cache is shared by all callers and
 * keeps every glyph built.
 */
#include "DesignKit/DotFont.h"

#include <QHash>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <optional>

namespace DesignKit::DotFont {

namespace {

// Letter bodies: seven rows joined by "/", "#" a dot and "." a blank.
const QHash<QString, QString>& shapes()
{
    // Widths vary by glyph, from one column for the full stop to five for most letters, but the
    // rows of one glyph must be equally long. The width is read from the first row alone.
    static const QHash<QString, QString> table = {
        {"A", ".###./#...#/#...#/#####/#...#/#...#/#...#"},
        {"B", "####./#...#/#...#/####./#...#/#...#/####."},
        {"C", ".###./#...#/#..../#..../#..../#...#/.###."},
        {"D", "####./#...#/#...#/#...#/#...#/#...#/####."},
        {"E", "#####/#..../#..../####./#..../#..../#####"},
        {"F", "#####/#..../#..../####./#..../#..../#...."},
        {"G", ".###./#...#/#..../#.###/#...#/#...#/.###."},
        {"H", "#...#/#...#/#...#/#####/#...#/#...#/#...#"},
        {"I", "###/.#./.#./.#./.#./.#./###"},
        {"J", "..###/...#./...#./...#./...#./#..#./.##.."},
        {"K", "#...#/#..#./#.#../##.../#.#../#..#./#...#"},
        {"L", "#..../#..../#..../#..../#..../#..../#####"},
        {"M", "#...#/##.##/#.#.#/#.#.#/#...#/#...#/#...#"},
        {"N", "#...#/##..#/#.#.#/#..##/#...#/#...#/#...#"},
        {"O", ".###./#...#/#...#/#...#/#...#/#...#/.###."},
        {"P", "####./#...#/#...#/####./#..../#..../#...."},
        {"Q", ".###./#...#/#...#/#...#/#.#.#/#..#./.##.#"},
        {"R", "####./#...#/#...#/####./#.#../#..#./#...#"},
        {"S", ".####/#..../#..../.###./....#/....#/####."},
        {"T", "#####/..#../..#../..#../..#../..#../..#.."},
        {"U", "#...#/#...#/#...#/#...#/#...#/#...#/.###."},
        {"V", "#...#/#...#/#...#/#...#/#...#/.#.#./..#.."},
        {"W", "#...#/#...#/#...#/#.#.#/#.#.#/##.##/#...#"},
        {"X", "#...#/#...#/.#.#./..#../.#.#./#...#/#...#"},
        {"Y", "#...#/#...#/.#.#./..#../..#../..#../..#.."},
        {"Z", "#####/....#/...#./..#../.#.../#..../#####"},
        {"0", ".###./#...#/#..##/#.#.#/##..#/#...#/.###."},
        {"1", ".#./##./.#./.#./.#./.#./###"},
        {"2", ".###./#...#/....#/...#./..#../.#.../#####"},
        {"3", "#####/...#./..#../...#./....#/#...#/.###."},
        {"4", "...#./..##./.#.#./#..#./#####/...#./...#."},
        {"5", "#####/#..../####./....#/....#/#...#/.###."},
        {"6", "..##./.#.../#..../####./#...#/#...#/.###."},
        {"7", "#####/....#/...#./..#../.#.../.#.../.#..."},
        {"8", ".###./#...#/#...#/.###./#...#/#...#/.###."},
        {"9", ".###./#...#/#...#/.####/....#/...#./.##.."},
        {" ", ".../.../.../.../.../.../..."},
        {".", "././././././#"},
        {",", "../../../../../.#/#."},
        {QString(QChar(0x00B7)), "./././#/././."},
        {":", "././#/./#/./."},
        {"-", ".../.../.../###/.../.../..."},
        {"+", ".../.../.#./###/.#./.../..."},
        {QString(QChar(0x00D7)), ".../.../#.#/.#./#.#/.../..."},
        {"/", "..#/..#/.#./.#./.#./#../#.."},
        {"?", ".###./#...#/....#/...#./..#../...../..#.."},
        {"!", "#/#/#/#/#/./#"},
        {"(", ".#/#./#./#./#./#./.#"},
        {")", "#./.#/.#/.#/.#/.#/#."},
    };
    return table;
}

struct Accent {
    QString base;
    QString row0;
    QString row1;
};

// Accented capitals: a base letter and the two rows above it.
const QHash<QString, Accent>& accents()
{
    static const QHash<QString, Accent> table = {
        {QString(QChar(0x00C1)), {"A", "...#.", "..#.."}},
        {QString(QChar(0x00C9)), {"E", "...#.", "..#.."}},
        {QString(QChar(0x00CD)), {"I", "..#", ".#."}},
        {QString(QChar(0x00D3)), {"O", "...#.", "..#.."}},
        {QString(QChar(0x00DA)), {"U", "...#.", "..#.."}},
        {QString(QChar(0x00DC)), {"U", ".#.#.", "....."}},
        {QString(QChar(0x00D1)), {"N", ".##.#", "#..#."}},
    };
    return table;
}

// Turns one row of a shape into flags, left to right: ".#." becomes false, true, false.
std::vector<bool> dots(const QString& row)
{
    std::vector<bool> result;
    result.reserve(row.size());
    for (QChar c : row) result.push_back(c == QLatin1Char('#'));
    return result;
}

std::optional<Glyph> make(const QString& character)
{
    QString base = character;
    QStringList accentRows;
    // An accented capital has no body of its own in the shape table, so its base letter must be
    // put in place before the shape is looked up.
    if (auto accent = accents().constFind(character); accent != accents().constEnd()) {
        base = accent->base;
        accentRows = {accent->row0, accent->row1};
    }
    auto shape = shapes().constFind(base);
    // No glyph is made for an unknown character, and the caller then leaves it out.
    if (shape == shapes().constEnd()) return std::nullopt;
    QStringList body = shape->split(QLatin1Char('/'), Qt::SkipEmptyParts);
    Glyph glyph;
    glyph.width = int(body.first().size());
    // Letters without an accent get two blank rows on top, so all glyphs are nine rows tall and
    // their bodies line up.
    if (accentRows.isEmpty()) accentRows = {QString(glyph.width, '.'), QString(glyph.width, '.')};
    // Accent rows go first because rows run from the top: É becomes its two accent rows followed
    // by the seven rows of E.
    for (const QString& row : accentRows + body) glyph.rows.push_back(dots(row));
    return glyph;
}

QHash<QString, Glyph>& cache()
{
    // Keyed by the upper-cased, composed character, so "a" and "A" share one entry.
    static QHash<QString, Glyph> glyphs;
    return glyphs;
}

} // namespace

std::vector<Glyph> glyphs(const QString& text)
{
    // Composed form first, so a letter with a combining accent finds the same glyph as the precomposed one.
    QString upper = text.toUpper().normalized(QString::NormalizationForm_C);
    std::vector<Glyph> result;
    // Cuts by grapheme and not by QChar, so a surrogate pair or a letter with a leftover combining
    // mark is looked up as one piece.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, upper);
    qsizetype start = 0;
    // The finder starts at 0 and returns -1 once no boundary is left, so empty text gives no
    // glyphs.
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        QString character = upper.mid(start, end - start);
        // Moved on before the cache check, since its continue would otherwise leave the next piece
        // starting too early.
        start = end;
        if (auto cached = cache().constFind(character); cached != cache().constEnd()) {
            result.push_back(*cached);
            continue;
        }
        // Only successful builds are cached; a character without a glyph is looked up again each
        // time it appears.
        if (auto glyph = make(character)) {
            cache().insert(character, *glyph);
            result.push_back(*glyph);
        }
    }
    return result;
}

int columns(const std::vector<Glyph>& glyphs)
{
    if (glyphs.empty()) return 0;
    // One blank column between neighbours: "AB" takes 5 + 5 + 1 = 11. Without the early return
    // above, an empty list would give -1.
    int total = int(glyphs.size()) - 1;
    for (const Glyph& glyph : glyphs) total += glyph.width;
    return total;
}

} // namespace DesignKit::DotFont
