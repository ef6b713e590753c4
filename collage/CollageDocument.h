#pragma once
// A collage in a document: the photos read (their upright sizes, the unreadable ones named), the area
// of the page they fill, and the arrangement inserted as one clip of its own picture per photo, all
// in one undo step. The program's New Collage window and `klmr collage` share it.

#include "collage/CollageLayout.h"
#include "core/ItemList.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kelmora {

constexpr int kMostCollagePhotos = 500;

struct CollagePhoto {
    QString path;
    QSize upright; // the photo's size as it stands (EXIF turns applied)
};

struct CollagePhotos {
    std::vector<CollagePhoto> photos;
    QStringList unreadable; // file names of the photos left out
    bool cancelled = false;
};

// The picture files among `filesAndFolders`, folders expanded (their pictures by name, not their
// subfolders), in the order given; at most kMostCollagePhotos.
QStringList collageFiles(const QStringList& filesAndFolders);

// Reads the sizes of the photos from their headers (decoding only those whose header does not say).
// `progress` hears (done, total) and may cancel by answering false.
CollagePhotos readCollagePhotos(const QStringList& paths,
                                const std::function<bool(int done, int total)>& progress = {});

// A small upright picture of the photo whose long side is at least `side` pixels where the photo has
// them: the thumbnail the camera embedded in it when that is large enough, else the photo decoded at
// a reduced size by the reader's own scaling. Null when the photo does not decode.
QImage collageThumbnail(const QString& path, QSize upright, int side);

// The long side of the thumbnails a preview of `previewArea` square pixels needs for `count` photos:
// about the side of one photo's share of it, twice over for sharpness, from 64 to 480 pixels.
int collageThumbnailSide(double previewArea, std::size_t count);

// Each photo's width / height as it stands upright, as the arrangement takes them.
std::vector<double> collageAspects(const std::vector<CollagePhoto>& photos);

// How the collage looks, lengths in the document's unit.
struct CollageStyle {
    double spacing = 0.0;
    double margin = 0.0;
    double borderWidthMm = 0.0; // 0: no frame
    std::int32_t borderColour = 0;
    double cornerRadius = 0.0; // 0: square corners
};

// How many of the document's units (1 pixels, 2 millimetres, 3 inches) make a millimetre.
double unitsPerMm(std::int32_t unit);

// The page the collage fills (its paper; a card design's card), in document pixels.
CollageRect pageArea(const ItemList& document);

// The area the selected items of `document` take together (their boxes), or nothing when none is
// selected.
std::optional<CollageRect> selectionArea(const ItemList& document);

// The request for `area` (the document's page unless given) less the margin, in document pixels, with
// the spacing rounded to whole pixels so that every gap is exactly the same.
CollageRequest collageRequest(const ItemList& document, const std::vector<CollagePhoto>& photos,
                              const CollageStyle& style, std::uint32_t seed, int densityShift,
                              const std::optional<CollageRect>& area = {});

// Inserts the arrangement into `document`: one picture source per photo and one rectangular clip of
// it per frame, selected, as one undo step. The photos that could not be stored any more are named in
// the answer; the others are inserted.
// `openDocuments` are the program's other documents, whose picture numbers the new pictures avoid.
// `placed` hears (done, total) after each few photos.
QStringList insertCollage(ItemList& document, const std::vector<CollagePhoto>& photos, const CollageLayout& layout,
                          const CollageStyle& style, const std::vector<const ItemList*>& openDocuments = {},
                          const std::function<void(int done, int total)>& placed = {});

} // namespace kelmora
