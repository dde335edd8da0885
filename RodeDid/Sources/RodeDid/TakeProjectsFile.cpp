/*
 * Converts projects.json to Contents and back. Reading accepts the assignments either as an object
 * or as a flat list of pairs, while writing produces the object form, so a file in the list form
 * changes form once it is written again. The document is built afresh from Contents on each write,
 * so members that Contents does not hold are not carried over.
 */
#include "RodeDid/TakeProjectsFile.h"

#include <FoundationKit/AtomicFile.h>
#include <FoundationKit/Json.h>

namespace RodeDid {

namespace fs = std::filesystem;
namespace Json = FoundationKit::Json;
using FoundationKit::Uuid;
using Assignments = std::map<Uuid, Uuid>;

namespace {

// Shared by takes and projects, so the message does not tell which of the two was malformed.
const char* const invalidAssignment = "Invalid UUID in project assignments.";

Uuid assignmentUuid(const std::string& text)
{
    auto id = Uuid::parse(text);
    if (!id) throw Json::Error(Json::Error::Kind::badValue, invalidAssignment);
    return *id;
}

// The usual form: {"<take>": "<project>", …}. Nothing when the value is not an object of strings.
std::optional<Assignments> assignmentsFromObject(const Json::Value* value)
{
    // An empty result hands the value on to assignmentsFromPairs, which also reports a missing
    // member. All values are checked for being strings before any is parsed; after that a
    // malformed UUID throws instead of trying the other form.
    if (!value || !value->is_object()) return std::nullopt;
    for (const auto& [name, project] : value->items()) {
        if (!project.is_string()) return std::nullopt;
    }
    Assignments result;
    for (const auto& [name, project] : value->items()) {
        result[assignmentUuid(name)] = assignmentUuid(project.get<std::string>());
    }
    return result;
}

// An older form: [take, project, take, project, …]; a repeated take keeps its last project.
Assignments assignmentsFromPairs(const Json::Value* value)
{
    if (!value) throw Json::Error(Json::Error::Kind::missing, "missing \"assignments\"");
    const auto texts = Json::as<std::vector<std::string>>(*value);
    if (texts.size() % 2 != 0) {
        throw Json::Error(Json::Error::Kind::badValue, "\"assignments\" holds an unpaired take");
    }
    Assignments result;
    // Steps over two texts at a time: [A, P, B, Q, A, R] gives A → R and B → Q. The even count
    // checked above keeps index + 1 in range, and an empty list gives no assignments.
    for (std::size_t index = 0; index < texts.size(); index += 2) {
        result[assignmentUuid(texts[index])] = assignmentUuid(texts[index + 1]);
    }
    return result;
}

TakeProjectsFile::Contents::Project projectFromJson(const Json::Value& value)
{
    Json::requireObject(value);
    return {Json::required<Uuid>(value, "id"), Json::required<std::string>(value, "name")};
}

} // namespace

TakeProjectsFile::Contents TakeProjectsFile::read() const
{
    const fs::path file = folder / "projects.json";
    std::error_code error;
    // Only a file known to be absent counts as empty. Other failures, such as a folder that may
    // not be searched, go on to readFile, so that they surface as errors and do not look like a
    // library without projects.
    if (fs::status(file, error).type() == fs::file_type::not_found) return {};

    const Json::Value document = Json::parse(FoundationKit::readFile(file));
    Json::requireObject(document);
    Contents contents;
    const Json::Value* projects = Json::member(document, "projects");
    if (!projects) throw Json::Error(Json::Error::Kind::missing, "missing \"projects\"");
    if (!projects->is_array()) throw Json::Error(Json::Error::Kind::wrongKind, "\"projects\": expected an array");
    for (const auto& project : *projects) contents.projects.push_back(projectFromJson(project));

    const Json::Value* assignments = Json::member(document, "assignments");
    if (auto fromObject = assignmentsFromObject(assignments)) {
        contents.assignments = std::move(*fromObject);
    } else {
        contents.assignments = assignmentsFromPairs(assignments);
    }
    return contents;
}

void TakeProjectsFile::write(const Contents& contents) const
{
    Json::Value document = Json::Value::object();
    Json::Value assignments = Json::Value::object();
    // Assignments come out in the map's order of take ids, whereas projects below keep the order
    // of their list.
    for (const auto& [take, project] : contents.assignments) assignments[take.toString()] = project.toString();
    Json::Value projects = Json::Value::array();
    for (const auto& project : contents.projects) {
        projects.push_back(Json::Value{{"id", project.id.toString()}, {"name", project.name}});
    }
    document["assignments"] = std::move(assignments);
    document["projects"] = std::move(projects);
    // The text is complete before the folder is created or the file replaced, so a failure in
    // encoding leaves the disk untouched.
    const std::string bytes = Json::write(document, Json::Style::pretty);

    fs::create_directories(folder);
    FoundationKit::writeFileAtomically(folder / "projects.json", bytes);
}

} // namespace RodeDid
