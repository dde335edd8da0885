/*
 * Builds sample takes in layers for tests that write records and read them back. The minimal take
 * holds what is required, and the full one starts from it and fills the optional members with the
 * angle, mix and zoom samples. Ids are drawn at random on each call, so two samples never compare
 * equal and a test has to keep one value and compare against that.
 */
#pragma once

#include "RodeDid/Take.h"

#include <FoundationKit/Json.h>

// Takes and records with every field set away from its default, for round trips.
namespace RecordSamples {

using namespace RodeDid;

inline Take::Source screenSource()
{
    return {Take::Source::Kind::display, "Built-in Display", 1512, 982, 3024, 1964, std::nullopt};
}

// Only what a take must be given; whole seconds, so it survives the file.
inline Take minimalTake()
{
    Take take;
    take.name = "Recording 2024-05-01 at 09.30.00";
    take.created = FoundationKit::Date{1714555800};
    take.source = screenSource();
    return take;
}

// File and name come from the caller so that the current and the former angle in one take can be
// told apart.
inline Angle sampleAngle(const std::string& file, const std::string& name)
{
    Angle angle;
    angle.file = file;
    angle.name = name;
    angle.recording = FoundationKit::Uuid::random();
    angle.duration = 12.25;
    angle.pixelWidth = 1920;
    angle.pixelHeight = 1080;
    angle.spans = {{0.5, 10.75, 1.125}, {11, 12, 0}};
    angle.matched = true;
    angle.isHidden = true;
    angle.pieces = {{FoundationKit::Uuid::random(), 1, 2.5}};
    return angle;
}

inline Mix sampleMix()
{
    Mix mix;
    mix.system = {0.5, true, std::vector<Mix::Part>{{FoundationKit::Uuid::random(), 1, 2, 0.25}}};
    // An empty part list is a state of its own, distinct from the absent list in the clip's level
    // below, and has to come back as a list. The volume of 1.5 also shows that reading does not
    // limit what was stored.
    mix.microphone = {1.5, false, std::vector<Mix::Part>{}};
    Mix::Clip clip;
    clip.file = "voice.m4a";
    clip.name = "Voice";
    clip.start = 3;
    clip.duration = 8.5;
    clip.from = 0.5;
    clip.length = 4;
    clip.track = FoundationKit::Uuid::random();
    clip.level = {0.8, false, std::nullopt};
    clip.fadeIn = 0.3;
    clip.fadeOut = 0.4;
    // The second clip names just a few members, so defaults are covered next to the fully set
    // clip.
    mix.clips = {clip, Mix::Clip{.file = "music.wav", .name = "Music", .start = 0, .duration = 30}};
    return mix;
}

inline ZoomStyle sampleZoom()
{
    ZoomStyle zoom;
    zoom.isOn = false;
    zoom.scale = 2.2;
    zoom.skipped = {1.5, 7.25};
    // One placed zoom has scale and aim and the other has neither, so both the written and the
    // left-out form are exercised.
    zoom.placed = {{FoundationKit::Uuid::random(), 2, 4, 3.0, 0.25, 0.75},
                   {FoundationKit::Uuid::random(), 5, 6, std::nullopt, std::nullopt, std::nullopt}};
    return zoom;
}

inline Take fullTake()
{
    Take take = minimalTake();
    take.duration = 42.125;
    take.source.kind = Take::Source::Kind::region;
    take.source.origin = Take::Source::Origin::video;
    take.fps = 30;
    // The values go by position and follow the member order of CursorStyle; several neighbours are
    // plain booleans, so a reordering there could still compile with changed meaning.
    take.style = {false, CursorStyle::Shape::image, 2.5, CursorStyle::Tint::pink, 0.9,
                  CursorStyle::ClickEffect::pulse, false, true, true, "/home/me/Pictures/pointer.png", true};
    take.trimStart = 1.5;
    take.trimEnd = 40;
    take.introFade = 0.5;
    take.outroFade = 0.75;
    // The first cut has no transition and the last one has it; tests that read the transition take
    // it from the back of the list.
    take.cuts = std::vector<Cut>{{FoundationKit::Uuid::random(), 5, 6, std::nullopt},
                                 {FoundationKit::Uuid::random(), 10, 12,
                                  Transition{Transition::Kind::wipe, 0.8, Transition::Curve::linear,
                                             Transition::Direction::down, false}}};
    take.zoom = sampleZoom();
    take.sound = Sound{true, true};
    take.backdrop = Backdrop{true, Backdrop::Ground::image, 0.1, 0.05, 0.3, Backdrop::Shape::tall, "/tmp/ground.jpg"};
    take.mix = sampleMix();
    take.media = "joined.mov";
    take.trackFile = "pointer.json";
    take.webcam = Webcam{"face.mov", 0.25};
    take.webcamLook = WebcamLook{false, WebcamLook::Shape::square, 0.3, 0.1, 0.9, false};
    take.angles = std::vector<Angle>{sampleAngle("angle-1.mov", "Phone")};
    take.formerAngle = sampleAngle("angle-0.mov", "Old");
    take.original = "/home/me/Videos/talk.mp4";
    take.cloudCopy = "/home/me/Cloud/Vantrel/talk.mp4";
    return take;
}

// Nothing is caught here, so an exception from parsing or from the take's reader reaches the
// calling test.
inline Take decoded(const std::string& text)
{
    return Take::fromJson(FoundationKit::Json::parse(text));
}

} // namespace RecordSamples
