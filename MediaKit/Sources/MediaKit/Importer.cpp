#include "MediaKit/Importer.h"

#include <FoundationKit/FileKinds.h>

#include <QMimeDatabase>

namespace MediaKit {

namespace {

std::optional<Importer::Kind> importable(std::optional<FoundationKit::FileKinds::Kind> kind)
{
    if (!kind) return std::nullopt;
    switch (*kind) {
    case FoundationKit::FileKinds::Kind::video: return Importer::Kind::video;
    case FoundationKit::FileKinds::Kind::picture: return Importer::Kind::picture;
    case FoundationKit::FileKinds::Kind::sound: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<Importer::Kind> Importer::kind(const std::filesystem::path& file)
{
    using FoundationKit::FileKinds;
    const QString path = QString::fromStdString(file.string());
    QMimeDatabase database;
    // A name the table or the database knows settles it; otherwise the file's own content is asked.
    const QMimeType byName = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!file.extension().empty()) {
        if (auto known = FileKinds::ofEnding(file.extension().string().substr(1))) return importable(known);
        if (!byName.isDefault()) return importable(FileKinds::ofType(byName));
    }
    return importable(FileKinds::ofType(database.mimeTypeForFile(path, QMimeDatabase::MatchContent)));
}

} // namespace MediaKit
