/*
 * A document window: it owns a document list, a DocumentView that paints it, and a CanvasEditor
 * with its text and barcode tools. It takes the mode, parameters and command refresh from the host
 * that DocumentWindows gives it. Most commands follow one order: prepareCommand ends the paste
 * placement and any progressive repaint, a list operation runs with hooks_, documentEdited or
 * settleModified sets the header's modified flag, the view repaints, and afterCommand refreshes
 * the markers and the host's commands. Repaint requests from list operations are merged into one
 * pending rectangle and served by a zero-delay timer. One clipboard list is shared by every
 * window.
 */
#include "app/Sandbox.h"

#include "app/DocumentView.h"
#include "app/WheelNavigation.h"
#include "barcode/BarcodeTool.h"
#include "edit/KeyboardEdits.h"
#include "app/DocumentWindows.h"
#include "app/PaintSurface.h"
#include "core/Clipboard.h"
#include "core/History.h"
#include "core/ItemKinds.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "edit/BringIntoPage.h"
#include "edit/CanvasEditor.h"
#include "edit/HandleEditor.h"
#include "edit/TextTool.h"
#include "edit/PastePlacement.h"
#include "finetune/PictureTurns.h"
#include "guidance/GuidancePages.h"
#include "pagesetup/CanvasGridlines.h"
#include "pagesetup/NewFiles.h"
#include "pictures/InsertPicturePage.h"
#include "pictures/PictureCodecs.h"
#include "render/EffectHooks.h"
#include "render/PicturePainter.h"
#include "render/TextRenderer.h"
#include "settings/QtText.h"
#include "shell/CommandHooks.h"
#include "shell/HostPageTable.h"
#include "shell/Messages.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace kelmora {

namespace {


// The one internal clipboard of the run.
ItemList& sharedClipboard() {
    // A function-local static: it is made on first use, and every window gets this same list, so a
    // copy in one window can be pasted in another.
    static ItemList list;
    return list;
}

} // namespace

// When the host's parameters have no positive horizontal resolution, the document gets a default
// ScreenResolution.
TSandbox::TSandbox(DocumentWindows& windows, std::int32_t docNumber, QWidget* parent)
    : QWidget(parent), windows_(windows),
      document_(windows.host().params().state.dpiX > 0
                    ? ScreenResolution{double(windows.host().params().state.dpiX),
                                       double(windows.host().params().state.dpiY)}
                    : ScreenResolution{}),
      docNumber_(docNumber) {
    // Closing hides the window without deleting it; closeEvent tells windows_ about the close
    // instead.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
    view_ = std::make_unique<DocumentView>(document_, standardPaintHooks(), this);
    view_->setSmoothScreen(windows.host().params().state.smoothScreen != 0);
    // Zooming with the wheel goes through setZoom, like any other zoom change, and then tells the
    // host so the main window shows the new zoom.
    new WheelNavigator(*view_, [this](double zoom) {
        setZoom(zoom);
        host().zoomChanged(zoom);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_.get());

    // hooks_ must be set before any list operation runs; the editor and its tools are made after
    // it.
    installHooks();
    CanvasEditorHooks editorHooks;
    // A double-click on a picture opens the insert-picture frame on it, to change its clip.
    editorHooks.openPictureFineTune = [this](itemRec_t& clip) {
        const itemRec_t* source = findPicture(document_, clip.body.pictureId);
        const MainCommandHooks* commands = host().commandHooks();
        if (source && commands && commands->openClipFrame)
            commands->openClipFrame(*this, pages::EditClip, QString::fromStdU16String(getText(*source)));
    };
    editorHooks.startTextEditing = [this](itemRec_t& text) { textTool_->startEditing(text); };
    editor_ = std::make_unique<CanvasEditor>(*this, std::move(editorHooks));
    // Pictures outside groups mirror, flip and turn by their own rule: signs, source corners, turn.
    editor_->handleEditor().transformPicture = [this](itemRec_t& picture, SelectionTransform transform) {
        turnPicture(picture, transform, document_.screen());
    };
    TextToolHooks textHooks;
    textHooks.hideMarkers = [this] { editor_->markers().clear(); updateOverlay(); };
    textHooks.showMarkers = [this] { editor_->refreshMarkers(); };
    // addTool hands back the tool as its base type. It was made as a TextTool, so the cast holds,
    // and textTool_ keeps that pointer for the caret and open-text queries.
    textTool_ = static_cast<TextTool*>(&editor_->addTool(std::make_unique<TextTool>(*this, std::move(textHooks))));
    editor_->addTool(std::make_unique<BarcodeTool>(*this));

    // Single shot and started from activated(), so the tool is made ready a short time after the
    // window comes to the front.
    reselectTimer_.setSingleShot(true);
    reselectTimer_.setInterval(kReselectToolDelayMs);
    connect(&reselectTimer_, &QTimer::timeout, this, [this] {
        // The line or text tool is made ready for this window, unless this window is in the middle of
        // drawing with it.
        const int m = mode();
        if ((m == modes::LineTool || m == modes::TextTool) && !editor_->toolBusy())
            editor_->enterTool(m);
    });
    dirtyTimer_.setSingleShot(true);
    // A zero interval fires once control returns to the event loop, after the list operation has
    // finished. All the boxes it marked are then painted together.
    dirtyTimer_.setInterval(0);
    connect(&dirtyTimer_, &QTimer::timeout, this, [this] {
        if (!dirty_)
            return;
        const Rect rect = *dirty_;
        // The rectangle is emptied before the repaint, so boxes marked during the repaint start a
        // new rectangle.
        dirty_.reset();
        view_->repaintDocumentRect(rect);
    });

    DocumentViewHooks& h = view_->hooks;
    h.canvasMouse = [this](QMouseEvent* event) { forwardCanvasMouse(event); };
    h.canvasKey = [this](QKeyEvent* event) { return forwardCanvasKey(event); };
    // An input method commit reaches the editor only while this window takes keys; the return
    // value says whether it was used.
    h.canvasCommit = [this](const QString& text) { return keyboardActive_ && editor_->inputMethodCommit(text); };
    h.paintOverlay = [this](QPainter& painter, const QRect& exposed) {
        paintCanvasOverlay(painter, exposed);
    };
    // The view paints before the editor exists while the window is being made.
    h.paintOffPage = [this](QPainter& painter) {
        if (editor_)
            editor_->paintOffPage(painter);
    };
    // Like paintOffPage, it can be asked before the editor exists, and then answers no.
    h.claimsOffPagePress = [this](QPoint canvasPixel) { return editor_ && editor_->claimsOffPagePress(canvasPixel); };
    h.paintStrips = [this](QPainter& painter, const QRect& exposed) {
        editor_->paintStrips(painter, exposed);
    };
    h.stripMouse = [this](QMouseEvent* event) {
        const QPoint at = event->position().toPoint();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            editor_->stripMousePress(at, event->button(), event->modifiers());
            break;
        case QEvent::MouseButtonRelease:
            editor_->stripMouseRelease(at, event->button(), event->modifiers());
            break;
        case QEvent::MouseMove:
            editor_->stripMouseMove(at, event->buttons(), event->modifiers());
            break;
        default:
            break;
        }
    };
    h.stripLeave = [this] { editor_->stripMouseLeave(); };
    h.eraseMarkers = [this] { editor_->markers().clear(); };
    h.markersDue = [this] { markersDue(); };
    // A canvas made larger from its far end gets gridlines over the new part.
    h.canvasGrown = [this](Qt::Orientation orientation) { editor_->canvasGrown(orientation); };
    // The near end moved: the gridlines of that direction move with the canvas, never before 0.
    h.canvasShifted = [this](Qt::Orientation orientation, int by) {
        editor_->canvasShifted(orientation, by);
    };
    // Canvas size changes can change the title and which commands are enabled.
    h.canvasChanged = [this] {
        updateTitle();
        host().commandsChanged();
    };
}

TSandbox::~TSandbox() {
    // The editor's tools reach into the view; they go first.
    editor_.reset();
}

RenderView& TSandbox::view() {
    return view_->view();
}

CanvasTile& TSandbox::canvas() {
    return view_->tile();
}

void TSandbox::paintItemOnCanvas(const itemRec_t& item, bool quick) {
    // The item is painted with a copy of the view settings, so quickPaint changes only this one
    // paint and the window's own settings stay as they were.
    RenderView v = view();
    v.quickPaint = quick;
    PaintPipeline pipeline(view_->tile(), v, view_->pipeline().hooks());
    pipeline.PaintItem(item);
}

void TSandbox::showCanvas(QRect canvasRect) {
    view_->showCanvas(canvasRect);
}

void TSandbox::repaintDocumentRect(const Rect& rect) {
    view_->repaintDocumentRect(rect);
}

void TSandbox::repaintAll() {
    view_->repaintAll(true);
}

void TSandbox::pageChanged() {
    view_->documentReplaced();
    updateTitle();
}

void TSandbox::documentEdited() {
    // A document with no header item has no flag to set; the title and commands are still
    // refreshed.
    if (itemRec_t* header = document_.header())
        header->header.modified = 1;
    showModified();
    host().commandsChanged();
}

void TSandbox::updateOverlay() {
    view_->updateOverlay();
}

itemRec_t* TSandbox::openText() const {
    // Null unless the text tool has a text open.
    return textTool_ && textTool_->open() ? textTool_->openText() : nullptr;
}

void TSandbox::hideTextCaret() {
    if (textTool_)
        textTool_->hideCaret();
}

void TSandbox::showTextCaret() {
    if (textTool_)
        textTool_->showCaret();
}

int TSandbox::mode() const {
    return windows_.host().canvasMode();
}

void TSandbox::requestGuidance(int page, int otherwiseMode, const itemRec_t* item) {
    windows_.host().requestGuidance(*this, page, otherwiseMode, item);
}

void TSandbox::setMode(int mode) {
    windows_.host().setMode(mode);
}

const TParams& TSandbox::params() const {
    return windows_.host().params();
}

TParams& TSandbox::params() {
    return windows_.host().params();
}

DocumentHost& TSandbox::host() {
    return windows_.host();
}

void TSandbox::setCursor(Qt::CursorShape shape) {
    view_->surface()->setCursor(shape);
}

void TSandbox::showStatus(const QString& text) {
    host().showStatus(text);
}

bool TSandbox::endTextEntry() {
    if (!textTool_ || !textTool_->open())
        return false;
    // A text left empty goes with its step: that was the step an undo would have taken back.
    const bool empty = getText(*textTool_->openText()).empty();
    textTool_->endText();
    return empty;
}

void TSandbox::setStripCursor(Qt::CursorShape shape) {
    view_->viewport()->setCursor(shape);
}

QPoint TSandbox::scrollPosition() const {
    return view_->scrollPosition();
}

Rect TSandbox::shownDocumentRect() {
    return view_->shownDocumentRect();
}

QString TSandbox::title() const {
    return documentTitle(fileName_, untitledNumber_);
}

void TSandbox::updateTitle() {
    // Qt shows its modified mark where "[*]" stands, while windowModified is set; the MDI frame
    // gets the same title so its caption shows the mark too.
    const QString marked = title() + QStringLiteral("[*]");
    setWindowTitle(marked);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->setWindowTitle(marked);
    showModified();
    host().documentWindowsChanged();
}

void TSandbox::markSaved() {
    // Records which point in the history matches the file on disk, for settleModified to compare
    // with later.
    savedPoint_ = savedPointOf(document_);
}

void TSandbox::settleModified() {
    if (itemRec_t* header = document_.header())
        header->header.modified = atSavedPoint(document_, savedPoint_) ? 0 : 1;
    updateTitle();
}

void TSandbox::showModified() {
    const bool modified = isModified();
    setWindowModified(modified);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->setWindowModified(modified);
}

bool TSandbox::isModified() const {
    const itemRec_t* header = document_.header();
    return header && header->header.modified != 0;
}

void TSandbox::installHooks() {
    hooks_.endEdit = [this] { endPlacement(); };
    hooks_.eraseItems = [this](const std::vector<const itemRec_t*>& items) { eraseItems(items); };
    hooks_.drawItems = [this](const std::vector<const itemRec_t*>& items) { drawItems(items); };
    hooks_.repaint = [this] { view_->repaintAll(true); };
    hooks_.commandsChanged = [this] { host().commandsChanged(); };
}

// Erasing and drawing are both served after the list operation has finished, so the area is painted
// from the list as it ends up, once.
void TSandbox::eraseItems(const std::vector<const itemRec_t*>& items) {
    // Each box is merged into the pending rectangle, and the timer is started again in case it has
    // already fired.
    for (const itemRec_t* item : items) {
        const Rect box = repaintBox(*item, document_.screen());
        dirty_ = dirty_ ? unite(*dirty_, box) : box;
    }
    dirtyTimer_.start();
}

void TSandbox::drawItems(const std::vector<const itemRec_t*>& items) {
    // Drawing needs only the area repainted from the list, which is the same work as erasing.
    eraseItems(items);
}

void TSandbox::resetDocument() {
    // The paste placement and any repaint still running are ended before the list they read is
    // freed.
    endPlacement();
    view_->cancelProgressiveRepaint();
    freeAll(document_);
    createNewDocument(document_, params().state, docNumber_);
    // The new empty document counts as saved, so it starts unmodified.
    markSaved();
    // A reused window starts as a new one: the whole picture on the screen, and nothing the subsystems
    // kept about the old document (the cards crossed out for printing).
    RenderView& v = view_->view();
    v.showPictures = v.showShadows = v.show3DEffects = true;
    forgetStates();
    view_->documentReplaced();
    editor_->enterTool(modes::Pointer);
    editor_->refreshMarkers();
}

void TSandbox::layoutTexts() {
    for (itemRec_t* item = document_.first(); item; item = item->next)
        if (item->body.kind == ikText && item->body.subState == 0)
            LayoutText(*item, document_.screen());
}

void TSandbox::documentLoaded() {
    document_.deselectAll();
    forgetStates();
    // Every opened document starts with the whole picture on the screen.
    RenderView& v = view_->view();
    v.showPictures = v.showShadows = v.show3DEffects = true;
    if (itemRec_t* header = document_.header()) {
        // A loaded file takes this window's document number in its header, whatever number it was
        // saved with.
        header->header.docNumber = docNumber_;
        updateHeaderGeometry(*header);
    }
    layoutTexts();
    view_->documentReplaced();
    editor_->refreshMarkers();
}

void TSandbox::prepareCommand() {
    endPlacement();
    view_->finishProgressiveRepaint();
}

void TSandbox::afterCommand() {
    editor_->refreshMarkers();
    host().commandsChanged();
}

void TSandbox::undo() {
    // Ctrl+Z while typing ends the text first, then undoes its step.
    const bool typedTextGone = endTextEntry();
    // Runs after ending the text, so the step that ending it produced or removed is already
    // settled.
    prepareCommand();
    // An empty text was already taken away together with its step, so running undo here would also
    // undo the step before it.
    if (typedTextGone) {
        afterCommand();
        host().selectionReplaced(this);
        return;
    }
    kelmora::undo(document_, hooks_);
    settleModified();
    view_->repaintAll(true);
    afterCommand();
    host().selectionReplaced(this);
}

void TSandbox::redo() {
    endTextEntry();
    prepareCommand();
    kelmora::redo(document_, hooks_);
    settleModified();
    view_->repaintAll(true);
    afterCommand();
    host().selectionReplaced(this);
}

void TSandbox::clearUndoRedo() {
    prepareCommand();
    clearHistory(document_, hooks_);
    // The records the saved point named are gone or renumbered: no undo leads back to the file now.
    savedPoint_ = {};
    view_->repaintAll(true);
    afterCommand();
    host().selectionReplaced(this);
}

void TSandbox::cut() {
    prepareCommand();
    // When nothing is cut, the method returns before marking the document edited or refreshing
    // commands.
    if (!cutSelection(document_, hooks_))
        return;
    documentEdited();
    view_->repaintAll(true);
    setCursor(Qt::ArrowCursor);
    afterCommand();
    // The page about a deletion while its hint switch is on; otherwise the pointer, after the event.
    requestGuidance(guidance::UndoRedoPage, modes::Pointer);
}

void TSandbox::copy() {
    prepareCommand();
    copySelection(document_, clipboard(), hooks_);
    afterCommand();
}

void TSandbox::paste() {
    prepareCommand();
    const PasteResult pasted = pasteClipboard(document_, clipboard(), hooks_);
    afterPaste(pasted);
}

void TSandbox::cutToClipboard() {
    if (!hasSelection())
        return;
    // copy and cut each run prepareCommand themselves; the selection check comes first, so an
    // empty selection leaves the clipboard as it was.
    copy();
    cut();
}

void TSandbox::duplicate() {
    prepareCommand();
    if (!hasSelection())
        return;
    // followMouse is false, so the duplicates stay where duplicateSelection put them and do not
    // follow the mouse.
    afterPaste(duplicateSelection(document_, hooks_), false);
}

void TSandbox::bringIntoPage() {
    prepareCommand();
    if (!bringSelectionIntoPage(document_, hooks_))
        return;
    view_->repaintAll(true);
    documentEdited();
    afterCommand();
}

void TSandbox::selectAll() {
    prepareCommand();
    editor_->selectAll();
    host().commandsChanged();
}

void TSandbox::afterPaste(const PasteResult& pasted, bool followMouse) {
    if (!pasted.pasted)
        return;
    Rect area{};
    bool any = false;
    for (itemRec_t* item : pasted.items) {
        if (item->body.kind == ikText)
            LayoutText(*item, document_.screen());
        // Group items add nothing to the repaint area; the other pasted items supply the boxes.
        if (item->body.kind == ikGroup)
            continue;
        const Rect box = repaintBox(*item, document_.screen());
        area = any ? unite(area, box) : box;
        any = true;
    }
    documentEdited();
    if (any)
        view_->repaintDocumentRect(area);
    // When the paste names a mode, that mode wins. Otherwise a paste with no arc selects lines,
    // and a paste with an arc leaves the mode as it is.
    if (pasted.mode)
        host().setMode(*pasted.mode);
    else if (!std::any_of(pasted.items.begin(), pasted.items.end(),
                          [](const itemRec_t* i) { return i->body.kind == ikArc; }))
        host().setMode(modes::LinesSelected);
    if (followMouse)
        editor_->placement().begin(pasted.items);
    afterCommand();
}

bool TSandbox::placing() const {
    return editor_->placement().placing();
}

void TSandbox::endPlacement() {
    if (editor_)
        editor_->placement().end();
}

void TSandbox::insertFile(const QString& path) {
    prepareCommand();
    // Pictures go to the host's insert-picture frame; when it cannot open, only a status message
    // is shown.
    if (isPictureFile(path)) {
        if (!host().insertPicture(this, path))
            host().showStatus(uiText(Str::DocPictureFrameMissing));
        return;
    }
    PasteResult pasted;
    const ReadResult read =
        insertDesignFile(path.toStdString(), document_, clipboard(), readerQuestions(), pasted, hooks_);
    // Only a successful read remembers the path and pastes; the commands are refreshed either way.
    if (read.ok()) {
        params().state.lastPicture = path;
        afterPaste(pasted);
    }
    host().commandsChanged();
}

namespace {

// How far each of several dropped pictures lands from the one before, in document pixels.
constexpr int kDropCascade = 20;

// The dropped regular files that are pictures or designs, in the order they came.
QStringList droppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        // Only local regular files count, either pictures or ones with the suffix "klmr" in any
        // case; URLs that are not local give an empty path and are skipped.
        if (!path.isEmpty() && QFileInfo(path).isFile() &&
            (isPictureFile(path) || QFileInfo(path).suffix().compare(u"klmr", Qt::CaseInsensitive) == 0))
            files << QFileInfo(path).absoluteFilePath();
    }
    return files;
}

} // namespace

void TSandbox::dragEnterEvent(QDragEnterEvent* event) {
    // The drop is refused unless at least one usable file is in it.
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TSandbox::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // The frame is activated first, so the window the files land in is also the active one.
    if (QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
    // The pictures land whole on the drop point, each a little below and right of the one before; the
    // insert-picture frame, for clips, opens from Insert > Picture. Documents open as they would from
    // File > Open.
    const Point dropped = toDocument(view_->canvasPixelAt(view_->surface()->mapFrom(this, event->position().toPoint())));
    int placedCount = 0;
    for (const QString& path : files) {
        if (!isPictureFile(path)) {
            insertFile(path);
            continue;
        }
        std::vector<const ItemList*> open;
        // The documents of every open window are passed for each picture.
        for (TSandbox* window : windows_.windows())
            open.push_back(&window->document());
        // With a drop at (100, 100), the first picture is centred there, the second at (120, 120)
        // and the third at (140, 140). Design files do not advance the count.
        const Point centre{dropped.x + kDropCascade * placedCount, dropped.y + kDropCascade * placedCount};
        ++placedCount;
        const QString warning = placeWholePicture(*this, path, open, params().state, centre);
        if (!warning.isEmpty())
            messageAsker().ask(QFileInfo(path).completeBaseName(), warning, QMessageBox::Warning, QMessageBox::Ok);
    }
}

void TSandbox::copyToClipboard() {
    prepareCommand();
    copyAreaPending_ = true;
    // The copy is served later, either by this timer or by markersDue, whichever comes first;
    // copyAreaPending_ makes sure it happens only once.
    QTimer::singleShot(0, this, [this] { serveAreaCopy(); });
}

void TSandbox::serveAreaCopy() {
    if (!copyAreaPending_)
        return;
    copyAreaPending_ = false;
    // The area is cut down to the tile image, so the copy never reaches past the painted canvas.
    const QRect area = editor_->lastAreaRect().intersected(view_->tile().image.rect());
    if (area.width() > 0 && area.height() > 0)
        QGuiApplication::clipboard()->setImage(view_->tile().image.copy(area));
    // The area is used up: the command stays disabled until the user drags another one.
    editor_->clearLastArea();
    host().commandsChanged();
}

bool TSandbox::hasAreaToCopy() const {
    const QRect area = editor_->lastAreaRect();
    return area.width() > 0 && area.height() > 0;
}

void TSandbox::joinItems() {
    prepareCommand();
    joinGroup(document_, hooks_);
    documentEdited();
    view_->repaintAll(true);
    afterCommand();
    // A join always ends in the mixed-selection mode, whatever was selected before.
    host().setMode(modes::MixedSelection);
}

bool TSandbox::transformSelection(SelectionTransform transform) {
    prepareCommand();
    // afterCommand runs whether or not the transform was done; the result only goes back to the
    // caller.
    const bool done = editor_->handleEditor().transformSelection(transform);
    afterCommand();
    return done;
}

void TSandbox::splitGroup() {
    prepareCommand();
    kelmora::splitGroup(document_, hooks_);
    documentEdited();
    view_->repaintAll(true);
    afterCommand();
}

void TSandbox::sendToBack() {
    prepareCommand();
    kelmora::sendToBack(document_, hooks_);
    documentEdited();
    view_->repaintAll(true);
    afterCommand();
}

void TSandbox::bringToFront() {
    prepareCommand();
    kelmora::bringToFront(document_, hooks_);
    documentEdited();
    view_->repaintAll(true);
    afterCommand();
}

bool TSandbox::canUndo() const {
    return kelmora::canUndo(document_);
}

bool TSandbox::canRedo() const {
    return kelmora::canRedo(document_);
}

bool TSandbox::hasSelection() const {
    return !document_.selectedItems().empty();
}

bool TSandbox::canPaste() {
    return !clipboard().empty();
}

ItemList& TSandbox::clipboard() {
    return sharedClipboard();
}

void TSandbox::setZoom(double zoom) {
    endPlacement();
    // The caret's saved pixels belong to the old zoom: it is taken away before the canvas changes.
    textTool_->hideCaret();
    view_->applyZoom(zoom);
    editor_->viewChanged();
    textTool_->showCaret();
}

double TSandbox::zoom() const {
    return view_->zoom();
}

// Returns false for events other than press, move, release and double-click, which are left to the
// caller.
bool TSandbox::forwardCanvasMouse(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // A click in the document makes it the keys' target again after a dialog page took them.
    if (event->type() == QEvent::MouseButtonPress)
        keyboardActive_ = true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        editor_->mousePress(at, event->button(), event->modifiers());
        break;
    case QEvent::MouseMove:
        editor_->mouseMove(at, event->buttons(), event->modifiers());
        break;
    case QEvent::MouseButtonRelease:
        editor_->mouseRelease(at, event->button(), event->modifiers());
        break;
    case QEvent::MouseButtonDblClick:
        editor_->mouseDoubleClick(at);
        break;
    default:
        return false;
    }
    return true;
}

void TSandbox::forwardCanvasKeyRelease(QKeyEvent* event) {
    if (keyboardActive_)
        editor_->keyRelease(event->key(), event->isAutoRepeat());
}

bool TSandbox::canvasClaimsKey(QKeyEvent* event) const {
    // Lets the window claim a key before it is delivered; like the key press itself, it answers no
    // while the window is not taking keys.
    return keyboardActive_ && editor_->claimsKey(event->key(), event->modifiers());
}

bool TSandbox::forwardCanvasKey(QKeyEvent* event) {
    // While a dialog page is open the document takes no keys until its window is activated again.
    if (!keyboardActive_)
        return false;
    return editor_->keyPress(event->key(), event->modifiers(), event->text());
}

void TSandbox::paintCanvasOverlay(QPainter& painter, const QRect& exposed) {
    editor_->paintOverlay(painter, exposed);
}

void TSandbox::markersDue() {
    editor_->refreshMarkers();
    // Marker refresh comes after painting; a pending area copy is served here so it copies the
    // canvas as painted.
    serveAreaCopy();
}

void TSandbox::activated() {
    // Activating the window gives it the keys again and brings the host's commands, zoom and
    // window list up to date.
    keyboardActive_ = true;
    host().commandsChanged();
    host().zoomChanged(zoom());
    host().documentWindowsChanged();
    // The tool is made ready after a delay, not at once; the timer checks the mode when it fires.
    reselectTimer_.start();
}

void TSandbox::deactivated() {
    // The main window keeps this window's tool as its last tool.
    lastTool_ = lastToolOf(mode());
}

void TSandbox::closeEvent(QCloseEvent* event) {
    // Once a close has been confirmed, later close events are accepted without asking windows_
    // again.
    if (!closeConfirmed_ && !windows_.queryClose(this)) {
        event->ignore();
        return;
    }
    closeConfirmed_ = true;
    event->accept();
    // closed_ makes sure windows_ hears about the close only once, even when more close events
    // arrive.
    if (!closed_) {
        closed_ = true;
        windows_.windowClosed(this);
    }
}

} // namespace kelmora
