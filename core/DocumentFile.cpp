#include "core/DocumentFile.h"

#include "core/BarcodeTurn.h"
#include "core/ItemRecord.h"
#include "resources/StringTable.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace kelmora {

namespace {

// Text payloads below this many bytes are the ones the format always read.
constexpr std::int64_t kTextPayloadLimit = 1024000;

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// ---------------------------------------------------------------------------------------------
// Reading

// The unread part of the file. Every payload is taken from here, so no length in a damaged file can
// make the reader allocate more than the bytes that are actually left.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : p_(bytes.data()), left_(bytes.size()) {}
    std::size_t left() const { return left_; }
    const std::uint8_t* take(std::size_t n) {
        const std::uint8_t* at = p_;
        p_ += n;
        left_ -= n;
        return at;
    }
    void takeAll() { take(left_); }

private:
    const std::uint8_t* p_;
    std::size_t left_;
};

// A payload of `length` bytes. When it is all in the file it is taken and returned. When the file
// ends first, the bytes that are there are consumed and nothing is returned (the record keeps no
// payload), except for oversize text lengths, which the format never consumed. Zero and negative
// lengths take nothing.
const std::uint8_t* takePayload(Cursor& in, std::int32_t length, bool textLike) {
    if (length <= 0)
        return nullptr;
    if (std::size_t(length) <= in.left())
        return in.take(std::size_t(length));
    if (!textLike || length < kTextPayloadLimit)
        in.takeAll();
    return nullptr;
}

std::u16string utf16FromBytes(const std::uint8_t* bytes, std::int32_t length) {
    std::u16string text(std::size_t(length) / 2, u'\0');
    std::memcpy(text.data(), bytes, text.size() * 2);
    return text;
}

void readTextPayload(Cursor& in, itemRec_t& item, std::int32_t length) {
    if (const std::uint8_t* bytes = takePayload(in, length, true))
        item.text = utf16FromBytes(bytes, length);
}

void resetUnitScale(itemRec_t& header, const ScreenResolution& screen) {
    HeaderBody& h = header.header;
    if (h.units >= 1 && h.units <= 3) {
        const PointF scale = unitScale(h.units, screen);
        h.unitScaleX = scale.x;
        h.unitScaleY = scale.y;
    }
}

void readPoints(Cursor& in, itemRec_t& item) {
    const std::int32_t length = item.body.payloadLength;
    const std::uint8_t* bytes = takePayload(in, length, false);
    if (!bytes)
        return;
    const std::size_t count = std::size_t(length) / sizeof(PointNodeBytes);
    item.points.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        PointNodeBytes raw;
        std::memcpy(&raw, bytes + i * sizeof raw, sizeof raw);
        PointNode& node = item.points[i];
        node.vertex = {raw.vertexX, raw.vertexY};
        node.vertexStart = {raw.vertexStartX, raw.vertexStartY};
        node.handleOut = {raw.handleOutX, raw.handleOutY};
        node.handleIn = {raw.handleInX, raw.handleInY};
        node.handleOutStart = {raw.handleOutStartX, raw.handleOutStartY};
        node.handleInStart = {raw.handleInStartX, raw.handleInStartY};
        node.flagA = raw.flagA;
        node.flagB = raw.flagB;
    }
}

void readGridlines(Cursor& in, itemRec_t& item) {
    const std::int32_t length = item.body.payloadLength;
    const std::uint8_t* bytes = takePayload(in, length, false);
    if (!bytes || length < std::int32_t(sizeof(GridlineBytes)))
        return;
    const std::size_t count = std::size_t(length) / sizeof(GridlineBytes);
    for (std::size_t i = 0; i < count; ++i) {
        GridlineBytes raw;
        std::memcpy(&raw, bytes + i * sizeof raw, sizeof raw);
        if (raw.orientation == gridVertical)
            appendGridline(item.gridX, gridVertical, raw.position);
        else if (raw.orientation == gridHorizontal)
            appendGridline(item.gridY, gridHorizontal, raw.position);
    }
}

void readPictureSource(Cursor& in, itemRec_t& item) {
    const std::int32_t length = item.body.payloadLength;
    if (const std::uint8_t* bytes = takePayload(in, length, false))
        item.stream = std::make_shared<const std::vector<std::uint8_t>>(bytes, bytes + length);
    readTextPayload(in, item, item.body.diagonal);
}

bool plausibleDpi(double dpi) {
    return dpi >= 1.0 && dpi <= 100000.0;
}

// The screen to divide the stored scaled coordinates by. The scaled coordinates hold pixels times
// the saving screen's pixels per millimetre; dividing by that screen gives the saved pixels back, and
// a document read on another screen scales its items by the ratio of the two resolutions, like its
// page. A file that does not say where it was saved is taken as saved on this screen.
ScreenResolution geometryScreenFor(const itemRec_t& header, const ScreenResolution& screen) {
    const HeaderBody& h = header.header;
    if (!plausibleDpi(h.savedDpiX) || !plausibleDpi(h.savedDpiY))
        return screen;
    return {h.savedDpiX * h.savedDpiX / screen.dpiX, h.savedDpiY * h.savedDpiY / screen.dpiY};
}

// Item coordinates in this screen's pixels, and the scaled coordinates that go with them.
void readGeometry(itemRec_t& item, const ScreenResolution& geometryScreen, const ScreenResolution& screen) {
    updatePixelGeometry(item, geometryScreen);
    updateScaledCoords(item, screen);
}

} // namespace

ReadResult readDocumentBytes(std::span<const std::uint8_t> bytes, ItemList& list,
                             const ReadCallbacks& callbacks) {
    ReadResult result;
    const ScreenResolution& screen = list.screen();
    ItemList loaded(screen);
    loaded.invalidateCaches(); // indexed once, after the whole file is in
    Cursor in(bytes);
    bool checking = true;
    bool keep = false;
    std::int32_t counter = 0;
    ScreenResolution geometryScreen = screen;

    while (in.left() >= kBodySize) {
        auto* item = new itemRec_t(in.take(kBodySize));
        loaded.linkLast(item);
        ItemBody& b = item->body;

        if (checking && b.signature != kSignature) {
            if (!callbacks.confirmBadSignature || !callbacks.confirmBadSignature()) {
                result.status = ReadStatus::Refused;
                return result;
            }
            checking = false;
            result.signatureAccepted = true;
        }

        bool renumber = true;
        if (b.kind == ikDocument) {
            result.version = item->header.fileVersion;
            keep = item->header.keepNumbers != 0;
            if (loaded.header() == item) // the first header decides
                geometryScreen = geometryScreenFor(*item, screen);
            readTextPayload(in, *item, b.payloadLength);
            resetUnitScale(*item, screen);
            updateHeaderGeometry(*item);
            renumber = false;
        } else if (b.kind == ikText) {
            readGeometry(*item, geometryScreen, screen);
            readTextPayload(in, *item, b.payloadLength);
            takePayload(in, b.extraLength1, true);
            takePayload(in, b.extraLength2, true);
            // A marked text record is a barcode whose text is its data.
            if (b.barcodeSymbology != 0) {
                b.kind = ikBarcode;
                takeBarcodeTurnFromFile(b);
                if (b.rotation != 0.0)
                    updateBoxFromCorners(*item);
            }
        } else if (isShape(b.kind)) {
            readGeometry(*item, geometryScreen, screen);
            readPoints(in, *item);
        } else if (b.kind == ikGridlines) {
            readGeometry(*item, geometryScreen, screen);
            readGridlines(in, *item);
        } else if (b.kind == ikPicture) {
            readPictureSource(in, *item);
            renumber = false;
        } else {
            readGeometry(*item, geometryScreen, screen);
        }

        if (renumber && !keep) {
            b.historyState = 0;
            b.replaces = 0;
            b.sequence = ++counter;
        }
    }

    loaded.invalidateCaches();
    // Without a header there is no page: nothing could be drawn and the writer could not save it.
    itemRec_t* header = loaded.header();
    if (!header) {
        result.status = ReadStatus::NotADocument;
        return result;
    }
    header->header.modified = result.signatureAccepted ? 1 : 0;
    list = std::move(loaded);
    if (result.version > kFileVersion && callbacks.newerVersion)
        callbacks.newerVersion(result.version);
    return result;
}

ReadResult readDocument(const std::string& fileName, ItemList& list, const ReadCallbacks& callbacks) {
    ReadResult result;
    const std::string name = trimmed(fileName);
    if (name.empty()) {
        result.status = ReadStatus::EmptyName;
        return result;
    }
    // Opened without blocking: opening a pipe that nobody writes would otherwise wait for ever. Only
    // a regular file is read; its type is checked on the open file, so it cannot change in between.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::NotFound : ReadStatus::IoError;
        result.error = std::strerror(errno);
        return result;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.status = ReadStatus::IoError;
        result.error = std::strerror(errno);
        return result;
    }
    if (S_ISDIR(st.st_mode)) {
        result.status = ReadStatus::IoError;
        result.error = std::strerror(EISDIR);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = ReadStatus::NotRegularFile;
        return result;
    }
    // The file goes straight into one buffer of its size, left uninitialised: for a large document a
    // second copy or a clearing pass costs a good part of the whole read. The byte past the end shows
    // whether the file grew since fstat.
    std::size_t capacity = std::size_t(st.st_size) + 1;
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    std::size_t size = 0;
    for (;;) {
        if (size == capacity) {
            auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(capacity * 2);
            std::memcpy(larger.get(), bytes.get(), size);
            bytes = std::move(larger);
            capacity *= 2;
        }
        const ssize_t n = ::read(fd, bytes.get() + size, capacity - size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.status = ReadStatus::IoError;
            result.error = std::strerror(errno);
            return result;
        }
        if (n == 0)
            break;
        size += std::size_t(n);
    }
    return readDocumentBytes({bytes.get(), size}, list, callbacks);
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

struct VectorSink {
    std::vector<std::uint8_t>& out;
    bool write(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), p, p + size);
        return true;
    }
};

bool writeText(auto& sink, const itemRec_t& item, std::size_t length) {
    return length == 0 || sink.write(item.text->data(), length * 2);
}

bool isWritten(const itemRec_t& item, const std::unordered_set<std::int32_t>& visibleClipPictures) {
    const ItemBody& b = item.body;
    if (b.subState == subItem) {
        if (b.hidden)
            return false;
        if (b.kind == ikText)
            return lineCount(item) >= 1;
        return b.kind != ikDiscarded; // barcodes too: one without data is drawn as a crossed box
    }
    if (b.subState == subPicture)
        return visibleClipPictures.count(std::int32_t{b.pictureId}) > 0; // packed: pass a copy
    return true;
}

template <typename Sink> WriteResult serialize(ItemList& list, Sink& sink) {
    WriteResult result;
    itemRec_t* header = list.header();
    if (!header) {
        result.status = WriteStatus::NoHeader;
        return result;
    }
    header->header.keepNumbers = 0;

    std::unordered_set<std::int32_t> visibleClipPictures;
    for (const itemRec_t& item : list)
        if (item.body.kind == ikClip && !item.body.hidden)
            visibleClipPictures.insert(std::int32_t{item.body.pictureId});

    auto tooLarge = [&result] {
        result.status = WriteStatus::TooLarge;
        result.error = std::string(str(Str::SavePayloadTooLarge));
        return result;
    };
    auto ioError = [&result] {
        result.status = WriteStatus::IoError;
        return result;
    };

    std::vector<std::uint8_t> payload;
    for (itemRec_t& item : list) {
        ItemBody& b = item.body;
        b.signature = kSignature;
        if (&item == header) {
            item.header.fileVersion = kFileVersion;
            item.header.savedDpiX = list.screen().dpiX;
            item.header.savedDpiY = list.screen().dpiY;
        }
        // The header is written whatever its damaged flags say: a file without one is no document.
        if (&item != header && !isWritten(item, visibleClipPictures))
            continue;

        // A barcode goes into the file as a text record (its data) marked by its symbology.
        const bool barcode = b.kind == ikBarcode;
        const std::int32_t kind = barcode ? ikText : b.kind;
        std::size_t textChars = 0;
        payload.clear();
        if (kind == ikDocument || kind == ikText) {
            textChars = textLength(item);
            b.payloadLength = std::int32_t(textChars * 2);
            if (kind == ikText)
                b.extraLength1 = b.extraLength2 = 0;
        } else if (isShape(kind)) {
            if (item.points.size() > std::size_t(INT32_MAX) / sizeof(PointNodeBytes))
                return tooLarge();
            payload.resize(item.points.size() * sizeof(PointNodeBytes));
            std::uint8_t* out = payload.data();
            for (const PointNode& node : item.points) {
                const PointNodeBytes raw{node.vertex.x,
                                         node.vertex.y,
                                         node.vertexStart.x,
                                         node.vertexStart.y,
                                         node.handleOut.x,
                                         node.handleOut.y,
                                         node.handleIn.x,
                                         node.handleIn.y,
                                         node.handleOutStart.x,
                                         node.handleOutStart.y,
                                         node.handleInStart.x,
                                         node.handleInStart.y,
                                         node.flagA,
                                         node.flagB,
                                         {}};
                std::memcpy(out, &raw, sizeof raw);
                out += sizeof raw;
            }
            b.payloadLength = std::int32_t(payload.size());
        } else if (kind == ikGridlines) {
            for (const GridAnchorList* anchors : {&item.gridX, &item.gridY}) {
                const std::int32_t orientation = anchors == &item.gridX ? gridVertical : gridHorizontal;
                for (const GridAnchor& anchor : *anchors) {
                    if (anchor.deleted)
                        continue;
                    const GridlineBytes raw{orientation, anchor.position};
                    const auto* p = reinterpret_cast<const std::uint8_t*>(&raw);
                    payload.insert(payload.end(), p, p + sizeof raw);
                }
            }
            if (payload.size() > std::size_t(INT32_MAX))
                return tooLarge();
            b.payloadLength = std::int32_t(payload.size());
        } else if (kind == ikPicture) {
            const std::size_t streamSize = item.stream ? item.stream->size() : 0;
            if (streamSize > std::size_t(INT32_MAX))
                return tooLarge();
            textChars = textLength(item);
            b.payloadLength = std::int32_t(streamSize);
            b.diagonal = std::int32_t(textChars * 2);
        }

        // The file holds a saved document: its header is written unmodified.
        std::uint8_t modified = 0;
        if (&item == header)
            std::swap(modified, item.header.modified);
        bool bodyWritten = false;
        if (barcode) {
            ItemBody marked = b;
            marked.kind = ikText;
            if (marked.barcodeSymbology == 0) // a damaged record stays a barcode
                marked.barcodeSymbology = -1;
            putBarcodeTurnIntoFile(marked);
            bodyWritten = sink.write(reinterpret_cast<const std::uint8_t*>(&marked), kBodySize);
        } else {
            bodyWritten = sink.write(item.bytes(), kBodySize);
        }
        if (&item == header)
            item.header.modified = modified;
        if (!bodyWritten)
            return ioError();

        bool ok = true;
        if (kind == ikDocument || kind == ikText)
            ok = writeText(sink, item, textChars);
        else if (kind == ikPicture)
            ok = (b.payloadLength == 0 || sink.write(item.stream->data(), item.stream->size())) &&
                 writeText(sink, item, textChars);
        else if (!payload.empty())
            ok = sink.write(payload.data(), payload.size());
        if (!ok)
            return ioError();
    }
    return result;
}

} // namespace

std::size_t estimateDocumentBytes(const ItemList& list) {
    std::size_t bytes = 0;
    for (const itemRec_t& item : list) {
        bytes += kBodySize + item.points.size() * sizeof(PointNodeBytes) +
                 (item.gridX.size() + item.gridY.size()) * sizeof(GridlineBytes);
        if (item.text)
            bytes += item.text->size() * 2;
        if (item.stream)
            bytes += item.stream->size();
    }
    return bytes;
}

WriteResult writeDocumentBytes(ItemList& list, std::vector<std::uint8_t>& out) {
    // One allocation instead of a doubling series: for a large document the copies and the fresh pages
    // of the growing buffer cost more than the serialisation itself. A buffer with room for every
    // record's body already (a recycled or prepared one) is taken as it is, saving the walk.
    if (out.capacity() - out.size() < list.size() * kBodySize)
        out.reserve(out.size() + estimateDocumentBytes(list));
    VectorSink sink{out};
    return serialize(list, sink);
}

WriteResult writeDocument(const std::string& fileName, ItemList& list, const WriteFaults* faults,
                          bool keepPrevious) {
    if (!list.header())
        return {WriteStatus::NoHeader, {}};
    SafeFileWriter file(fileName, faults);
    if (keepPrevious)
        file.keepPreviousAs(fileName + "~");
    if (!file.open())
        return {WriteStatus::IoError, file.error()};
    WriteResult result = serialize(list, file);
    if (!result.ok()) {
        if (result.status == WriteStatus::IoError)
            result.error = file.error();
        return result;
    }
    if (!file.commit())
        return {WriteStatus::IoError, file.error()};
    list.header()->header.modified = 0;
    return result;
}

} // namespace kelmora
