#pragma once
// Independent decoders for the barcode tests: the ZXing library in the test's own process, and
// zbar's command-line reader for the symbologies zbar decodes. Both get a picture and say what the
// symbol in it holds ("" when they find none).

#include "barcode/BarcodeTypes.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#define ZX_USE_UTF8 // the decoded text as UTF-8
#include <ZXing/ReadBarcode.h>

#include <map>
#include <string>

namespace kelmora::barcodetest {

inline ZXing::BarcodeFormat zxingFormat(const std::string& name) {
    using F = ZXing::BarcodeFormat;
    static const std::map<std::string, F> formats = {
        {"qr", F::QRCode},         {"datamatrix", F::DataMatrix}, {"code128", F::Code128}, {"gs1-128", F::Code128},
        {"code39", F::Code39},     {"ean13", F::EAN13},           {"ean8", F::EAN8},       {"upca", F::UPCA},
        {"upce", F::UPCE},         {"itf14", F::ITF},             {"pdf417", F::PDF417},   {"aztec", F::Aztec},
    };
    const auto found = formats.find(name);
    return found == formats.end() ? F::None : found->second;
}

inline std::string decodeWithZxing(const QImage& picture, const std::string& typeName) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                          int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(zxingFormat(typeName));
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? result.text() : std::string();
}

// zbar's names of the symbologies it reads; the others it does not.
inline QString zbarSymbology(const std::string& typeName) {
    static const std::map<std::string, QString> names = {
        {"qr", "qrcode"}, {"code128", "code128"}, {"gs1-128", "code128"}, {"code39", "code39"},
        {"ean13", "ean13"}, {"ean8", "ean8"},     {"upca", "upca"},       {"upce", "upce"},
        {"itf14", "i25"},
    };
    const auto found = names.find(typeName);
    return found == names.end() ? QString() : found->second;
}

inline std::string decodeWithZbar(const QImage& picture, const std::string& typeName) {
    QTemporaryDir dir;
    const QString file = dir.filePath("symbol.png");
    picture.save(file);
    QProcess zbar;
    const QString symbology = zbarSymbology(typeName);
    QStringList args = {"--quiet", "--raw", "-Sdisable", "-S" + symbology + ".enable", file};
    // zbar reads UPC symbols through its EAN-13 decoder, which must be on for them.
    if (symbology.startsWith("upc"))
        args.insert(3, "-Sean13.enable");
    zbar.start("zbarimg", args);
    zbar.waitForFinished(60000);
    QString text = QString::fromUtf8(zbar.readAllStandardOutput());
    if (text.endsWith('\n'))
        text.chop(1);
    return text.toStdString();
}

} // namespace kelmora::barcodetest
