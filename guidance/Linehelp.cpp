/*
 * Shows one guidance page in a side panel made of four rich-text labels, with the box row between
 * C and E. showGuidancePage asks guidancePage for the page using the stored hint flags and
 * polyshape, keeps it in page_, and draws each label through guidanceBlockHtml. Hover and clicks
 * reach the labels through the event filter, which updates highlighted_ and hands link requests to
 * actions_. The box writes the page's hint flag and, when ticked, passes on checkedRequest;
 * filling_ stops that while showGuidancePage sets the box itself.
 */
#include "guidance/Linehelp.h"

#include "resources/StringTable.h"
#include "settings/Params.h"
#include "settings/QtText.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace kelmora {

namespace {

struct Span {
    qsizetype start;
    qsizetype length;
    bool link;
};

} // namespace

// The link span goes in before the keywords, so a keyword overlapping the link stays plain. Each
// keyword is matched without regard to case, at its first occurrence only. Example: "Move the
// star" with keyword "move" gives <b>Move</b> and then " the star", each piece HTML-escaped.
QString guidanceBlockHtml(const GuidanceText& text, bool highlighted) {
    const QString plain = QString::fromStdString(text.text);
    std::vector<Span> spans;
    // Half-open ranges: spans that only touch, such as [0,4) and [4,6), do not overlap.
    const auto overlaps = [&](qsizetype start, qsizetype length) {
        return std::any_of(spans.begin(), spans.end(), [&](const Span& s) {
            return start < s.start + s.length && s.start < start + length;
        });
    };
    if (!text.link.empty()) {
        const QString link = QString::fromStdString(text.link);
        // The link is matched with case, at its first occurrence; if it is not found the block
        // shows no underline.
        if (const qsizetype at = plain.indexOf(link); at >= 0)
            spans.push_back({at, link.size(), true});
    }
    for (const std::string& k : text.keywords) {
        const QString keyword = QString::fromStdString(k);
        const qsizetype at = plain.indexOf(keyword, 0, Qt::CaseInsensitive);
        // An empty keyword would match at 0 with length 0, so it is skipped, as is any keyword
        // overlapping an earlier span.
        if (at >= 0 && !keyword.isEmpty() && !overlaps(at, keyword.size()))
            spans.push_back({at, keyword.size(), false});
    }
    // The spans are disjoint, so after sorting by start the copy position never passes the next
    // span's start.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    QString html;
    qsizetype at = 0;
    for (const Span& s : spans) {
        html += plain.mid(at, s.start - at).toHtmlEscaped();
        const QString part = plain.mid(s.start, s.length).toHtmlEscaped();
        if (s.link)
            html += QStringLiteral("<u><span style=\"color:%1\">%2</span></u>")
                        .arg(highlighted ? QStringLiteral("#0000ff") : QStringLiteral("#000000"), part);
        else
            html += QStringLiteral("<b><span style=\"color:#000000\">%1</span></b>").arg(part);
        at = s.start + s.length;
    }
    html += plain.mid(at).toHtmlEscaped();
    return html;
}

TLinehelp::TLinehelp(TParams& params, LinehelpActions actions, QWidget* parent)
    : SidePanel(parent), params_(params), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("TLinehelp"));
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 12, 10, 10);
    layout->setSpacing(14);
    // Each label passes hover and clicks to this panel's event filter and is named after its
    // letter, index 3 being E.
    const auto makeBlock = [this, layout](int index) {
        auto* label = new QLabel(this);
        label->setWordWrap(true);
        label->setTextFormat(Qt::RichText);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        label->setObjectName(QStringLiteral("guidanceBlock%1").arg(QChar(u"ABCE"[index])));
        layout->addWidget(label);
        blocks_[std::size_t(index)] = label;
    };
    makeBlock(0);
    makeBlock(1);
    makeBlock(2);
    auto* switchRow = new QHBoxLayout;
    dontShow_ = new QCheckBox(this);
    dontShowText_ = new QLabel(uiText(Str::GuideDontShow), this);
    dontShowText_->setWordWrap(true);
    // Clicks on the box's text toggle the box through the event filter.
    dontShowText_->installEventFilter(this);
    switchRow->addWidget(dontShow_, 0, Qt::AlignTop);
    switchRow->addWidget(dontShowText_, 1);
    layout->addLayout(switchRow);
    makeBlock(3);
    layout->addStretch(1);
    connect(dontShow_, &QCheckBox::toggled, this, &TLinehelp::boxToggled);
}

void TLinehelp::showGuidancePage(int code) {
    const std::optional<GuidancePage> page = guidancePage(code, params_.state.hintFlags, params_.state.polyshape);
    // A code that is no page leaves a default page with no links, and every block is hidden.
    page_ = page.value_or(GuidancePage{});
    highlighted_.fill(false);
    for (int i = 0; i < 4; ++i) {
        drawBlock(i);
        blocks_[std::size_t(i)]->setVisible(page.has_value() && (i != 3 || page_.showsBlockE));
        blocks_[std::size_t(i)]->setCursor(page_.linkRequest[std::size_t(i)] != 0 ? Qt::PointingHandCursor
                                                                                   : Qt::ArrowCursor);
    }
    filling_ = true;
    // The box is ticked when the page's switch is off. filling_ stops boxToggled from writing the
    // flag back or sending checkedRequest for this change.
    dontShow_->setChecked(page && !hintSwitchOn(params_.state.hintFlags, code));
    filling_ = false;
    dontShow_->setVisible(page.has_value());
    dontShowText_->setVisible(page.has_value());
}

void TLinehelp::drawBlock(int index) {
    blocks_[std::size_t(index)]->setText(
        guidanceBlockHtml(page_.blocks[std::size_t(index)], highlighted_[std::size_t(index)]));
}

void TLinehelp::hoverBlock(int index) {
    // Every other link turns black first, so only the block under the mouse shows blue.
    for (int i = 0; i < 4; ++i) {
        // An index of -1 clears every highlight, and a block without a link never highlights.
        const bool on = i == index && page_.linkRequest[std::size_t(i)] != 0;
        if (highlighted_[std::size_t(i)] != on) {
            highlighted_[std::size_t(i)] = on;
            drawBlock(i);
        }
    }
}

void TLinehelp::clickBlock(int index) {
    const int request = page_.linkRequest[std::size_t(index)];
    // Hidden blocks ignore clicks. That covers a hidden block E and links already used on this
    // page.
    if (request == 0 || !blocks_[std::size_t(index)]->isVisible())
        return;
    // The link just used is gone until the next page, so it is not clicked twice.
    if (request != guidance::NoAction)
        blocks_[std::size_t(index)]->hide();
    if (actions_.request)
        actions_.request(page_, index, request);
}

void TLinehelp::boxToggled(bool checked) {
    // With no page, hintSwitch is 0 and there is no flag to write.
    if (filling_ || !page_.hintSwitch)
        return;
    params_.state.hintFlags[std::size_t(page_.hintSwitch - 1)] = checked ? 0 : 1;
    if (actions_.hintsChanged)
        actions_.hintsChanged();
    // Only ticking sends a request; unticking only sets the flag back on.
    if (checked && page_.checkedRequest != 0 && actions_.request)
        actions_.request(page_, -1, page_.checkedRequest);
}

bool TLinehelp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dontShowText_) {
        if (event->type() == QEvent::MouseButtonRelease)
            dontShow_->setChecked(!dontShow_->isChecked());
        return SidePanel::eventFilter(watched, event);
    }
    const auto found = std::find(blocks_.begin(), blocks_.end(), watched);
    if (found == blocks_.end())
        return SidePanel::eventFilter(watched, event);
    const int index = int(found - blocks_.begin());
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
        hoverBlock(index);
    else if (event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        clickBlock(index);
    // Events are always passed on, so the labels still handle them after the panel has reacted.
    return SidePanel::eventFilter(watched, event);
}

void TLinehelp::mouseMoveEvent(QMouseEvent* event) {
    // Moving over the panel outside every label clears the highlights; the labels report their own
    // moves through the filter.
    hoverBlock(-1);
    SidePanel::mouseMoveEvent(event);
}

void TLinehelp::leaveEvent(QEvent* event) {
    hoverBlock(-1);
    SidePanel::leaveEvent(event);
}

} // namespace kelmora
