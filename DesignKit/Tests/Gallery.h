#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

// Every component of the kit in its states, laid out on the window's ground, for a person to judge.
std::unique_ptr<QWidget> makeGallery();
// The gallery drawn at a pixel ratio.
QImage renderGallery(QWidget& gallery, double devicePixelRatio);
