#pragma once

#include <QAccessibleWidget>

namespace LibraryFeature {

// Makes the painted list readable: each row in view is a list item named by its recording's name, with one
// child, its actions button, "Recording actions". Installed once for every LibraryRecordingsView.
void installLibraryListAccessible();

} // namespace LibraryFeature
