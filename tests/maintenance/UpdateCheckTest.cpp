/*
 * Tests the update check from its parts up to the menu command. The first tests cover reading the
 * published version text, turning it into a number, finding the browser, checking the host setting
 * and fetching a URL. The UpdateCheck fixture then joins them: useHost points zelvo.ini at a local
 * HTTP server, a route supplies the version file, and check() triggers the command. What counts is
 * the message shown, the address handed to the shell and the paths the server was asked for.
 */
#include "LocalHttpServer.h"
#include "app/Version.h"
#include "maintenance/MaintenanceCommands.h"
#include "maintenance/UpdateCheck.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "support/ProgramFixture.h"
#include "support/QtPrint.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

const QString kCaption = QString::fromUtf8("Проверка обновления");
const QString kNewer =
    QString::fromUtf8("На сайте разработчика доступна новая версия. Перейти на страницу загрузки?");
const QString kLatest = QString::fromUtf8("У Вас последняя версия.");

}  // namespace

TEST(UpdateVersions, PublishedTextIsTheFirstLineWithItsBreakRemoved) {
    struct Case {
        QByteArray body;
        const char* text;
    };
    // The results are as if every line were given a CRLF ending and the first CRLF were then cut
    // out. So "4,6" and a line feed gives "4,6", while a second line moves up against the first
    // and keeps its own ending. A leading byte order mark is dropped; its literal is split because
    // the 4 after \xBF would be read as part of the escape.
    const Case cases[] = {
        {"4,6", "4,6"},
        {"4,6\r\n", "4,6"},
        {"4,6\n", "4,6"},
        {"4,6\r\n\r\n", "4,6\r\n"},
        {"\xEF\xBB\xBF"
         "4,6\r\n",
         "4,6"},
        {"4,6\r\nновое", "4,6новое\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(publishedVersionText(c.body), u(c.text)) << c.body.toStdString();
}

TEST(UpdateVersions, NumbersWithTheDecimalComma) {
    EXPECT_EQ(programVersionText(u(ZORVIK_TITLE_LABEL)), "4,5");
    // A title without a version gives an empty text, which in turn gives no number.
    EXPECT_EQ(programVersionText(u("Другая программа")), "");
    EXPECT_EQ(versionNumber("4,6"), 4.6);
    EXPECT_EQ(versionNumber("4,5\r\n"), 4.5);
    EXPECT_EQ(versionNumber("5"), 5.0);
    EXPECT_LT(*versionNumber("4,5"), *versionNumber("4,6"));
    // The comma is the one accepted separator, and signs are refused. A trailing line break is
    // tolerated, as in "4,5\r\n" above, but not with other text before it, which is what a
    // two-line version file leads to.
    for (const char* bad : {"", "4.6", "abc", "4,6новое\r\n", "4,,6", "-4,6", "<html>"})
        EXPECT_FALSE(versionNumber(u(bad)).has_value()) << bad;
}

TEST(UpdateBrowser, CommandGivesThePathWithoutQuoteAndArguments) {
    struct Case {
        const char* command;
        const char* browser;
    };
    // The path ends at the first ".exe", found in any case and written back in lower case:
    // FIREFOX.EXE becomes FIREFOX.exe. An opening quote is dropped along with everything after the
    // path. A command without ".exe" gives an empty text.
    const Case cases[] = {
        {"\"C:\\Program Files\\Browser\\browser.exe\" -- \"%1\"", "C:\\Program Files\\Browser\\browser.exe"},
        {"C:\\PROGRA~1\\Mozilla\\FIREFOX.EXE -url \"%1\"", "C:\\PROGRA~1\\Mozilla\\FIREFOX.exe"},
        {"\"C:\\Web\\view.Exe\"", "C:\\Web\\view.exe"},
        {"/usr/bin/firefox %u", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(browserFromCommand(u(c.command)), u(c.browser)) << c.command;
}

TEST(UpdateBrowser, RegisteredCommandOrTheDefault) {
    const QString key = "http\\shell\\open\\command";
    MemoryRegistry none;
    EXPECT_EQ(registeredBrowser(none), "iexplore.exe");

    MemoryRegistry reg;
    // The empty value name stands for the key's default value, where the command is kept.
    reg.writeString(Hive::ClassesRoot, key, QString(),
                    "\"C:\\Program Files\\Browser\\browser.exe\" -- \"%1\"");
    EXPECT_EQ(registeredBrowser(reg), "C:\\Program Files\\Browser\\browser.exe");

    MemoryRegistry rooted;  // the key written from the root of the hive
    // The same key with a leading backslash must be found too.
    rooted.writeString(Hive::ClassesRoot, "\\" + key, QString(), "D:\\web.exe %1");
    EXPECT_EQ(registeredBrowser(rooted), "D:\\web.exe");

    MemoryRegistry noExe;
    // The command is there but yields no browser path, so the default steps in just as for a
    // missing key.
    noExe.writeString(Hive::ClassesRoot, key, QString(), "/usr/bin/firefox %u");
    EXPECT_EQ(registeredBrowser(noExe), "iexplore.exe");

    MemoryRegistry noDefault;  // the key is there, its default value is not
    noDefault.writeString(Hive::ClassesRoot, key, "other", "C:\\x.exe");
    EXPECT_EQ(registeredBrowser(noDefault), "iexplore.exe");
}

TEST(UpdateServer, HostSetting) {
    EXPECT_EQ(updateServer("127.0.0.1:8080").toString(), "http://127.0.0.1:8080");
    EXPECT_EQ(updateServer("zorvik.example").toString(), "http://zorvik.example");
    EXPECT_EQ(updateServer("https://zorvik.example/").toString(), "https://zorvik.example");
    // The built-in host has to pass the same check as one typed into the settings.
    EXPECT_TRUE(updateServer(defaultUpdateHost()).isValid());
    for (const char* bad : {"", "  ", "ftp://zorvik.example", "zorvik.example/file",
                            "http://user@zorvik.example", "zorvik.example?x=1", "a b"})
        EXPECT_FALSE(updateServer(u(bad)).isValid()) << bad;
}

TEST(UpdateFetch, FollowsRedirectsAndGivesUpInTime) {
    LocalHttpServer server;
    server.route("/file/ver.txt", LocalHttpServer::redirectTo("/moved/ver.txt"));
    server.route("/moved/ver.txt", LocalHttpServer::answer(200, "4,6\r\n"));
    server.route("/slow", LocalHttpServer::stalling());
    server.route("/big", LocalHttpServer::answer(200, QByteArray(5000, 'x')));
    const QString base = "http://" + server.hostSetting();

    FetchResult r = fetchUrl(QUrl(base + "/file/ver.txt"), 5000);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.body, "4,6\r\n");
    // Both paths in this order show that the redirect was really followed and that each address
    // was asked once.
    EXPECT_EQ(server.requestedPaths(), (QList<QByteArray>{"/file/ver.txt", "/moved/ver.txt"}));

    // The server accepts this request and never answers, so the 300 ms limit is what ends the
    // call.
    r = fetchUrl(QUrl(base + "/slow"), 300);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(u("не ответил"))) << r.error.toStdString();

    // The third argument limits the size: 5000 bytes against 1000 fails, and no partial body is
    // handed back.
    r = fetchUrl(QUrl(base + "/big"), 5000, 1000);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.isEmpty());

    // A path without a route gets the server's 404.
    r = fetchUrl(QUrl(base + "/missing"), 5000);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override {
        fx.start();
        // Hidden and disabled as shipped; the handler works once it is switched on.
        EXPECT_FALSE(fx.f1().N10->isVisible());
        EXPECT_FALSE(fx.f1().N10->isEnabled());
        // Has to come before check(), which triggers this same action.
        fx.f1().N10->setEnabled(true);
    }
    void useHost(const QByteArray& host) {
        TSettingsStore(fx.folder.path("zelvo.ini")).WriteString("Update", "host", QString::fromLatin1(host));
    }
    void check() { fx.f1().N10->trigger(); }

    // Declared before fx and so destroyed after it: the server is still there while the program
    // shuts down.
    LocalHttpServer server;
    ProgramFixture fx;
};

TEST_F(UpdateCheck, NewerVersionAsksAndYesOpensTheDownloadPage) {
    server.route("/file/ver.txt", LocalHttpServer::answer(200, "4,6\r\n"));
    useHost(server.hostSetting());
    fx.prompter().answer(Yes);
    check();

    ASSERT_EQ(fx.prompter().records().size(), 1);
    const PromptRecord& r = fx.prompter().records()[0];
    EXPECT_EQ(r.text, kNewer);
    EXPECT_EQ(r.caption, kCaption);
    EXPECT_EQ(r.icon, MsgIcon::Warning);
    EXPECT_EQ(r.buttons, Yes | No);
    // The download page sits on the same host as the version file. It goes to the shell as an
    // address and is not fetched, which is why the server has seen just one path.
    EXPECT_EQ(fx.sp.shell.opened, QStringList{"http://" + server.hostSetting() + "/download.php"});
    EXPECT_EQ(server.requestedPaths(), QList<QByteArray>{"/file/ver.txt"});

    // Second round with the answer No: the question is the same, but nothing may be opened. The
    // route set above still applies.
    fx.prompter().clear();
    fx.sp.shell.opened.clear();
    fx.prompter().answer(No);
    check();
    EXPECT_EQ(fx.prompter().texts(), QStringList{kNewer});
    EXPECT_TRUE(fx.sp.shell.opened.isEmpty());
}

// The program's own version is 4,5. The same number gives the "latest version" message, while 4,4
// on the server passes without a word, so no answer is queued for that round.
TEST_F(UpdateCheck, SameVersionSaysSoOlderSaysNothing) {
    useHost(server.hostSetting());
    server.route("/file/ver.txt", LocalHttpServer::answer(200, "4,5"));
    fx.prompter().answer(Ok);
    check();
    ASSERT_EQ(fx.prompter().records().size(), 1);
    EXPECT_EQ(fx.prompter().records()[0].text, kLatest);
    EXPECT_EQ(fx.prompter().records()[0].caption, kCaption);
    EXPECT_EQ(fx.prompter().records()[0].icon, MsgIcon::Warning);

    fx.prompter().clear();
    server.route("/file/ver.txt", LocalHttpServer::answer(200, "4,4\r\n"));
    check();
    EXPECT_TRUE(fx.prompter().records().isEmpty());
    EXPECT_TRUE(fx.sp.shell.opened.isEmpty());
}

TEST_F(UpdateCheck, FailuresGiveAnErrorAndChangeNothing) {
    // The reason is said in Russian on the first line; the network library's English wording
    // comes only after "Подробности:".
    struct Case {
        const char* what;
        LocalHttpServer::Reply reply;
        bool closedPort;
        const char* reason;
    };
    // The 404 and 500 replies carry a readable "4,6", so it is the status alone that must make
    // them fail. The first three cases arrive with status 200 and fail on their content.
    const Case cases[] = {
        {"garbage", LocalHttpServer::answer(200, "<html>версия</html>"), false, "в непонятном виде"},
        {"empty body", LocalHttpServer::answer(200, ""), false, "в непонятном виде"},
        {"dot instead of comma", LocalHttpServer::answer(200, "4.6"), false, "в непонятном виде"},
        {"not found", LocalHttpServer::answer(404, "4,6"), false,
         "Не удалось проверить наличие обновления: на сайте разработчика нет файла с номером версии."},
        {"server error", LocalHttpServer::answer(500, "4,6"), false,
         "Не удалось проверить наличие обновления: сайт разработчика ответил ошибкой (код 500)."},
        {"nobody listening", LocalHttpServer::answer(200, "4,6"), true,
         "Не удалось проверить наличие обновления: нет связи с сайтом разработчика (проверьте "
         "подключение к Интернету)."},
        {"no answer in time", LocalHttpServer::stalling(), false,
         "Не удалось проверить наличие обновления: сайт разработчика не ответил за 1 с."},
    };
    // Keeps the stalled case short. The message counts in whole seconds, so 300 ms appears there
    // as 1 с.
    fx.program().maintenance().updateTimeoutMs = 300;
    static const QRegularExpression latin("[A-Za-z]");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.route("/file/ver.txt", c.reply);
        // For the closed port the route above stays unused, because the setting leads to a port
        // where nobody listens.
        useHost(c.closedPort ? "127.0.0.1:" + QByteArray::number(LocalHttpServer::closedPort())
                             : server.hostSetting());
        // Read after useHost, so the test's own change is not taken for one made by the command.
        const QByteArray settingsBefore = fx.folder.read("zelvo.ini");
        fx.prompter().clear();
        fx.prompter().answer(Ok);
        check();
        ASSERT_EQ(fx.prompter().records().size(), 1);
        const PromptRecord& r = fx.prompter().records()[0];
        EXPECT_EQ(r.caption, kCaption);
        EXPECT_EQ(r.icon, MsgIcon::Error);
        EXPECT_EQ(r.buttons, Ok);
        EXPECT_TRUE(r.text.startsWith(u("Не удалось проверить наличие обновления"))) << r.text.toStdString();
        // Everything up to the first line break; the technical details that follow may hold Latin
        // letters.
        const QString firstLine = r.text.section('\n', 0, 0);
        // Some cases give the whole sentence and others a piece of it, hence contains.
        EXPECT_TRUE(firstLine.contains(u(c.reason))) << r.text.toStdString();
        EXPECT_FALSE(firstLine.contains(latin)) << r.text.toStdString();
        EXPECT_TRUE(fx.sp.shell.opened.isEmpty());
        EXPECT_EQ(fx.folder.read("zelvo.ini"), settingsBefore);
    }
}

TEST_F(UpdateCheck, BadHostSettingIsReported) {
    // A host with a path is refused by updateServer, so the command has no address to ask.
    useHost("zorvik.example/file");
    fx.prompter().answer(Ok);
    check();
    ASSERT_EQ(fx.prompter().records().size(), 1);
    // The message names the section of the settings file, so the user can find the entry to
    // correct.
    EXPECT_TRUE(fx.prompter().records()[0].text.contains("[Update]"));
    EXPECT_TRUE(server.requestedPaths().isEmpty());
}
