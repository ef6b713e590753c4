#pragma once
// The two promotional pictures of the hidden "Screenshot" command, made from a capture of the main
// window's client area grown by 4 pixels on every side. The window captures; these only compose.

#include <QImage>
#include <QString>

namespace kelmora {

// The capture reduced (Mitchell filter) to 400 pixels wide, its height round(400 × height / width).
QImage screenshotThumbnail(const QImage& capture);

// The capture on a 4:3 sheet of its own width and round(0.75 × width) height, filled with RGB 23 3F 40,
// centred vertically (a capture taller than the sheet loses as much at the top as at the bottom).
QImage screenshotFourByThree(const QImage& capture);

// The two file names made from the name chosen in the save dialog, without its extension:
// NAME_400w.jpg and NAME_4wx3h.jpg.
struct ScreenshotFiles {
    QString thumbnail;
    QString fourByThree;
};
ScreenshotFiles screenshotFileNames(const QString& chosen);

} // namespace kelmora
