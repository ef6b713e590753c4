#pragma once
// Hands what Qt's writers (pictures, PDF pages) produce straight to a SafeFileWriter, so that a large
// file is never held twice and a failed write leaves no partial file behind.

#include "core/SafeFileWriter.h"

#include <QIODevice>

namespace kelmora {

class WriterDevice : public QIODevice {
public:
    explicit WriterDevice(SafeFileWriter& writer) : writer_(writer) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        return writer_.write(data, std::size_t(size)) ? size : -1;
    }

private:
    SafeFileWriter& writer_;
};

} // namespace kelmora
