#include "pictures/SvgPicture.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <unordered_map>
#include <vector>

namespace kelmora {

namespace {

constexpr QSize kDefaultSvgSize(300, 150);

// A reference QtSvg would follow to another file or the network.
bool externalReference(const QXmlStreamAttribute& attribute) {
    if (attribute.name() != u"href")
        return false;
    const QStringView value = QStringView(attribute.value()).trimmed();
    return !value.startsWith(u'#') && !value.startsWith(u"data:", Qt::CaseInsensitive);
}

// One element as the expansion count sees it: its children, and the id a <use> names.
struct Node {
    std::vector<int> children;
    QString useTarget;
};

// The number of elements once every <use> is replaced by what it names, or -1 when that is beyond
// kSvgMaxExpandedElements or references go round in a circle.
class Expansion {
public:
    Expansion(const std::vector<Node>& nodes, const std::unordered_map<QString, int>& ids)
        : nodes_(nodes), ids_(ids), sizes_(nodes.size(), kUnknown) {}

    std::int64_t total() {
        return nodes_.empty() ? 0 : size(0);
    }

private:
    static constexpr std::int64_t kUnknown = -2, kBusy = -3, kRefused = -1;

    // Depth-first without recursion: the depth of the tree is bounded, that of <use> chains is not.
    std::int64_t size(int root) {
        std::vector<std::pair<int, std::size_t>> stack{{root, 0}};
        sizes_[std::size_t(root)] = kBusy;
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            const Node& n = nodes_[std::size_t(node)];
            // Visit the children first, then the <use> target (as the last "child").
            const std::size_t links = n.children.size() + (n.useTarget.isEmpty() ? 0 : 1);
            if (next < links) {
                int child = -1;
                if (next < n.children.size()) {
                    child = n.children[next];
                } else if (const auto found = ids_.find(n.useTarget); found != ids_.end()) {
                    child = found->second;
                }
                ++next;
                if (child < 0)
                    continue;
                const std::int64_t known = sizes_[std::size_t(child)];
                if (known == kBusy)
                    return kRefused; // a circle
                if (known == kUnknown) {
                    sizes_[std::size_t(child)] = kBusy;
                    stack.emplace_back(child, 0);
                }
                continue;
            }
            std::int64_t sum = 1;
            for (std::size_t i = 0; i < links; ++i) {
                int child = -1;
                if (i < n.children.size())
                    child = n.children[i];
                else if (const auto found = ids_.find(n.useTarget); found != ids_.end())
                    child = found->second;
                if (child >= 0)
                    sum += sizes_[std::size_t(child)];
                if (sum > kSvgMaxExpandedElements)
                    return kRefused;
            }
            sizes_[std::size_t(node)] = sum;
            stack.pop_back();
        }
        return sizes_[std::size_t(root)];
    }

    const std::vector<Node>& nodes_;
    const std::unordered_map<QString, int>& ids_;
    std::vector<std::int64_t> sizes_;
};

} // namespace

bool looksLikeSvg(ByteSpan bytes) {
    const QByteArray head = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    qsizetype(std::min<std::size_t>(bytes.size(), 4096)));
    return head.contains("<svg");
}

std::optional<QByteArray> safeSvg(ByteSpan bytes, SvgCheck* check) {
    SvgCheck unused;
    SvgCheck& result = check ? *check : unused;
    result = SvgCheck::notSvg;
    if (bytes.empty() || bytes.size() > kMaxPictureFileBytes)
        return std::nullopt;
    QXmlStreamReader reader(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    qsizetype(bytes.size())));
    reader.setEntityExpansionLimit(kSvgMaxEntityExpansion);
    QByteArray safe;
    QXmlStreamWriter writer(&safe);
    writer.writeStartDocument();
    std::vector<Node> nodes;
    std::vector<int> open; // the elements being read, outermost first
    std::unordered_map<QString, int> ids;
    bool rootSeen = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (open.empty()) {
                if (rootSeen || reader.name() != u"svg")
                    return std::nullopt;
                rootSeen = true;
            }
            if (int(nodes.size()) >= kSvgMaxElements || int(open.size()) >= kSvgMaxDepth) {
                result = SvgCheck::tooComplex;
                return std::nullopt;
            }
            const int index = int(nodes.size());
            nodes.emplace_back();
            if (!open.empty())
                nodes[std::size_t(open.back())].children.push_back(index);
            open.push_back(index);
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration& ns : reader.namespaceDeclarations())
                writer.writeAttribute(ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                            : QStringLiteral("xmlns:") + ns.prefix().toString(),
                                      ns.namespaceUri().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                if (externalReference(attribute))
                    continue;
                if (attribute.name() == u"id")
                    ids.emplace(attribute.value().toString(), index);
                if (attribute.name() == u"href" && reader.name() == u"use")
                    nodes[std::size_t(index)].useTarget = attribute.value().trimmed().mid(1).toString();
                writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            open.pop_back();
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::EntityReference: // an entity the file does not declare: left out
        default:
            break;
        }
    }
    if (reader.hasError()) {
        // The expansion limit shows as an error of its own kind; anything else is no sound XML.
        if (reader.errorString().contains(u"entit", Qt::CaseInsensitive))
            result = SvgCheck::tooComplex;
        return std::nullopt;
    }
    if (!rootSeen)
        return std::nullopt;
    writer.writeEndDocument();
    if (Expansion(nodes, ids).total() < 0) {
        result = SvgCheck::tooComplex;
        return std::nullopt;
    }
    result = SvgCheck::ok;
    return safe;
}

QSize svgPictureSize(const QByteArray& safe) {
    QSvgRenderer renderer(safe);
    if (!renderer.isValid())
        return {};
    // Qt gives its own size in whole pixels, which a size beyond the int range wraps around: then the
    // viewBox (or the size itself, when there is none) tells the shape.
    const QSize own = renderer.defaultSize();
    const QRectF box = renderer.viewBoxF();
    double w = own.width(), h = own.height();
    if (!(w >= 1 && h >= 1 && w < (1 << 30) && h < (1 << 30)) && box.width() > 0 && box.height() > 0) {
        w = box.width();
        h = box.height();
    }
    if (!(w >= 1 && h >= 1) || !std::isfinite(w) || !std::isfinite(h))
        return kDefaultSvgSize;
    // Beyond 2^40 a side says nothing but "very large"; the fit keeps the shape.
    std::int64_t width = std::int64_t(std::min(w, 1e12)), height = std::int64_t(std::min(h, 1e12));
    if (width > (std::int64_t{1} << 40) || height > (std::int64_t{1} << 40)) {
        const double factor = double(std::int64_t{1} << 40) / std::max(w, h);
        width = std::max<std::int64_t>(1, std::int64_t(w * factor));
        height = std::max<std::int64_t>(1, std::int64_t(h * factor));
    }
    fitMetafileSize(width, height);
    return QSize(int(std::max<std::int64_t>(width, 1)), int(std::max<std::int64_t>(height, 1)));
}

bool drawSvg(QPainter& painter, const QByteArray& safe, const QRectF& target) {
    QSvgRenderer renderer(safe);
    if (!renderer.isValid())
        return false;
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    renderer.render(&painter, target);
    return true;
}

bool decodeSvg(ByteSpan bytes, QImage& decoded, SvgCheck* check) {
    decoded = QImage();
    const std::optional<QByteArray> safe = safeSvg(bytes, check);
    if (!safe)
        return false;
    const QSize size = svgPictureSize(*safe);
    if (!size.isValid() || !pictureSizeAllowed(size.width(), size.height(), 4))
        return false;
    // Qt paints fastest on 32-bit pictures; the 24-bit copy is made at the end.
    QImage canvas(size, QImage::Format_RGB32);
    if (canvas.isNull())
        return false;
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    const bool drawn = drawSvg(painter, *safe, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    if (!drawn)
        return false;
    decoded = canvas.convertToFormat(QImage::Format_RGB888);
    return !decoded.isNull();
}

} // namespace kelmora
