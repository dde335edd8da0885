#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace LibraryFeature {

// A text folded for matching names the same way on every machine and in every locale: NFKD, the non-spacing
// marks dropped, then case-folded. A plain ASCII text folds to its lower case, so ASCII names are compared in
// place without building a second string.
class FoldedText {
public:
    explicit FoldedText(std::string_view text);

    // Whether the folded name holds this folded text as a substring.
    bool isContainedIn(std::string_view name) const;
    // Whether the folded name is this folded text.
    bool isEqualTo(std::string_view name) const;

    static QString fold(std::string_view text);

private:
    QString folded_;
    std::string ascii_; // the folded text when it is plain ASCII
    bool isAscii_ = false;
};

// The text without Unicode white space and line breaks at either end.
std::string trimmedText(std::string_view text);

} // namespace LibraryFeature
