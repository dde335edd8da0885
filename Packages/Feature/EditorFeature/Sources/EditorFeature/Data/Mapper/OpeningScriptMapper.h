#pragma once

#include "EditorFeature/Domain/Model/OpeningScript.h"

#include <EditorFeatureInterface/EditorScripted.h>

namespace EditorFeature {

struct OpeningScriptMapper {
    OpeningScriptMapper() = delete;

    // The script's opening words. A carry whose kind names no transition kind is dropped alone; the layout,
    // panel tab and export destination are applied elsewhere.
    static OpeningScript map(const EditorFeatureInterface::EditorScripted& scripted);
};

} // namespace EditorFeature
