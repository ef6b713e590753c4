#!/usr/bin/python3
"""Arranges photos of the given sizes with PhotoCollage's own layout code, as its window does
(the number of columns from the photos' shapes, a shuffled order, the columns evened out, the page
scaled to fit), and prints each cell and the photo's extent behind it, one line each:
"x y w h content_x content_y content_w content_h".

Usage: photocollage_layout.py PAGE_W PAGE_H SEED W,H [W,H ...]
Needs Debian's `photocollage` package (apt install photocollage); exits with 2 when it is absent.
"""
import math
import random
import sys

try:
    from photocollage import collage
except ImportError:
    sys.exit(2)


def main():
    page_w, page_h, seed = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
    random.seed(seed)
    photos = []
    for i, size in enumerate(sys.argv[4:]):
        w, h = (int(v) for v in size.split(","))
        photos.append(collage.Photo("photo-%d" % i, w, h))
    # What PhotoCollage's window does to make a page (UserCollage.make_page, render_preview).
    ratio = page_h / page_w
    avg_ratio = sum(1.0 * p.h / p.w for p in photos) / len(photos)
    no_cols = int(round(math.sqrt(avg_ratio / ratio * 2 * len(photos))))
    page = collage.Page(1.0, ratio, max(1, no_cols))
    random.shuffle(photos)
    for photo in photos:
        page.add_cell(photo)
    page.adjust()
    page.target_ratio = ratio
    page.adjust_cols_heights()
    page.scale_to_fit(page_w, page_h)
    for col in page.cols:
        for cell in col.cells:
            if cell.is_extension():
                continue
            cx, cy, cw, ch = cell.content_coords()
            print(cell.x, cell.y, cell.w, cell.h, cx, cy, cw, ch)


main()
