#pragma once
// The Format menu: the fine-tune properties for the selection (or, with nothing selected, for the
// next item) from the menu bar. Each command only picks a value and hands it to its setter through
// the active document window's EditContext.

#include "settings/Params.h"

#include <QMenu>

#include <functional>

class QMenuBar;

namespace kelmora {

class EditContext;

struct FormatMenuContext {
    std::function<EditContext*()> activeWindow; // null when no document window is open
    std::function<int()> mode;                  // the main window's mode
    std::function<void()> changed;              // after a command: bring the commands up to date
};

class FormatMenu : public QMenu {
    Q_OBJECT
public:
    FormatMenu(TParams& params, FormatMenuContext context, QWidget* parent = nullptr);

    QAction *color, *textColor, *fillSolid, *fillClear, *fillOther, *bold, *italic, *underline, *strikeOut;
    QAction *justifyLeft, *justifyCentre, *justifyRight, *applyTextSettings;
    QMenu *fill, *weight, *pattern, *font, *size, *justification, *shadow, *surface;

private:
    void run(const std::function<struct SetterResult(struct SetterScope&)>& call);
    void chooseColour(const std::function<SetterResult(SetterScope&, std::int32_t)>& setter, std::int32_t initial);
    void rebuildPatterns();
    void rebuildFonts();
    void showTextChecks();

    TParams& params_;
    FormatMenuContext context_;
};

// Makes the Format menu and puts it on the menu bar before `before`.
FormatMenu* installFormatMenu(QMenuBar* bar, QAction* before, TParams& params, FormatMenuContext context);

} // namespace kelmora
