#include <MediaKit/CursorImages.h>

#include <FoundationKit/FileName.h>

#include <QImageReader>
#include <QString>

namespace MediaKit {

CursorImages::CursorImages(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

QImage CursorImages::picture(const std::string& name)
{
    // The name comes from the take's pointer file: one plain name, never a way out of the folder.
    if (!folder_ || !FoundationKit::isPlainFileName(name)) return {};
    return load(*folder_ / "cursors" / name);
}

QImage CursorImages::image(const std::filesystem::path& path)
{
    return load(path);
}

QImage CursorImages::load(const std::filesystem::path& path)
{
    const std::string key = path.string();
    if (const auto found = cache_.find(key); found != cache_.end()) return found->second;
    if (missing_.count(key)) return {};
    ++reads_;
    QImageReader reader(QString::fromStdString(key));
    QImage read = reader.read();
    if (read.isNull()) {
        missing_.insert(key);
        return {};
    }
    // Drawn many times a second: keep it in the format painting blends fastest.
    read = read.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cache_.emplace(key, read);
    return read;
}

} // namespace MediaKit
