#pragma once
// File > New Collage and Insert > Collage: the photos chosen (files and whole folders), read in the
// background with a progress bar and Cancel while the window stays free; the arrangement shown on the
// page as it will be, with Shuffle, more or fewer rows (or columns), the spacing, the margin, a
// border and rounded or square corners; a photo dragged onto another changes places with it. Insert
// puts the collage into the document as one undo step.

#include "collage/CollageDocument.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <atomic>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kelmora {

class EditContext;
class Workbench;
class CollagePreview;

class CollageDialog : public QDialog {
    Q_OBJECT
public:
    // `document` gives the page and the unit; it is only read. With `selection`, the area its selected
    // items take, the collage may fill that area instead of the page.
    CollageDialog(const ItemList& document, QWidget* parent = nullptr,
                  const std::optional<CollageRect>& selection = std::nullopt);
    ~CollageDialog() override;

    // Reads the photos in the background: the arrangement is shown once their sizes are read, and each
    // photo's thumbnail as soon as it is made.
    void addPhotos(const QStringList& filesAndFolders);
    // Waits for the reading and the thumbnails to end (the tests).
    void waitForPhotos();
    void cancelReading();

    void shuffle();
    void changeDensity(int by);
    void swapPhotos(std::size_t a, std::size_t b);

    const std::vector<CollagePhoto>& photos() const { return photos_; }
    const CollageLayout& layout() const { return layout_; }
    CollageStyle style() const;
    // The area to fill when it is not the page: the selection's, when chosen.
    std::optional<CollageRect> area() const;
    std::uint32_t seed() const { return seed_; }
    QLabel* status() const { return status_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* moreButton() const { return more_; }
    QDoubleSpinBox* spacingBox() const { return spacing_; }
    QDoubleSpinBox* marginBox() const { return margin_; }
    QCheckBox* roundedCornersBox() const { return rounded_; }
    QDoubleSpinBox* cornerRadiusBox() const { return cornerRadius_; }
    QComboBox* fillBox() const { return fill_; }

signals:
    void photosRead();

private:
    struct Reading;
    void photosArranged(const CollagePhotos& read, const std::vector<QImage>& thumbnails);
    void thumbnailMade(std::size_t photo, const QImage& thumbnail, int done, int total);
    void readingEnded();
    void arrange();
    void chooseFiles(bool folder);
    void chooseBorderColour();

    const ItemList& document_;
    std::vector<CollagePhoto> photos_;
    std::vector<QImage> thumbnails_;
    QStringList unreadable_;
    CollageLayout layout_;
    std::uint32_t seed_ = 1;
    int densityShift_ = 0;
    // The photos swapped since the last shuffle, and the rows (or columns) they were swapped in.
    std::vector<std::pair<std::size_t, std::size_t>> swaps_;
    std::tuple<int, bool, std::size_t> swappedIn_;
    std::int32_t borderColour_ = 0xFFFFFF;
    std::shared_ptr<Reading> reading_;
    bool readingSizes_ = false; // until the photos' sizes are read, there is nothing to insert

    CollagePreview* preview_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* more_ = nullptr;
    QPushButton* fewer_ = nullptr;
    QPushButton* shuffle_ = nullptr;
    QPushButton* insert_ = nullptr;
    QDoubleSpinBox* spacing_ = nullptr;
    QDoubleSpinBox* margin_ = nullptr;
    QDoubleSpinBox* border_ = nullptr;
    QCheckBox* rounded_ = nullptr;
    QDoubleSpinBox* cornerRadius_ = nullptr;
    std::optional<CollageRect> selection_;
    QComboBox* fill_ = nullptr; // only with a selection
};

// Shows the dialog over the workbench; Insert puts the collage into `window`'s document, or into a new
// document when `window` is null (File > New Collage).
void openCollage(Workbench& workbench, EditContext* window);

// Registers File > New Collage and Insert > Collage with the main window.
void installCollage(Workbench& workbench);

} // namespace kelmora
