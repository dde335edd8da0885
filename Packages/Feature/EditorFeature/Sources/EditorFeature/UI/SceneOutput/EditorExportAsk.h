#pragma once

namespace EditorFeature {

// How the export sheet is asked for: the menu only opens it, the header's button opens or closes it.
enum class EditorExportAsk {
    show,   // open it; nothing when it is open already
    toggle, // close it when it is open, else open it
};

} // namespace EditorFeature
