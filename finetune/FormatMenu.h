#pragma once
// The Format menu: the fine-tune properties for the selection (or, with nothing selected, for the
// next item) from the menu bar. Each command only picks a value and hands it to its setter through
// the active document window's EditContext.

#include "resources/StringTable.h"
#include "settings/Params.h"

#include <QMenu>

#include <functional>
#include <utility>
#include <vector>

class QMenuBar;

namespace kelmora {

class EditContext;
class Workbench;

class FormatMenu : public QMenu {
    Q_OBJECT
public:
    FormatMenu(Workbench& workbench, QWidget* parent = nullptr);

    QAction *color, *textColor, *fillSolid, *fillClear, *fillOther, *bold, *italic, *underline, *strikeOut;
    QAction *justifyLeft, *justifyCentre, *justifyRight, *applyTextSettings, *frameColor;
    QMenu *fill, *weight, *outlineWeight, *pattern, *direction, *shape, *sides, *font, *size, *charset;
    QMenu *justification, *textAngle, *shadow, *surface, *pictureFrame, *pictureCorners;

private:
    // The mode a choice is made in: the text tool's while a text is open, else the window's.
    int choiceMode() const;
    void run(const std::function<struct SetterResult(struct SetterScope&)>& call);
    void chooseColour(const std::function<SetterResult(SetterScope&, std::int32_t)>& setter, std::int32_t initial);
    // A submenu whose entries each run the setter with their value.
    QMenu* valueMenu(Str title, const std::vector<std::pair<QString, double>>& entries,
                     const std::function<SetterResult(SetterScope&, double)>& setter);
    void rebuildPatterns();
    void rebuildFonts();
    void showTextChecks();

    Workbench& workbench_;
    TParams& params_;
};

// Makes the Format menu and puts it on the menu bar before `before`.
FormatMenu* installFormatMenu(QMenuBar* bar, QAction* before, Workbench& workbench);

} // namespace kelmora
