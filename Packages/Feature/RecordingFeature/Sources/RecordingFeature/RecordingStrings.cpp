/*
 * Words the texts of the recording screens; the functions keep no state and build a new string for
 * each call.
 */
#include "RecordingFeature/RecordingStrings.h"

#include <FoundationKit/NumberText.h>

#include <cmath>

namespace RecordingFeature::RecordingStrings {

namespace {

// Cuts the fraction off instead of rounding: 1279.9 gives "1279".
std::string whole(double value)
{
    return FoundationKit::fixedText(std::trunc(value), 0);
}

} // namespace

// The title is added only when it says more than the app's name. "Editor" with "Draft" gives
// "Editor — Draft", "Editor" with "Editor" gives "Editor", a title alone stands by itself, and
// with neither the text is "Window". An empty app name is treated like a missing one.
std::string window(const std::optional<std::string>& app, const std::optional<std::string>& title)
{
    const std::string appName = app.value_or("");
    // Only the empty text counts as empty: a title of blanks is shown as it is.
    if (title && !title->empty() && *title != appName) return appName.empty() ? *title : appName + " — " + *title;
    return appName.empty() ? "Window" : appName;
}

std::string display(std::uint32_t number)
{
    return "Display " + std::to_string(number);
}

std::string areaOf(std::string_view displayName)
{
    return "Area of " + std::string(displayName);
}

std::string size(FoundationKit::Size size)
{
    return whole(size.width) + " × " + whole(size.height);
}

std::string stepSwitchOn(bool isBundled)
{
    // The choice needs its parentheses, since + binds tighter than the conditional operator.
    return std::string("In the list that opens, switch on ") +
           (isBundled ? "Vantrel" : "the app you launched Vantrel from (your terminal, or Xcode)") + ".";
}

std::string step(int number)
{
    return "Step " + std::to_string(number);
}

std::string drawAgain(FoundationKit::Size area)
{
    // Goes through size(), so the area reads the same here as elsewhere: 800.6 by 600 starts with
    // "800 × 600".
    return size(area) + " · click to draw again";
}

std::string readyToRecord(std::string_view name)
{
    return "Ready to record: " + std::string(name);
}

std::string listingFailed(std::string_view failure)
{
    // The failure text comes last and as given, with no full stop added.
    return "The list of screens and windows could not be read: " + std::string(failure);
}

std::string startHint(std::string_view hotKey)
{
    return "Vantrel hides while it records. To finish, press Stop on the bar at the bottom of the screen, or " +
           std::string(hotKey) + ".";
}

} // namespace RecordingFeature::RecordingStrings
