#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    if (qgetenv("ZORVIK_SOURCE_DIR").isEmpty()) qputenv("ZORVIK_SOURCE_DIR", ZORVIK_SOURCE_DIR_DEFAULT);
    if (qgetenv("ZORVIK_BINARY_DIR").isEmpty()) qputenv("ZORVIK_BINARY_DIR", ZORVIK_BINARY_DIR_DEFAULT);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
