#include "pictures/SvgPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <unordered_map>
#include <vector>

namespace kelmora {

namespace {

constexpr QSize kDefaultSvgSize(300, 150);

// One element as the expansion count sees it: its children, and the id a <use> names.
struct Node {
    std::vector<int> children;
    QString useTarget;
    bool gradient = false;
    int stops = 0;          // of a gradient
    QString gradientTarget; // the gradient a gradient inherits from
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

namespace {

bool isGradient(QStringView name) {
    return name == u"linearGradient" || name == u"radialGradient";
}

// The longest text one of the internal entities declared expands to, or -1 when one goes beyond
// kSvgMaxEntityExpansion or names itself through others. Counted here, from the declarations, because
// the XML reader only notices an expansion once it has made it.
class EntityLengths {
public:
    explicit EntityLengths(const QXmlStreamEntityDeclarations& declarations) {
        for (const QXmlStreamEntityDeclaration& entity : declarations)
            if (entity.systemId().isEmpty() && entity.publicId().isEmpty()) // external ones are never read
                values_.emplace(entity.name().toString(), entity.value().toString());
    }

    std::int64_t longest() {
        std::int64_t most = 0;
        for (const auto& [name, value] : values_) {
            const std::int64_t length = lengthOf(name, 0);
            if (length < 0)
                return -1;
            most = std::max(most, length);
        }
        return most;
    }

private:
    static constexpr std::int64_t kBusy = -2;
    static constexpr int kMaxNesting = 64;

    std::int64_t lengthOf(const QString& name, int nesting) {
        if (const auto known = lengths_.find(name); known != lengths_.end())
            return known->second == kBusy ? -1 : known->second;
        if (nesting > kMaxNesting)
            return -1;
        lengths_[name] = kBusy;
        const QString& value = values_.at(name);
        std::int64_t length = 0;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const qsizetype end = value[i] == u'&' ? value.indexOf(u';', i + 1) : -1;
            if (end < 0) {
                ++length;
                continue;
            }
            const QString referenced = value.mid(i + 1, end - i - 1);
            i = end;
            if (values_.count(referenced)) {
                const std::int64_t inner = lengthOf(referenced, nesting + 1);
                if (inner < 0)
                    return -1;
                length += inner;
            } else {
                ++length; // a character reference or one of XML's own entities
            }
            if (length > kSvgMaxEntityExpansion)
                return -1;
        }
        lengths_[name] = length;
        return length;
    }

    std::unordered_map<QString, QString> values_;
    std::unordered_map<QString, std::int64_t> lengths_;
};

// Whether some gradient inherits along a chain longer than kSvgMaxGradientLinks (or round in a circle).
bool gradientChainTooLong(const std::vector<Node>& nodes, const std::unordered_map<QString, int>& ids) {
    for (const Node& start : nodes) {
        const Node* node = &start;
        for (int links = 0; node->gradient && !node->gradientTarget.isEmpty(); ++links) {
            if (links >= kSvgMaxGradientLinks)
                return true;
            const auto found = ids.find(node->gradientTarget);
            if (found == ids.end())
                break;
            node = &nodes[std::size_t(found->second)];
        }
    }
    return false;
}

// Reads one drawing and writes the copy QtSvg may be given; a drawing in a data: URI is read by
// another of these, one level deeper.
class SvgSanitizer {
public:
    SvgSanitizer(int nesting, int& leftOut) : nesting_(nesting), leftOut_(leftOut) {}

    std::optional<QByteArray> run(ByteSpan bytes, SvgCheck& result);

private:
    // The value an href keeps in the copy, or nothing when it is left out. QtSvg follows references
    // inside the file ("#id") and decodes data: URIs as it finds them: the text after their last
    // "base64,", whatever the media type says, into any picture Qt reads, SVG drawings included.
    std::optional<QString> safeReference(QStringView value, SvgCheck& result) {
        value = value.trimmed();
        if (value.startsWith(u'#'))
            return value.toString();
        if (!value.startsWith(u"data:", Qt::CaseInsensitive)) {
            ++leftOut_;
            return std::nullopt;
        }
        const qsizetype base64 = value.lastIndexOf(u"base64,");
        QByteArray data = base64 < 0 ? QByteArray() : QByteArray::fromBase64(value.mid(base64 + 7).toLatin1());
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        const QByteArray format = data.isEmpty() ? QByteArray() : QImageReader::imageFormat(&buffer);
        if (format == "svg" && nesting_ < kSvgMaxNestedDrawings) {
            SvgCheck inner = SvgCheck::ok;
            const std::optional<QByteArray> safe =
                SvgSanitizer(nesting_ + 1, leftOut_)
                    .run({reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())}, inner);
            if (safe)
                return QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(safe->toBase64());
            if (inner == SvgCheck::tooComplex) // a bomb stays a bomb however deep it is put
                result = SvgCheck::tooComplex;
        } else if (!format.isEmpty() && format != "svg" && format != "svgz") {
            return value.toString(); // a picture of its own bytes
        }
        ++leftOut_;
        return std::nullopt;
    }

    const int nesting_;
    int& leftOut_;
};

std::optional<QByteArray> SvgSanitizer::run(ByteSpan bytes, SvgCheck& result) {
    result = SvgCheck::notSvg;
    if (bytes.empty() || bytes.size() > kMaxPictureFileBytes)
        return std::nullopt;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QXmlStreamReader reader(input);
    reader.setEntityExpansionLimit(kSvgMaxEntityExpansion);
    QByteArray safe;
    QXmlStreamWriter writer(&safe);
    writer.writeStartDocument();
    std::vector<Node> nodes;
    std::vector<int> open; // the elements being read, outermost first
    std::unordered_map<QString, int> ids;
    bool rootSeen = false;
    const auto refuse = [&result] {
        result = SvgCheck::tooComplex;
        return std::nullopt;
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD: {
            // Every "&" may name the longest entity: together they must stay within bounds.
            const std::int64_t longest = EntityLengths(reader.entityDeclarations()).longest();
            if (longest < 0 || std::int64_t(input.count('&')) * longest > kSvgMaxEntityText)
                return refuse();
            break;
        }
        case QXmlStreamReader::StartElement: {
            if (open.empty()) {
                if (rootSeen || reader.name() != u"svg")
                    return std::nullopt;
                rootSeen = true;
            }
            if (int(nodes.size()) >= kSvgMaxElements || int(open.size()) >= kSvgMaxDepth)
                return refuse();
            const int index = int(nodes.size());
            nodes.emplace_back();
            if (!open.empty()) {
                Node& parent = nodes[std::size_t(open.back())];
                parent.children.push_back(index);
                if (parent.gradient && reader.name() == u"stop" && ++parent.stops > kSvgMaxGradientStops)
                    return refuse();
            }
            open.push_back(index);
            Node& node = nodes[std::size_t(index)];
            node.gradient = isGradient(reader.name());
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration& ns : reader.namespaceDeclarations())
                writer.writeAttribute(ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                            : QStringLiteral("xmlns:") + ns.prefix().toString(),
                                      ns.namespaceUri().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                QString value = attribute.value().toString();
                if (attribute.name() == u"href") {
                    std::optional<QString> kept = safeReference(value, result);
                    if (result == SvgCheck::tooComplex)
                        return std::nullopt;
                    if (!kept)
                        continue;
                    value = std::move(*kept);
                    const QString target = value.startsWith(u'#') ? value.mid(1) : QString();
                    if (reader.name() == u"use")
                        node.useTarget = target;
                    else if (node.gradient)
                        node.gradientTarget = target;
                }
                if (attribute.name() == u"id")
                    ids.emplace(value, index);
                writer.writeAttribute(attribute.qualifiedName().toString(), value);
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
    if (Expansion(nodes, ids).total() < 0 || gradientChainTooLong(nodes, ids))
        return refuse();
    result = SvgCheck::ok;
    return safe;
}

} // namespace

std::optional<QByteArray> safeSvg(ByteSpan bytes, SvgCheck* check, int* leftOut) {
    SvgCheck unused;
    int dropped = 0;
    std::optional<QByteArray> safe = SvgSanitizer(0, dropped).run(bytes, check ? *check : unused);
    if (leftOut)
        *leftOut = safe ? dropped : 0;
    return safe;
}

int svgReferencesLeftOut(ByteSpan bytes) {
    int leftOut = 0;
    safeSvg(bytes, nullptr, &leftOut);
    return leftOut;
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
