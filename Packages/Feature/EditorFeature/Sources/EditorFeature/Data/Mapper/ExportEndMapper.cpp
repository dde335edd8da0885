/*
 * Turns the exception that ended an export into the standing to show, by rethrowing it and
 * catching by type. A cancelled export returns to idle; anything else becomes a failure carrying
 * the recording's id and a message.
 */
#include "EditorFeature/Data/Mapper/ExportEndMapper.h"

#include <MediaKit/Exporter.h>
#include <MediaKit/MediaReader.h>
#include <MediaKit/MediaWriter.h>

namespace EditorFeature::ExportEndMapper {

ExportStanding map(const std::exception_ptr& error, const FoundationKit::Uuid& recording)
{
    auto failed = [&recording](std::string reason) { return ExportStanding{ExportStanding::Failed{recording, std::move(reason)}}; };
    // Rethrowing a null exception pointer is undefined, so this case must leave before the try.
    if (!error) return failed("The video could not be written.");
    try {
        // The first matching handler wins, so the specific types must stay ahead of
        // std::exception.
        std::rethrow_exception(error);
    } catch (const MediaKit::Exporter::Failure& failure) {
        if (failure.kind() == MediaKit::Exporter::Failure::Kind::cancelled) return ExportStanding::idle();
        return failed(failure.message());
    } catch (const MediaKit::ReaderError& failure) {
        return failed(failure.message());
    } catch (const MediaKit::WriterError& failure) {
        return failed(failure.message());
    } catch (const std::exception& failure) {
        return failed(failure.what());
    } catch (...) {
        return failed("The video could not be written.");
    }
}

} // namespace EditorFeature::ExportEndMapper
