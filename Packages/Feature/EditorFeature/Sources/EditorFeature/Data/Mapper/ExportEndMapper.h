#pragma once

#include "EditorFeature/Domain/Model/ExportValues.h"

#include <FoundationKit/Uuid.h>

#include <exception>

namespace EditorFeature {

// How an export that ended with an error stands: a cancel is no failure.
namespace ExportEndMapper {

ExportStanding map(const std::exception_ptr& error, const FoundationKit::Uuid& recording);

} // namespace ExportEndMapper

} // namespace EditorFeature
