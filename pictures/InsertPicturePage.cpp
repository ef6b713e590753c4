/*
 * Provides the host page where the user outlines clips on a picture and inserts them into a
 * document. The page also offers free functions that place a whole picture and derive clip effects
 * from the settings, and it registers the page factories with the workbench. The page lays out a
 * zoom row, a tool row, a hints panel and the clip canvas in a scroll area, beside a
 * FrameSidePanel. For a new picture, decoding waits for a single-shot timer started on the first
 * show, and decodeNow opens the file only once. pictureChanged updates the zoom display and the
 * canvas, while clipsChanged updates the buttons, side panel and hints from the frame's clips.
 * insertNow places the clips into the target document, and showInserted then refreshes that
 * document.
 */
#include "pictures/InsertPicturePage.h"

#include "shell/CommandHooks.h"
#include "shell/Workbench.h"

#include "core/ItemKinds.h"
#include "core/Modes.h"
#include "edit/BringIntoPage.h"
#include "shell/EditContext.h"
#include "guidance/GuidancePages.h"
#include "guidance/Linehelp.h"
#include "pictures/ClipCanvas.h"
#include "pictures/FrameSidePanel.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "shell/HostPageTable.h"
#include "shell/Messages.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <random>

namespace kelmora {

namespace {

// An icon of a glyph, for the buttons the icon set has no picture for.
QIcon glyphIcon(QChar glyph) {
    // Draws the glyph centred at 18 pixels on a transparent 24 by 24 pixmap.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(glyph));
    return QIcon(pixmap);
}

constexpr int kClipHintsWidth = 220;

// A single generator, seeded once from random_device, serves every picture id drawn in this file.
std::mt19937& pictureIdRandom() {
    static std::mt19937 random{std::random_device{}()};
    return random;
}

// The document after an insertion: marked changed, drawn again, its new pictures selected.
void showInserted(EditContext& window) {
    // Marks the document changed, repaints it, switches to picture selection and asks for the clip
    // guidance page. That page is given the last selected item, or null when nothing is selected.
    window.documentEdited();
    window.repaintAll();
    window.setMode(modes::PicturesSelected);
    window.updateOverlay();
    // The clip page is about the newest of the inserted items.
    const std::vector<itemRec_t*> inserted = window.document().selectedItems();
    window.requestGuidance(guidance::ClipsInsertedPage, modes::Pointer, inserted.empty() ? nullptr : inserted.back());
}

// The part of the page the window shows: new pictures go where the user looks. A photo of a camera's
// size on a postcard would otherwise reach far off the page with its markers.
Rect shownPartOfPage(EditContext& window) {
    // Intersects the page with the shown rectangle. For example, page 0..1000 and view 800..1200
    // give 800..1000. With no overlap the whole page is used.
    const Rect page = pageRectOf(window.document());
    const Rect shown = window.shownDocumentRect();
    const Rect part{std::max(page.left, shown.left), std::max(page.top, shown.top), std::min(page.right, shown.right),
                    std::min(page.bottom, shown.bottom)};
    return part.right > part.left && part.bottom > part.top ? part : page;
}

// Dropped pictures keep to the drop point, so only their size is fitted to what is shown.
void fitIntoShownPage(EditContext& window, const std::vector<itemRec_t*>& placed) {
    const Rect area = shownPartOfPage(window);
    for (itemRec_t* item : placed)
        fitPictureInto(*item, area, window.document().screen());
}

// Each new picture a step clear of the last, a step the user sees whatever the zoom.
void placeInShownPage(EditContext& window, const std::vector<itemRec_t*>& placed) {
    const double zoom = window.view().screenZoom();
    // Dividing by the zoom keeps the on-screen step the same: at zoom 2 the document step is half
    // of kNewPictureStep. A zoom that is not positive counts as 1, and the step is never below 1.
    const auto step = std::int32_t(std::lround(kNewPictureStep / (zoom > 0.0 ? zoom : 1.0)));
    placeNewPictures(window.document(), placed, shownPartOfPage(window), std::max(1, step));
}

void warn(const QString& title, Str text) {
    messageAsker().ask(title, uiText(text), QMessageBox::Warning, QMessageBox::Ok);
}

} // namespace

InsertPicturePage::InsertPicturePage(Workbench& workbench, FrameMode mode, const QString& path,
                                     std::int32_t docNumber, QWidget* parent)
    : HostPage(parent), workbench_(workbench), params_(workbench.params()), mode_(mode), path_(path),
      docNumber_(docNumber) {
    auto* layout = new QHBoxLayout(this);

    auto* zoomRow = new QHBoxLayout();
    zoomRow->addWidget(new QLabel(uiText(Str::FrameZoom), this));
    percent_ = new QLabel(this);
    percent_->setMinimumWidth(48);
    zoomRow->addWidget(percent_);
    zoomBar_ = new QSlider(Qt::Horizontal, this);
    // The bar runs in percent, and a value of 0 is treated as 1% wherever it is read.
    zoomBar_->setRange(0, 300);
    zoomBar_->setTickInterval(25);
    zoomBar_->setTickPosition(QSlider::TicksBelow);
    zoomBar_->setTracking(true);

    // Stores each button in buttons_ under its Button index, which button() and the connections
    // below rely on.
    const auto makeButton = [this](Button which, const QIcon& icon, Str hint) {
        auto* button = new QToolButton(this);
        button->setIcon(icon);
        button->setToolTip(uiText(hint));
        button->setAutoRaise(true);
        buttons_[which] = button;
        return button;
    };
    const auto svg = [](const char* name) { return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name))); };
    zoomRow->addWidget(makeButton(btZoomOut, svg("zoomout"), Str::FrameZoomOut));
    zoomRow->addWidget(zoomBar_, 1);
    zoomRow->addWidget(makeButton(btZoomIn, svg("zoomin"), Str::FrameZoomIn));

    auto* toolRow = new QHBoxLayout();
    toolRow->addWidget(makeButton(btSelect, svg("pointer"), Str::FrameHintSelect));
    toolRow->addWidget(makeButton(btOutline, svg("rectangle"), Str::FrameHintOutline));
    toolRow->addWidget(makeButton(btOutlineRound, svg("circle"), Str::FrameHintOutlineRound));
    toolRow->addWidget(makeButton(btErase, svg("erase"), Str::FrameHintErase));
    toolRow->addWidget(makeButton(btMirror, glyphIcon(QChar(0x21C6)), Str::FrameHintMirror));
    toolRow->addWidget(makeButton(btFlip, glyphIcon(QChar(0x21C5)), Str::FrameHintFlip));
    toolRow->addWidget(makeButton(btRotateLeft, glyphIcon(QChar(0x21BB)), Str::FrameHintRotate));
    toolRow->addWidget(makeButton(btRotateRight, glyphIcon(QChar(0x21BA)), Str::FrameHintRotate));
    toolRow->addWidget(makeButton(btUndo, svg("undo"), Str::FrameHintUndo));
    toolRow->addWidget(makeButton(btRedo, svg("redo"), Str::FrameHintRedo));
    toolRow->addWidget(makeButton(btRepaint, svg("repaint"), Str::FrameHintRepaint));
    // Only the three tool buttons keep a checked state, and clipsChanged sets it from the canvas's
    // tool.
    for (Button b : {btSelect, btOutline, btOutlineRound})
        buttons_[b]->setCheckable(true);
    toolRow->addStretch(1);

    panel_ = new FrameSidePanel(params_, this);
    connect(panel_, &FrameSidePanel::customizeRequested, this, [this](int code) { workbench_.openPage(code); });
    insertChoice_ = panel_->insertChoice();
    summary_ = panel_->summary();
    guidance_ = panel_->guidance();

    canvas_ = new ClipCanvas(frame_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(canvas_);
    scroll_->setWidgetResizable(false);

    auto* pictureSide = new QVBoxLayout();
    pictureSide->addLayout(zoomRow);
    pictureSide->addLayout(toolRow);
    // The clip hints panel stands beside the picture, in place of nothing, while it is wanted.
    auto* pictureRow = new QHBoxLayout();
    LinehelpActions hintActions;
    // A pointer request switches to the select tool and selects the newest clip, if any clip
    // exists. A tools request hides the hints.
    hintActions.request = [this](const GuidancePage&, int, int request) {
        if (request == guidance::ClipFramePointer) {
            // "here": the pointer, with the last clip selected to be moved or sized.
            canvas_->setTool(toolSelect);
            if (!frame_.clips().empty())
                canvas_->selectClip(int(frame_.clips().size()) - 1);
        } else if (request == guidance::ClipFrameTools) {
            hints_->hide();
        }
    };
    hints_ = new TLinehelp(params_, std::move(hintActions), this);
    hints_->setFixedWidth(kClipHintsWidth);
    hints_->hide();
    pictureRow->addWidget(hints_);
    pictureRow->addWidget(scroll_, 1);
    pictureSide->addLayout(pictureRow, 1);
    layout->addLayout(pictureSide, 1);
    layout->addWidget(panel_);

    connect(zoomBar_, &QSlider::valueChanged, this, [this](int value) {
        // Moving the bar only tells the zoom it would give; letting go applies it.
        if (zoomBar_->isSliderDown())
            percent_->setText(QString::number(std::max(1, value)) + u'%');
    });
    connect(zoomBar_, &QSlider::sliderReleased, this,
            [this] { applyZoom(std::max(1, zoomBar_->value()) / 100.0); });
    // Deferring to the event loop lets the bar's value settle after the action before it is read.
    connect(zoomBar_, &QSlider::actionTriggered, this, [this](int action) {
        // Clicks and keys on the bar move it without a drag: they apply at once.
        if (action != QAbstractSlider::SliderMove)
            QTimer::singleShot(0, this, [this] { applyZoom(std::max(1, zoomBar_->value()) / 100.0); });
    });
    connect(buttons_[btZoomOut], &QToolButton::clicked, this, [this] {
        // Rounds the current zoom to whole percent before taking the next step out; the zoom-in
        // button does the same.
        applyZoom(zoomOutStep(int(std::lround(frame_.zoom() * 100))) / 100.0);
    });
    connect(buttons_[btZoomIn], &QToolButton::clicked, this, [this] {
        applyZoom(zoomInStep(int(std::lround(frame_.zoom() * 100))) / 100.0);
    });
    connect(buttons_[btSelect], &QToolButton::clicked, this, [this] { canvas_->setTool(toolSelect); });
    connect(buttons_[btOutline], &QToolButton::clicked, this, [this] { canvas_->setTool(toolOutline); });
    connect(buttons_[btOutlineRound], &QToolButton::clicked, this, [this] { canvas_->setTool(toolOutlineRound); });
    connect(buttons_[btErase], &QToolButton::clicked, this, [this] { canvas_->eraseSelected(); });
    connect(buttons_[btMirror], &QToolButton::clicked, this, [this] { transform(&PictureFrame::mirror); });
    connect(buttons_[btFlip], &QToolButton::clicked, this, [this] { transform(&PictureFrame::flip); });
    connect(buttons_[btRotateLeft], &QToolButton::clicked, this, [this] { transform(&PictureFrame::rotateLeft); });
    connect(buttons_[btRotateRight], &QToolButton::clicked, this, [this] { transform(&PictureFrame::rotateRight); });
    // Undo and redo change the frame directly, so the canvas is told to refresh afterwards.
    connect(buttons_[btUndo], &QToolButton::clicked, this, [this] {
        frame_.history().undo();
        canvas_->pictureChanged();
    });
    connect(buttons_[btRedo], &QToolButton::clicked, this, [this] {
        frame_.history().redo();
        canvas_->pictureChanged();
    });
    connect(buttons_[btRepaint], &QToolButton::clicked, this, [this] { canvas_->update(); });
    // Index 1 selects the outline tool, index 2 the round outline tool, and anything else the
    // pointer. The index is also stored as the frame's insert mode.
    connect(insertChoice_, &QComboBox::activated, this, [this](int index) {
        canvas_->setTool(index == 1 ? toolOutline : index == 2 ? toolOutlineRound : toolSelect);
        frame_.setInsertMode(index);
    });
    // The "insert" link inserts, and hides the host only when insertNow allows closing. Any other
    // link, which is the "clips" anchor, picks the outline tool.
    connect(guidance_, &QLabel::linkActivated, this, [this](const QString& link) {
        if (link == u"insert") {
            if (confirm())
                emit hideHostRequested();
        } else {
            canvas_->setTool(toolOutline);
        }
    });
    connect(canvas_, &ClipCanvas::clipsChanged, this, &InsertPicturePage::clipsChanged);

    // The first decode waits kFirstDecodeDelayMs after the page is shown, and the timer fires only
    // once.
    decodeTimer_.setSingleShot(true);
    decodeTimer_.setInterval(kFirstDecodeDelayMs);
    connect(&decodeTimer_, &QTimer::timeout, this, &InsertPicturePage::decodeNow);
    // Shows the starting zoom even before any picture is decoded.
    pictureChanged();
}

QToolButton* InsertPicturePage::button(std::int32_t which) const {
    // Returns null for any index outside 0..btCount-1.
    return which >= 0 && which < btCount ? buttons_[which] : nullptr;
}

void InsertPicturePage::showEvent(QShowEvent* event) {
    HostPage::showEvent(event);
    // Only a new picture that has not been decoded starts the timer, and a timer already running
    // is left alone.
    if (!decoded_ && mode_ == FrameMode::newPicture && !decodeTimer_.isActive())
        decodeTimer_.start();
}

void InsertPicturePage::decodeNow() {
    decodeTimer_.stop();
    // decoded_ limits the page to one decode, whatever calls this method.
    if (decoded_)
        return;
    decoded_ = true;
    // Passes the viewport size plus the scroll bar thicknesses, and the bar thicknesses on their
    // own, to openFile.
    const QSize view = scroll_->viewport()->size();
    const QSize bars(scroll_->verticalScrollBar()->sizeHint().width(),
                     scroll_->horizontalScrollBar()->sizeHint().height());
    const PictureStatus status = frame_.openFile(path_, view + bars, bars);
    // Only the not-valid and too-complex outcomes warn; any other status opens silently.
    if (status == PictureStatus::notValid || status == PictureStatus::tooComplex)
        warn(QFileInfo(path_).completeBaseName(),
             status == PictureStatus::tooComplex ? Str::PictureTooComplex : Str::PictureNotValid);
    if (frame_.referencesLeftOut() > 0)
        messageAsker().ask(QFileInfo(path_).completeBaseName(),
                           uiText(Str::PictureReferencesLeftOut).arg(frame_.referencesLeftOut()),
                           QMessageBox::Information, QMessageBox::Ok);
    pictureChanged();
}

// A page opened on an existing clip decodes no file: it starts with the pointer tool and the first
// clip selected.
void InsertPicturePage::openedOnClip() {
    decoded_ = true;
    canvas_->setTool(toolSelect);
    if (!frame_.clips().empty())
        canvas_->selectClip(0);
    pictureChanged();
}

void InsertPicturePage::applyZoom(double zoom) {
    frame_.setZoom(zoom);
    pictureChanged();
}

void InsertPicturePage::transform(void (PictureFrame::*action)()) {
    (frame_.*action)();
    pictureChanged();
}

void InsertPicturePage::pictureChanged() {
    const int percent = frame_.zoomPercent();
    percent_->setText(QString::number(percent) + u'%');
    // Blocks the bar's signals so that setting its value here does not feed back into the zoom
    // handlers.
    const QSignalBlocker quiet(zoomBar_);
    zoomBar_->setValue(int(std::lround(frame_.zoom() * 100)));
    canvas_->pictureChanged();
}

void InsertPicturePage::clipsChanged() {
    const std::int32_t tool = canvas_->tool();
    // The select button also counts as checked while a clip is being dragged.
    buttons_[btSelect]->setChecked(tool == toolSelect || tool == toolDragClip || tool == toolDragRoundClip);
    buttons_[btOutline]->setChecked(tool == toolOutline);
    buttons_[btOutlineRound]->setChecked(tool == toolOutlineRound);
    buttons_[btErase]->setVisible(canvas_->selectedClip() >= 0);
    buttons_[btUndo]->setEnabled(frame_.history().canUndo());
    buttons_[btRedo]->setEnabled(frame_.history().canRedo());
    const std::vector<FrameClip>& clips = frame_.clips();
    // The summary splits clips into rectangular and round ones. For example, three clips with one
    // round show 2 and 1.
    const auto round = std::count_if(clips.begin(), clips.end(), [](const FrameClip& c) { return c.round; });
    const auto rectangular = qsizetype(clips.size()) - round;
    panel_->insertBox()->setVisible(clips.empty());
    insertChoice_->setCurrentIndex(std::clamp(int(frame_.insertMode()), 0, 2));
    // The guidance shows only while there are no clips and the insert mode is the whole picture.
    guidance_->setVisible(clips.empty() && frame_.insertMode() == insertWhole);
    // After the first clip outlined here the hints tell how to go on, while their switch is on.
    if (isVisible() && clipCount_ == 0 && clips.size() == 1 && hintSwitchOn(params_.state.hintFlags, guidance::ClipOutlinePage)) {
        hints_->showGuidancePage(guidance::ClipOutlinePage);
        hints_->show();
    }
    clipCount_ = clips.size();
    summary_->setVisible(!clips.empty());
    summary_->setText(uiText(Str::FrameSummary) + QStringLiteral(": ") + QString::number(rectangular) +
                      QStringLiteral("   ") + uiText(Str::FrameRectangularCount) + QStringLiteral(", ") +
                      QString::number(round) + QStringLiteral("   ") + uiText(Str::FrameRoundCount));
}

// Returning true lets the caller close the page. insertNow returns false only when the picture
// could not be stored, so the clips stay open for another try.
bool InsertPicturePage::confirm() {
    return insertNow();
}

bool InsertPicturePage::insertNow() {
    // An empty frame has nothing to insert and the page may close.
    if (frame_.empty())
        return true;
    EditContext* window = nullptr;
    // A new picture falls back from its own document to the active one and then to a new document.
    // Clip edits go only to the document they came from.
    if (mode_ == FrameMode::newPicture) {
        window = workbench_.findDocument(docNumber_);
        if (!window)
            window = workbench_.activeDocument();
        // No document any more: a new one, as opening a picture makes, rather than losing the clips.
        if (!window)
            window = workbench_.newDocument();
    } else {
        window = workbench_.findDocument(docNumber_);
    }
    const QString title = QFileInfo(frame_.path()).completeBaseName();
    if (!window) {
        warn(title, Str::FrameClipGone);
        return true;
    }
    // The id is drawn with every open document's items in view.
    const std::int32_t id = newPictureId(openDocumentLists(workbench_), pictureIdRandom());
    std::vector<itemRec_t*> placed;
    // Only a successful insertion reaches showInserted; every other outcome returns from within
    // the switch.
    switch (frame_.insert(window->document(), id, clipEffectsOf(params_.state), &placed)) {
    case InsertOutcome::inserted:
        // A clip edited in place keeps the size the user gave it.
        if (frame_.mode() != FrameMode::editClip)
            placeInShownPage(*window, placed);
        break;
    case InsertOutcome::pictureNotStored:
        // The file changed or went away since it was shown: nothing placed, the clips kept.
        warn(title, Str::FrameNotStored);
        return false;
    case InsertOutcome::clipGone:
        warn(title, Str::FrameClipGone);
        return true;
    case InsertOutcome::nothingToInsert:
        return true;
    }
    showInserted(*window);
    return true;
}

ClipEffects clipEffectsOf(const currentState_t& state) {
    ClipEffects look;
    look.framed = state.clframe != 0;
    look.frameWidthMm = state.frwidth;
    look.frameColour = state.frcolor;
    look.shadowElevation = state.shpict.elevation;
    look.shadowFade = state.shpict.fade;
    look.shadowLightness = state.shpict.lightness;
    // Clamps the surface into a byte. For example, 300 becomes 255 and -5 becomes 0.
    look.surface = std::uint8_t(std::clamp(state.frplas, 0, 255));
    return look;
}

// Returns an empty string on success, or the message text of the failure.
QString placeWholePicture(EditContext& window, const QString& path, const std::vector<const ItemList*>& open,
                          const currentState_t& state, std::optional<Point> centre) {
    PictureFrame frame;
    // The zoom a frame as large as the window's view would pick first, in logical pixels: on a screen
    // with a pixel ratio the canvas has that many times the pixels, the picture the same size.
    const double ratio = std::max(1.0, window.view().pixelRatio);
    const QSize view(std::max(1, int(window.canvas().image.width() / ratio)),
                     std::max(1, int(window.canvas().image.height() / ratio)));
    if (const PictureStatus status = frame.openFile(path, view, {}); status != PictureStatus::decoded)
        return uiText(status == PictureStatus::tooComplex ? Str::PictureTooComplex : Str::PictureNotValid);
    std::vector<itemRec_t*> placed;
    if (frame.insert(window.document(), newPictureId(open, pictureIdRandom()), clipEffectsOf(state), &placed) !=
        InsertOutcome::inserted)
        return uiText(Str::FrameNotStored);
    // A dropped picture is first sized to the shown part, then centred on the drop point, then
    // fitted into the page. Without a drop point, pictures are placed a step apart.
    if (centre) {
        // Where the user let go of it, as far as the page allows, no larger than what is shown.
        const ScreenResolution& screen = window.document().screen();
        fitIntoShownPage(window, placed);
        for (itemRec_t* item : placed) {
            centrePictureOn(*item, *centre, screen);
            fitPictureInto(*item, pageRectOf(window.document()), screen);
        }
    } else {
        placeInShownPage(window, placed);
    }
    showInserted(window);
    return {};
}

std::vector<const ItemList*> openDocumentLists(Workbench& workbench) {
    std::vector<const ItemList*> lists;
    // Collects one item list per open document, in the workbench's order.
    for (EditContext* window : workbench.openDocuments())
        lists.push_back(&window->document());
    return lists;
}

void installPictureCommands(Workbench& workbench) {
    HostPageRegistry& pages = workbench.pages();
    pages.add(pages::InsertPicture, [&workbench](const HostPageArgs& args, QWidget* parent) -> HostPage* {
        // An insert-picture page needs a file path; a blank path creates no page.
        if (args.text.trimmed().isEmpty())
            return nullptr;
        return new InsertPicturePage(workbench, FrameMode::newPicture, args.text, args.number, parent);
    });
    // The same factory serves both clip codes and differs only in the frame mode it passes.
    for (const int code : {pages::EditClip, pages::NewClipFromClip}) {
        const FrameMode mode = code == pages::EditClip ? FrameMode::editClip : FrameMode::newClip;
        pages.add(code, [&workbench, mode](const HostPageArgs& args, QWidget* parent) -> HostPage* {
            EditContext* window = workbench.findDocument(args.number);
            if (!window)
                return nullptr;
            const itemRec_t* clip = selectedPictureClip(window->document());
            if (!clip)
                return nullptr;
            auto* page = new InsertPicturePage(workbench, mode, {}, args.number, parent);
            // If the selected clip cannot be opened, the page is deleted and no page is shown.
            if (!page->frame().openClip(window->document(), *clip, mode)) {
                delete page;
                return nullptr;
            }
            page->openedOnClip();
            return page;
        });
    }
    // The command hook opens the given page for the window's document, with the caption as its
    // text.
    workbench.commands().openClipFrame = [&workbench](EditContext& window, int page, const QString& caption) {
        workbench.openPage(page, window.docNumber(), caption);
    };
}

} // namespace kelmora
