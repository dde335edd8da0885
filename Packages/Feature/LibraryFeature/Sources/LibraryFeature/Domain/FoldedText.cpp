/*
 * Folds a text once and then matches names against it without regard to case or accents, and trims
 * white space from the ends of a text. The constructor keeps the folded text as UTF-16 and, when
 * it is all ASCII, as bytes too. Each query then chooses its path by the name it is given: an
 * ASCII name is compared in place, any other is folded whole and compared as UTF-16.
 */
#include "FoldedText.h"

#include <algorithm>

namespace LibraryFeature {

namespace {

// An empty text counts as ASCII. The cast matters where char is signed: the byte 0xC3 would be
// negative there and pass as below 0x80.
bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lowers only the name, so the needle must be in lower case already.
bool asciiContains(std::string_view name, std::string_view lowerNeedle)
{
    if (lowerNeedle.empty()) return true;
    if (lowerNeedle.size() > name.size()) return false;
    // The size check above keeps this unsigned subtraction from wrapping. With a name of 5 bytes
    // and a needle of 3, last is 2 and the starts tried are 0, 1 and 2.
    const auto last = name.size() - lowerNeedle.size();
    for (std::size_t start = 0; start <= last; ++start) {
        std::size_t i = 0;
        while (i < lowerNeedle.size() && lowerAscii(name[start + i]) == lowerNeedle[i]) ++i;
        if (i == lowerNeedle.size()) return true;
    }
    return false;
}

bool asciiEquals(std::string_view name, std::string_view lowerText)
{
    if (name.size() != lowerText.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (lowerAscii(name[i]) != lowerText[i]) return false;
    }
    return true;
}

} // namespace

QString FoldedText::fold(std::string_view text)
{
    // Decomposing comes first so that an accent becomes a character of its own: "é" turns into "e"
    // and U+0301, and the loop drops the second.
    const QString decomposed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                                   .normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        // A mark outside the basic plane sits in a surrogate pair; read it whole.
        if (c.isHighSurrogate() && i + 1 < decomposed.size() && decomposed.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, decomposed.at(i + 1));
            if (QChar::category(code) != QChar::Mark_NonSpacing) {
                kept.append(c);
                kept.append(decomposed.at(i + 1));
            }
            // Steps over the low surrogate, which the loop would otherwise visit again on its own.
            ++i;
            continue;
        }
        if (c.category() != QChar::Mark_NonSpacing) kept.append(c);
    }
    return kept.toCaseFolded();
}

FoldedText::FoldedText(std::string_view text)
    : folded_(fold(text))
{
    // Tests the folded text, not the one passed in: "Café" folds to "cafe", so it takes the ASCII
    // path and matches "CAFE".
    const QByteArray utf8 = folded_.toUtf8();
    isAscii_ = isAscii(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    // Otherwise ascii_ stays empty, and an empty needle is found in every name, so the queries
    // must check isAscii_ before using it.
    if (isAscii_) ascii_.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

bool FoldedText::isContainedIn(std::string_view name) const
{
    if (isAscii(name)) {
        // A folded ASCII name is ASCII, so it cannot hold anything else.
        return isAscii_ && asciiContains(name, ascii_);
    }
    return fold(name).contains(folded_);
}

bool FoldedText::isEqualTo(std::string_view name) const
{
    if (isAscii(name)) return isAscii_ && asciiEquals(name, ascii_);
    return fold(name) == folded_;
}

std::string trimmedText(std::string_view text)
{
    auto isPlainSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    // Most names have nothing to trim, or only ASCII white space: no round trip through UTF-16 for them.
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isPlainSpace(text[begin])) ++begin;
    while (end > begin && isPlainSpace(text[end - 1])) --end;
    const std::string_view inner = text.substr(begin, end - begin);
    // Only the end bytes decide, so "a é b" needs no decoding. An end byte of 0x80 or above may
    // belong to a wider space such as U+00A0, which takes QString to recognise. The empty test
    // must come first, as front() and back() need a character.
    if (inner.empty() || (static_cast<unsigned char>(inner.front()) < 0x80
                          && static_cast<unsigned char>(inner.back()) < 0x80)) {
        return std::string(inner);
    }
    const QByteArray utf8 =
        QString::fromUtf8(inner.data(), static_cast<qsizetype>(inner.size())).trimmed().toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

} // namespace LibraryFeature
