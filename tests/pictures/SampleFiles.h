#pragma once
// A sample picture's bytes written to a file of the tests' scratch folder, for the tests that open
// pictures by name as the program does.

#include "SamplePictures.h"
#include "support/TestDocuments.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace kelmora::samples {

inline QString writeFile(const std::string& name, const Bytes& bytes) {
    const QString path = QString::fromStdString(testdocs::tempPath(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

} // namespace kelmora::samples
