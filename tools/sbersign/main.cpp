// Stand-in signing program: "/s FILE" appends one signature block behind the DBF data, "/e FILE"
// removes every block. The organization identifier comes from SBERSIGN_ORG_ID or from the line
// "id=..." of sbersign.ini beside this program.
//
// Plain C++ and its standard library only, so that the same source builds natively and, with the
// MinGW-w64 cross compiler, as a Windows sbersign.exe that runs under Wine like the bank's own.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
// clang-format off
#include <shellapi.h>
// clang-format on
#endif

namespace fs = std::filesystem;

namespace {

std::string trimmed(std::string s) {
    const char* space = " \t\r\n";
    const auto b = s.find_first_not_of(space);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(space) - b + 1);
}

fs::path programFolder() {
#ifdef _WIN32
    wchar_t buf[32768];
    const DWORD n = GetModuleFileNameW(nullptr, buf, DWORD(std::size(buf)));
    if (n == 0 || n >= std::size(buf)) return {};
    return fs::path(std::wstring(buf, n)).parent_path();
#else
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
#endif
}

std::string organizationId() {
    if (const char* env = std::getenv("SBERSIGN_ORG_ID")) {
        const std::string id = trimmed(env);
        if (!id.empty()) return id;
    }
    std::ifstream ini(programFolder() / "sbersign.ini", std::ios::binary);
    std::string line;
    while (std::getline(ini, line)) {
        std::string t = trimmed(line);
        if (t.rfind("\xEF\xBB\xBF", 0) == 0) t = trimmed(t.substr(3));  // saved by Notepad
        if (t.size() >= 3 && std::tolower(static_cast<unsigned char>(t[0])) == 'i' &&
            std::tolower(static_cast<unsigned char>(t[1])) == 'd' && t[2] == '=')
            return trimmed(t.substr(3));
    }
    return "0000DEMO";
}

// Where the table ends: header length + records, plus the end-of-file mark when present; -1 when
// the bytes are no DBF table.
long long dbfLength(const std::string& bytes) {
    if (bytes.size() < 32) return -1;
    auto u16 = [&](std::size_t o) {
        return std::uint32_t(static_cast<unsigned char>(bytes[o])) |
               std::uint32_t(static_cast<unsigned char>(bytes[o + 1])) << 8;
    };
    const std::uint64_t records = u16(4) | std::uint64_t(u16(6)) << 16;
    const std::uint64_t end = std::uint64_t(u16(8)) + std::uint64_t(u16(10)) * records;
    if (end > bytes.size()) return -1;
    return end < bytes.size() && bytes[end] == '\x1a' ? (long long)end + 1 : (long long)end;
}

std::size_t count(const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
    return n;
}

std::string now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    char buf[32];
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
    return buf;
}

int fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "sbersign: %s: %s\n", what, detail.c_str());
    return 2;
}

int run(const std::string& command, fs::path path) {
    const std::string shown = path.string();
    if (command != "/s" && command != "/e") {
        std::fprintf(stderr, "usage: sbersign.exe /s FILE | /e FILE\n");
        return 1;
    }
    // A missing list is an error, never a new empty file.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return fail("cannot open", shown);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return fail("cannot open", shown);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return fail("cannot read", shown);
    }
    const long long table = dbfLength(bytes);
    if (table < 0) return fail("not a DBF table", shown);
    if (command == "/e") {
        fs::resize_file(path, std::uintmax_t(table), ec);
        return ec ? fail("cannot write", shown) : 0;
    }
    const std::string id = organizationId();
    // The block is read back as DOS text: keep it to plain ASCII, which reads the same there.
    for (char c : id)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e)
            return fail("the identifier must be printable ASCII", id);
    char number[16];
    std::snprintf(number, sizeof number, "%04zu", count(bytes.substr(std::size_t(table)), "BICS") + 1);
    const std::string block = "\r\n" + id + "-" + number + " " + now() + " BICS SBERSIGN DEMO\r\n";
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out || !out.write(block.data(), std::streamsize(block.size())) || !out.flush())
        return fail("cannot write", shown);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The file argument as the clerk's system spells it, Cyrillic included.
    (void)argv;
    int n = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
    if (!wide || n != 3) {
        std::fprintf(stderr, "usage: sbersign.exe /s FILE | /e FILE\n");
        return 1;
    }
    std::string command;
    for (const wchar_t* c = wide[1]; *c; ++c) command += char(*c < 0x80 ? *c : '?');
    const fs::path path(wide[2]);
    LocalFree(wide);
    (void)argc;
    return run(command, path);
#else
    if (argc != 3) {
        std::fprintf(stderr, "usage: sbersign.exe /s FILE | /e FILE\n");
        return 1;
    }
    // "ZELVO\f.dbf" as the Windows command line spells it.
    std::string file = argv[2];
    for (char& c : file)
        if (c == '\\') c = '/';
    return run(argv[1], fs::path(file));
#endif
}
