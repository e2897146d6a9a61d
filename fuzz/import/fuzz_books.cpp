// libFuzzer targets for the book readers of their own, one per format (ZORVIK_FUZZ_BOOK names it):
// any bytes as a .ods package and as the content.xml inside it, or as an .xls compound file and
// as the workbook stream inside it. A reader may refuse the bytes with ImportError; it must never
// crash, hang, read out of bounds or lay out more cells than its limits allow.
#include "import/OdsReader.h"
#include "import/XlsReader.h"

#include <cstddef>
#include <cstdint>

using namespace zorvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    BookLimits small;
    small.maxCells = 20000;
#if ZORVIK_FUZZ_BOOK_ODS
    try {
        readOds(bytes, small);
    } catch (const ImportError&) {}
    try {
        ods::parseContent(bytes, small);
    } catch (const ImportError&) {}
#else
    try {
        readXls(bytes, small);
    } catch (const ImportError&) {}
    try {
        xls::bookFacts(bytes);
    } catch (const ImportError&) {}
    try {
        xls::bookFacts(xls::workbookStream(bytes));
    } catch (const ImportError&) {}
#endif
    return 0;
}
