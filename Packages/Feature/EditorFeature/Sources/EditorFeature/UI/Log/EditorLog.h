#pragma once

#include <QLoggingCategory>

#include <string_view>

// The editor's two diagnostic channels: carrying and dropping onto the tracks (with the room, arrival and
// joining that follow, a recording opening and a new video applied), and the tracks' layout. Each is made once,
// on first use from any thread.
namespace EditorFeature::EditorLog {

// app.vantrel.Vantrel.drag
const QLoggingCategory& drag();
// app.vantrel.Vantrel.layout
const QLoggingCategory& layout();

// Writes the line as its caller composed it, nothing added, at the info level; nothing when the channel has
// that level switched off.
void write(const QLoggingCategory& channel, std::string_view line);

} // namespace EditorFeature::EditorLog
