#pragma once

namespace ImportFeature {

// What the user picked on the question sheet.
enum class ImportChoice { together, apart };

} // namespace ImportFeature
