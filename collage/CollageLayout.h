#pragma once
// The arrangement of a collage: photos of any shapes in rows of equal height (or columns of equal
// width), each row justified to the area's width with the spacing between, the rows together filling
// its height. A photo is never stretched: its frame differs from its shape only by cropping, the same
// share for every photo, and never more than kMostCrop of a photo; when the photos cannot fill the
// area within that, the arrangement keeps the crop and leaves a margin around itself instead.
//
// The order of the photos is shuffled by a seed, so the same seed gives the same arrangement; the
// number of rows (or columns) is chosen for the least cropping, and "more" or "fewer" shifts it.

#include <cstdint>
#include <vector>

namespace kelmora {

constexpr double kMostCrop = 0.20;

struct CollageRect {
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    friend bool operator==(const CollageRect&, const CollageRect&) = default;
};

struct CollageRequest {
    std::vector<double> aspects; // each photo's width / height as it stands upright; above 0
    CollageRect area;            // inside the outer margin
    double spacing = 0.0;        // between two frames, along both axes
    std::uint32_t seed = 1;
    int densityShift = 0; // + more rows or columns, - fewer
};

struct CollagePlacement {
    int photo = 0;     // index into the request's aspects
    CollageRect frame; // where it stands in the area's coordinates
    CollageRect crop;  // the part of the photo shown, in fractions of its width and height
};

struct CollageLayout {
    std::vector<CollagePlacement> placements; // in the shuffled order, row by row
    int lines = 0;          // rows, or columns when `byColumns`
    bool byColumns = false;
    // True when the area could hold no arrangement at all (no photos, no room).
    bool empty() const { return placements.empty(); }
};

CollageLayout arrangeCollage(const CollageRequest& request);

// The arrangement with the photos of placements `a` and `b` exchanged: the frames stay, each photo
// cropped anew to its new frame's shape (`aspects` as in the request).
void swapCollagePhotos(CollageLayout& layout, const std::vector<double>& aspects, std::size_t a, std::size_t b);

// How good an arrangement is: the share of the area inside the margins (less the spacing between the
// frames) the photos cover, and the share of each photo cropped away.
struct CollageQuality {
    double coverage = 0.0;
    double largestCrop = 0.0;
    double meanCrop = 0.0;
    bool overlaps = false;
};
CollageQuality collageQuality(const CollageRequest& request, const CollageLayout& layout);

// The share of a photo of shape `aspect` that a frame of shape `frameAspect` crops away.
double cropLoss(double aspect, double frameAspect);

} // namespace kelmora
