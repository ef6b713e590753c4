/*
 * Builds the labels used as text on the output pages: a bold title 1.3 times the normal size, a
 * wrapped hint, and a wrapped hint with one link in it. LinkLabel keeps the plain sentence and the
 * link and rebuilds its rich text through linkHtml whenever hover, the enabled state or the
 * palette changes, so the baked-in colour follows the widget. Each label gets a 6-pixel margin and
 * belongs to the given parent under Qt's parent ownership.
 */
#include "output/PageTexts.h"

#include <QColor>
#include <QEvent>
#include <QLabel>

namespace kelmora {

namespace {

// The link reads like the rest of the sentence until the mouse is over its text box; then it is blue
// and underlined. A disabled link is grey, as the sentence around it.
QString linkHtml(const QString& sentence, const QString& link, const QColor& colour, bool underlined) {
    // Only the first occurrence of the link is marked. Without one, the whole sentence is escaped
    // with no anchor, so there is nothing to click.
    const qsizetype at = sentence.indexOf(link);
    if (at < 0)
        return sentence.toHtmlEscaped();
    // Each part is HTML-escaped so that characters such as & and < show as text. The href is
    // always "link", and the colour is written as #rrggbb.
    const QString style = QStringLiteral("color:%1;text-decoration:%2")
                              .arg(colour.name(), underlined ? QStringLiteral("underline") : QStringLiteral("none"));
    return sentence.left(at).toHtmlEscaped() + QStringLiteral("<a href=\"link\" style=\"") + style +
           QStringLiteral("\">") + link.toHtmlEscaped() + QStringLiteral("</a>") +
           sentence.mid(at + link.size()).toHtmlEscaped();
}

class LinkLabel : public QLabel {
public:
    LinkLabel(QString sentence, QString link, QWidget* parent)
        : QLabel(parent), sentence_(std::move(sentence)), link_(std::move(link)) {
        setTextFormat(Qt::RichText);
        setWordWrap(true);
        showLink();
    }

protected:
    void enterEvent(QEnterEvent* event) override {
        hovered_ = true;
        showLink();
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        hovered_ = false;
        showLink();
        QLabel::leaveEvent(event);
    }
    void changeEvent(QEvent* event) override {
        // The colour is baked into the HTML, so a palette or enabled change must rebuild the text.
        if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
            showLink();
        QLabel::changeEvent(event);
    }

private:
    void showLink() {
        // Blue and underlined only while the label is both hovered and enabled; otherwise the
        // palette's text colour, from the disabled group when disabled, with no underline.
        const bool lit = hovered_ && isEnabled();
        const QColor colour = lit ? QColor(0, 0, 255)
                                  : palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                    QPalette::WindowText);
        setText(linkHtml(sentence_, link_, colour, lit));
    }

    QString sentence_;
    QString link_;
    bool hovered_ = false;
};

} // namespace

QLabel* pageTitleStrip(const QString& title, QWidget* parent) {
    auto* label = new QLabel(title, parent);
    QFont font = label->font();
    font.setBold(true);
    // 1.3 times the current point size, on top of the bold weight.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    label->setMargin(6);
    return label;
}

QLabel* hintText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setMargin(6);
    return label;
}

QLabel* linkText(const QString& sentence, const QString& link, QWidget* parent) {
    auto* label = new LinkLabel(sentence, link, parent);
    label->setMargin(6);
    return label;
}

} // namespace kelmora
