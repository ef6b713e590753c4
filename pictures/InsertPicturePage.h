#pragma once
// The insert-picture frame (pages 51, 52 and 53 of the large host): a picture to zoom, mirror, flip
// and turn, clips to outline on it, and "Insert", which places the whole picture or every clip in a
// document. Page 51 opens on a picture file; "Edit this clip" (52) and "Insert new clip" (53) open on
// the picture of a document's selected clip.

#include "pictures/PictureFrame.h"
#include "shell/HostPage.h"

#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QScrollArea;
class QSlider;
class QToolButton;

namespace kelmora {

class TLinehelp;

class ClipCanvas;
class FrameSidePanel;
class EditContext;
class TParams;
class Workbench;
struct currentState_t;


// The picture is decoded this long after the frame shows, so the host is up before the wait.
constexpr int kFirstDecodeDelayMs = 100;

class InsertPicturePage : public HostPage {
    Q_OBJECT
public:
    // New picture: `path` is the file. Edit clip and new clip: `docNumber` and its selected clip,
    // which the frame has already opened (openClip).
    InsertPicturePage(Workbench& workbench, FrameMode mode, const QString& path, std::int32_t docNumber,
                      QWidget* parent = nullptr);

    QSize preferredSize() const override { return {960, 680}; }
    bool confirm() override;

    PictureFrame& frame() { return frame_; }
    ClipCanvas* canvas() const { return canvas_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QLabel* percentLabel() const { return percent_; }
    QSlider* zoomBar() const { return zoomBar_; }
    QToolButton* button(std::int32_t which) const;
    QComboBox* insertChoice() const { return insertChoice_; }
    QLabel* summary() const { return summary_; }
    QLabel* guidance() const { return guidance_; }
    // The hints panel beside the picture after the first clip (its hint switch on), or null.
    TLinehelp* hints() const { return hints_; }
    FrameSidePanel* sidePanel() const { return panel_; }
    // Decodes the picture now (the page's 100 ms timer does it otherwise).
    void decodeNow();
    // Edit clip and new clip: the frame was opened on the clip's picture, nothing waits to decode.
    void openedOnClip();

    // The tool buttons, for button().
    enum Button : std::int32_t {
        btSelect, btOutline, btOutlineRound, btErase, btMirror, btFlip, btRotateLeft, btRotateRight,
        btUndo, btRedo, btRepaint, btZoomOut, btZoomIn, btCount
    };

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyZoom(double zoom);
    void pictureChanged();
    void clipsChanged();
    void transform(void (PictureFrame::*action)());
    bool insertNow();

    Workbench& workbench_;
    TParams& params_;
    PictureFrame frame_;
    FrameMode mode_;
    QString path_;
    std::int32_t docNumber_;
    bool decoded_ = false;
    QTimer decodeTimer_;
    ClipCanvas* canvas_;
    QScrollArea* scroll_;
    QLabel* percent_;
    QSlider* zoomBar_;
    QToolButton* buttons_[btCount] = {};
    FrameSidePanel* panel_;
    QComboBox* insertChoice_;
    QLabel* summary_;
    QLabel* guidance_;
    TLinehelp* hints_ = nullptr;
    std::size_t clipCount_ = 0;
};

// The frame and shadow settings the frame gives the clips it inserts.
ClipEffects clipEffectsOf(const currentState_t& state);

// Places the whole picture at `path` in the window's document at its first zoom, as the frame's
// "Insert" would without a clip (several dropped pictures), made smaller to fit the part of the page
// the window shows when it is larger, and centred on `centre` (document pixels) when one is given,
// else placed as the frame's "Insert" places it. Returns the warning to show, or nothing.
QString placeWholePicture(EditContext& window, const QString& path, const std::vector<const ItemList*>& open,
                          const currentState_t& state, std::optional<Point> centre = {});

// Every open document, for the picture numbers that must differ from all of theirs.
std::vector<const ItemList*> openDocumentLists(Workbench& workbench);

// Registers pages 51, 52 and 53 with the large host, and the main window's command that opens the
// frame on a selected clip.
void installPictureCommands(Workbench& workbench);

} // namespace kelmora
