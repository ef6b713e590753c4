#include "output/PageTexts.h"

#include <QEvent>
#include <QLabel>

namespace kelmora {

namespace {

QString linkHtml(const QString& sentence, const QString& link, bool hovered) {
    const qsizetype at = sentence.indexOf(link);
    if (at < 0)
        return sentence.toHtmlEscaped();
    const QString style =
        hovered ? QStringLiteral("color:#0000ff;text-decoration:underline") : QStringLiteral("color:#0000ff;text-decoration:none");
    return sentence.left(at).toHtmlEscaped() + QStringLiteral("<a href=\"link\" style=\"") + style +
           QStringLiteral("\">") + link.toHtmlEscaped() + QStringLiteral("</a>") +
           sentence.mid(at + link.size()).toHtmlEscaped();
}

// Underlines the link while the mouse is over its text box.
class LinkLabel : public QLabel {
public:
    LinkLabel(QString sentence, QString link, QWidget* parent)
        : QLabel(parent), sentence_(std::move(sentence)), link_(std::move(link)) {
        setTextFormat(Qt::RichText);
        setWordWrap(true);
        setText(linkHtml(sentence_, link_, false));
    }

protected:
    void enterEvent(QEnterEvent* event) override {
        setText(linkHtml(sentence_, link_, true));
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        setText(linkHtml(sentence_, link_, false));
        QLabel::leaveEvent(event);
    }

private:
    QString sentence_;
    QString link_;
};

} // namespace

QLabel* pageTitleStrip(const QString& title, QWidget* parent) {
    auto* label = new QLabel(title, parent);
    QFont font = label->font();
    font.setBold(true);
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
