#pragma once
// A document window (TSandbox): the MDI child that owns one document, its file name and numbers. It
// is a thin owner: the view (zoom, scrolling, rulers, the canvas tile, progressive repaint) is
// DocumentView's, the canvas editing is CanvasEditor's, and the window lends both the narrow
// EditContext. The main window drives it through the public commands below.

#include "app/DiskStamp.h"
#include "core/EditHooks.h"
#include "core/History.h"
#include "core/ItemList.h"
#include "shell/EditContext.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMouseEvent;
class QKeyEvent;
class QPainter;

namespace kelmora {

class CanvasEditor;
class TextTool;
class DocumentHost;
class DocumentView;
class DocumentWindows;
struct PasteResult;

// Activation re-selects the line or text tool after this delay (Timer5).
constexpr int kReselectToolDelayMs = 200;

class TSandbox : public QWidget, public EditContext {
    Q_OBJECT
public:
    TSandbox(DocumentWindows& windows, std::int32_t docNumber, QWidget* parent = nullptr);
    ~TSandbox() override;

    // EditContext.
    ItemList& document() override { return document_; }
    RenderView& view() override;
    const RenderView& view() const { return EditContext::view(); }
    CanvasTile& canvas() override;
    void showCanvas(QRect canvasRect) override;
    void repaintDocumentRect(const Rect& rect) override;
    void repaintAll() override;
    void pageChanged() override;
    void documentEdited() override;
    void updateOverlay() override;
    int mode() const override;
    void setMode(int mode) override;
    const TParams& params() const override;
    using QWidget::setCursor;
    void setCursor(Qt::CursorShape shape) override;
    void setStripCursor(Qt::CursorShape shape) override;
    void showStatus(const QString& text) override;
    void requestGuidance(int page, int otherwiseMode = 0, const itemRec_t* item = nullptr) override;
    // Ends the typing or editing of a text; true when the text was left empty and went with its step.
    bool endTextEntry();
    QPoint scrollPosition() const override;
    Rect shownDocumentRect() override;
    const EditHooks& editHooks() override { return hooks_; }
    itemRec_t* openText() const override;
    void hideTextCaret() override;
    void showTextCaret() override;
    // With the window's picture, shadow and 3-D painters.
    void paintItemOnCanvas(const itemRec_t& item, bool quick) override;
    bool transformSelection(SelectionTransform transform) override;
    void joinSelection() override { joinItems(); }
    void splitSelection() override { splitGroup(); }

    const ItemList& document() const { return document_; }
    DocumentView& documentView() { return *view_; }
    CanvasEditor* editor() { return editor_.get(); }
    TextTool* textTool() { return textTool_; }
    TParams& params();
    DocumentHost& host();

    // The full path, empty for an untitled document.
    QString fileName() const { return fileName_; }
    // The path is also the window's file path, where the mail merge finds its data file from.
    void setFileName(const QString& path) {
        fileName_ = path;
        setWindowFilePath(path);
    }
    int untitledNumber() const { return untitledNumber_; }
    void setUntitledNumber(int number) { untitledNumber_ = number; }
    std::int32_t docNumber() const override { return docNumber_; }
    // The file name without folder and extension, or "Untitled N".
    QString title() const;
    void updateTitle();
    bool isModified() const;

    // Starts the document again: an empty list with a new header and gridlines from the settings.
    void resetDocument();
    // After a successful read: the window's number in the header, the zoom from the header, the page
    // geometry, text extents, then a progressive repaint.
    void documentLoaded();

    // Edit commands of the main window.
    void undo();
    void redo();
    void clearUndoRedo();
    void cut();
    void copy();
    void paste();
    // Ctrl+X: Copy, then Cut, so that the items can be pasted again.
    void cutToClipboard();
    // Ctrl+D: the selection copied and pasted where it is, one undo step; the clipboard stays.
    void duplicate();
    // Edit > Bring Into Page: the selected items that reach off the page move back onto it.
    void bringIntoPage();
    // Ctrl+A: every item.
    void selectAll();
    // A design file pastes its items; a picture file waits for the insert-picture frame.
    void insertFile(const QString& path);
    // Puts the last selection area of the canvas on the system clipboard as an image, right after the
    // current event.
    void copyToClipboard();
    // Whether the canvas has a dragged area that Copy to Clipboard would copy.
    bool hasAreaToCopy() const;
    void joinItems();
    void splitGroup();
    void sendToBack();
    void bringToFront();

    bool canUndo() const;
    bool canRedo() const;
    bool hasSelection() const;
    // Whether the internal clipboard has items to paste.
    static bool canPaste();
    // The internal clipboard, shared by every document window for the whole run.
    static ItemList& clipboard();

    // The zoom of the document (1.0 = 100 %); setZoom applies it to the window.
    void setZoom(double zoom);
    double zoom() const;

    // The paint surface's mouse and key events, in canvas pixels, go to the canvas editor (or to the
    // placement of pasted items while it runs). Returns whether the event was used.
    bool forwardCanvasMouse(QMouseEvent* event);
    bool forwardCanvasKey(QKeyEvent* event);
    void forwardCanvasKeyRelease(QKeyEvent* event);
    // Whether the canvas has a meaning of its own for this key now, ahead of the menu shortcuts.
    bool canvasClaimsKey(QKeyEvent* event) const;
    void paintCanvasOverlay(QPainter& painter, const QRect& exposed);

    // The pasted items follow the mouse from their centre until the next click.
    bool placing() const;
    void endPlacement();

    // The window was activated or deactivated in the main window's MDI area.
    void activated();
    void deactivated();
    // A dialog page opened (false) or the window was activated again (true): keys reach the document
    // only while it is set.
    void setKeyboardActive(bool active) { keyboardActive_ = active; }
    bool keyboardActive() const { return keyboardActive_; }
    // The tool this window was in when it was last deactivated (1 line, 31 text, a shape tool mode).
    int lastTool() const { return lastTool_; }


protected:
    void closeEvent(QCloseEvent* event) override;
    // Picture and design files dropped from a file manager: one picture opens the insert-picture
    // frame; several are each placed whole, so that none waits behind another's frame.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class DocumentWindows;
    void installHooks();
    void prepareCommand();
    void afterCommand();
    void afterPaste(const PasteResult& pasted, bool followMouse = true);
    // The unsaved-changes mark of the title ([*]) follows the document.
    void showModified();
    // The document as it is now is the one on disk (just saved or read, or a new one).
    void markSaved();
    // After undo or redo: modified unless the history is back where it was saved.
    void settleModified();
    void eraseItems(const std::vector<const itemRec_t*>& items);
    void drawItems(const std::vector<const itemRec_t*>& items);
    void markersDue();
    void serveAreaCopy();
    void layoutTexts();

    DocumentWindows& windows_;
    ItemList document_;
    std::unique_ptr<DocumentView> view_;
    std::unique_ptr<CanvasEditor> editor_;
    TextTool* textTool_ = nullptr;
    EditHooks hooks_;
    QString fileName_;
    DiskStamp diskStamp_; // the file as this window last read or wrote it
    SavedPoint savedPoint_; // the history as it stood when the document was last saved or read
    int untitledNumber_ = 0;
    std::int32_t docNumber_ = 0;
    bool closeConfirmed_ = false; // the close question was answered for this window already
    bool closed_ = false;
    bool copyAreaPending_ = false;
    QTimer reselectTimer_; // Timer5
    bool keyboardActive_ = true;
    int lastTool_ = 0;
    // The document area that list operations erased or drew, repainted once they have finished.
    std::optional<Rect> dirty_;
    QTimer dirtyTimer_;
};

} // namespace kelmora
