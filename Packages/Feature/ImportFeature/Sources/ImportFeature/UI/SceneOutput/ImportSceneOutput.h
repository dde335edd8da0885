#pragma once

namespace ImportFeature {

// What the question sheet hands its coordinator: it is finished and may be closed.
enum class ImportSceneOutput { done };

} // namespace ImportFeature
