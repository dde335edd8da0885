#include "EditorFeature/UI/Log/DecimalText.h"

#include <FoundationKit/NumberText.h>

namespace EditorFeature {

std::string decimalText(double value)
{
    std::string text = FoundationKit::shortestText(value);
    // "1e+300", "nan" and "inf" are left as they are.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

} // namespace EditorFeature
