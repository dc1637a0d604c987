// The small real backends: desktop registration of "zorb://", process lookup,
// the blocking fetch and the file-dialog filter.
#include "TempHome.h"
#include "core/files/WholeFile.h"
#include "platform/local/LocalTerminalLink.h"
#include "platform/procfs/ProcProcessControl.h"
#include "platform/qt/NetworkUrlFetcher.h"
#include "platform/qt/QtDialogs.h"
#include "platform/xdg/XdgProtocolRegistrar.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <atomic>
#include <functional>
#include <unistd.h>

namespace {

// A loopback server on a thread of its own (the fetch holds the test's thread) that
// answers every request with `reply`, or never answers when it is empty; `onRequest`
// sees each request and may take the socket over instead (then it answers itself).
class OneReplyServer : public QTcpServer
{
public:
    using RequestHandler = std::function<bool(QTcpSocket *, const QByteArray &)>;

    // Stores the fixed reply and the optional handler, then sets up serving before handing the
    // object to its own thread. After moveToThread the server's slots and its sockets' slots run
    // on m_thread, which is why the test thread can block inside a fetch and still be answered.
    explicit OneReplyServer(const QByteArray &reply, RequestHandler onRequest = {})
        : m_reply(reply), m_onRequest(std::move(onRequest))
    {
        // With no port given, QTcpServer takes any free port, so url() reads serverPort()
        // afterwards rather than assuming one.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting clients, so the loop drains
            // them all.
            while (QTcpSocket *socket = nextPendingConnection()) {
                // The socket is the context object, so this handler goes away with the socket; it
                // runs on the server's thread, where the socket lives.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Each readyRead is handled on its own, with only the bytes read so far, which
                    // is why the tests append what they see rather than assign it.
                    const QByteArray request = socket->readAll();
                    // A handler returning true has answered, or will answer, by itself, and the
                    // fixed reply is then skipped.
                    if (m_onRequest && m_onRequest(socket, request))
                        return;
                    // An empty reply leaves the connection open and silent, which the timeout and
                    // send tests rely on.
                    if (!m_reply.isEmpty()) {
                        socket->write(m_reply);
                        // disconnectFromHost closes only after the queued bytes are written, so
                        // the whole reply goes out; the close also ends replies that carry no
                        // length, as in the "ended by closing" row.
                        socket->disconnectFromHost();
                    }
                });
            }
        });
        // Must come last: from here on everything of the server runs on m_thread.
        moveToThread(&m_thread);
        m_thread.start();
    }
    // close() and the move back must run on the server's own thread, since Qt lets only an
    // object's current thread push it to another. The blocking call waits for that, and the thread
    // is then stopped and joined before m_thread is destroyed, as destroying a running QThread is
    // fatal.
    ~OneReplyServer() override
    {
        QMetaObject::invokeMethod(this, [this] { close(); moveToThread(QCoreApplication::instance()->thread()); },
                                  Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    // The path is appended as is, so a target such as "?31" gives an address with no slash after
    // the port.
    QString url(const QString &path = "/") const { return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path); }

private:
    // Written in full to every request; empty means no request is ever answered.
    QByteArray m_reply;
    RequestHandler m_onRequest;
    QThread m_thread;
};

// Builds a whole HTTP/1.1 response whose Content-Length is the body's byte count: httpReply(200,
// "0") ends in "Content-Length: 1\r\nConnection: close\r\n\r\n0".
QByteArray httpReply(int status, const QByteArray &body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

class TestPlatformServices : public QObject
{
    Q_OBJECT
private slots:
    // Points all three XDG locations into the temporary home so registration writes only there,
    // then registers twice: the exact compare of mimeapps.list shows the handler line is added
    // once and the line already there is kept in front of it.
    void registersTheZorbSchemeWithTheDesktop()
    {
        TempHome home;
        // Environment variables belong to the whole process, so each test that sets them unsets
        // them at its end.
        qputenv("XDG_DATA_HOME", home.file("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home.file("config").toUtf8());
        qputenv("XDG_DATA_DIRS", home.file("usr/share").toUtf8());
        QDir().mkpath(home.file("config"));
        home.write("config/mimeapps.list", "[Default Applications]\ntext/html=browser.desktop\n");

        XdgProtocolRegistrar registrar("/opt/my apps/zorbidud");
        registrar.registerUrlProtocol();
        registrar.registerUrlProtocol();

        const QByteArray entry = home.read("data/applications/zorbidud-zorb.desktop");
        // The path has a space, so the Exec line carries it quoted, followed by %u for the link.
        QVERIFY(entry.contains("\nExec=\"/opt/my apps/zorbidud\" %u\n"));
        QVERIFY(entry.contains("\nMimeType=x-scheme-handler/zorb;\n"));
        QCOMPARE(home.read("config/mimeapps.list"),
                 QByteArray("[Default Applications]\ntext/html=browser.desktop\n"
                            "x-scheme-handler/zorb=zorbidud-zorb.desktop\n"));
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }

    // The Exec line quotes the program only when its path needs it: Debian's xdg-open, on a
    // desktop of no known kind, takes the line's first word as the program, quotes and all.
    void theHandlerLineQuotesOnlyWhatNeedsIt_data()
    {
        // program is the handler's path; exec is the whole Exec line expected for it.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("exec");
        QTest::newRow("plain") << "/home/me/build/app/zorbidud" << QByteArray("Exec=/home/me/build/app/zorbidud %u");
        QTest::newRow("space") << "/opt/my apps/zorbidud" << QByteArray("Exec=\"/opt/my apps/zorbidud\" %u");
        // A dollar sign makes the path quoted and gets a backslash before it inside the quotes.
        QTest::newRow("dollar") << "/opt/a$b/zorbidud" << QByteArray("Exec=\"/opt/a\\$b/zorbidud\" %u");
        // A percent sign alone needs no quotes, only doubling, since a single % starts a field
        // code in an Exec line.
        QTest::newRow("percent") << "/opt/100%/zorbidud" << QByteArray("Exec=/opt/100%%/zorbidud %u");
        // A non-ASCII path is written unquoted, as UTF-8 bytes.
        QTest::newRow("Chinese") << "/opt/播放/zorbidud" << QString("Exec=/opt/播放/zorbidud %u").toUtf8();
    }
    void theHandlerLineQuotesOnlyWhatNeedsIt()
    {
        QFETCH(QString, program);
        QFETCH(QByteArray, exec);
        const QByteArray entry = XdgProtocolRegistrar::desktopEntry(program);
        // The newlines on both sides make the match a whole line; the entry is printed on failure.
        QVERIFY2(entry.contains("\n" + exec + "\n"), entry.constData());
    }

    // Debian's own xdg-open, outside any known desktop, starts the registered handler with the link.
    void xdgOpenStartsTheRegisteredHandler()
    {
        TempHome home;
        qputenv("XDG_DATA_HOME", home.file("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home.file("config").toUtf8());
        qputenv("XDG_DATA_DIRS", home.file("usr/share").toUtf8());
        QDir().mkpath(home.file("config"));
        const QString handler = home.file("handler");
        // The handler is a shell script that writes its first argument to a file named after
        // itself plus ".got", so the test can see which link it was given.
        home.write("handler", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.got\"\n");
        // Executable for its owner only; xdg-open runs it from the registered entry.
        QVERIFY(QFile::setPermissions(handler, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        XdgProtocolRegistrar(handler).registerUrlProtocol();

        QProcess open;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these variables xdg-open takes its generic path instead of handing the link to a
        // desktop's own opener.
        for (const char *desktop : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
            env.remove(desktop);
        open.setProcessEnvironment(env);
        open.start("xdg-open", {"zorb://abc-12/"});
        QVERIFY(open.waitForFinished(10000));
        // The handler may still be writing after xdg-open returns, hence the retrying compare.
        QTRY_COMPARE(home.read("handler.got"), QByteArray("zorb://abc-12/"));
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }

    void leavesAnInstalledLauncherEntryInCharge()
    {
        TempHome home;
        qputenv("XDG_DATA_HOME", home.file("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", home.file("config").toUtf8());
        qputenv("XDG_DATA_DIRS", home.file("usr/share").toUtf8());
        QDir().mkpath(home.file("config"));
        QDir().mkpath(home.file("usr/share/applications"));
        home.write("config/mimeapps.list", "[Default Applications]\ntext/html=browser.desktop\n");
        // An entry installed under XDG_DATA_DIRS that already claims the scheme; the registrar
        // must then write no entry of its own and leave mimeapps.list as it was.
        home.write("usr/share/applications/zorbidud.desktop", "[Desktop Entry]\nMimeType=x-scheme-handler/zorb;\n");

        XdgProtocolRegistrar("/home/me/build/app/zorbidud").registerUrlProtocol();

        QVERIFY(!QFile::exists(home.file("data/applications/zorbidud-zorb.desktop")));
        QCOMPARE(home.read("config/mimeapps.list"), QByteArray("[Default Applications]\ntext/html=browser.desktop\n"));
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }

    void findsAndEndsProcessesByName()
    {
        TempHome home;
        const QString program = home.file("zorb-sleeper");
        // A copy of sleep under a name of its own, so the lookup by name can match only the
        // process this test starts.
        QVERIFY(QFile::copy("/bin/sleep", program));
        QProcess sleeper;
        sleeper.start(program, {"30"});
        QVERIFY(sleeper.waitForStarted());
        ProcProcessControl processes;
        // The lookup returns the pid of each match; exactly this one is expected.
        QCOMPARE(processes.findProcessByName("zorb-sleeper"), QList<qint64>{sleeper.processId()});
        // The count of processes ended, one here.
        QCOMPARE(processes.killProcessByName("zorb-sleeper"), 1);
        QVERIFY(sleeper.waitForFinished(5000));
        QCOMPARE(sleeper.exitStatus(), QProcess::CrashExit);   // ended by a signal
        // Once QProcess has collected the child, nothing of that name is left.
        QVERIFY(processes.findProcessByName("zorb-sleeper").isEmpty());
    }

    // A terminal that does not take the quit request is ended by the process its lock names,
    // and only when that process is a terminal: a lock left behind may name a number that
    // another program has now.
    void quitEndsOnlyATerminalThatItsLockNames_data()
    {
        // program is the name the running holder has, lockName the program name written in the
        // lock, ended whether quit must kill the holder.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("lockName");
        QTest::addColumn<bool>("ended");
        QTest::newRow("the terminal") << "zorbidud-terminal" << "zorbidud-terminal" << true;
        // The lock names a terminal but the number belongs to a program of another name: it must
        // be left alone.
        QTest::newRow("another program under the number") << "zorb-sleeper" << "zorbidud-terminal" << false;
        // The number is a terminal's, but the lock says another program wrote it.
        QTest::newRow("a lock of another program") << "zorbidud-terminal" << "zorbidud" << false;
    }
    void quitEndsOnlyATerminalThatItsLockNames()
    {
        QFETCH(QString, program);
        QFETCH(QString, lockName);
        QFETCH(bool, ended);
        TempHome home;
        QVERIFY(QFile::copy("/bin/sleep", home.file(program)));
        QProcess holder;   // stands for a terminal that stopped answering
        holder.start(home.file(program), {"30"});
        QVERIFY(holder.waitForStarted());
        const QString socket = home.file("zorbidud-terminal");
        // The lock beside the socket holds the pid, the program name and the host name, one per
        // line with a trailing newline.
        QVERIFY(WriteWholeFile(socket + ".lock", QByteArray::number(holder.processId()) + '\n' + lockName.toUtf8() + '\n'
                                                     + QSysInfo::machineHostName().toUtf8() + '\n'));
        // No one listens on this socket, so the quit request cannot be taken and quit falls back
        // on the lock.
        LocalTerminalLink link(socket);
        QVERIFY(!link.quit());
        // waitForFinished returns true only when the holder ended within 2 s, which must match the
        // row.
        QCOMPARE(holder.waitForFinished(2000), ended);
        if (ended)
            QCOMPARE(holder.exitStatus(), QProcess::CrashExit);   // ended by the signal
        // Whatever the row, the holder is killed and reaped so no sleep outlives the test.
        holder.kill();
        holder.waitForFinished();
    }

    void startedProgramRunsOnItsOwnAndLeavesNothingBehind()
    {
        TempHome home;
        // A descriptor of ours that a careless start would hand down.
        const int inheritable = ::dup(0);
        QVERIFY(inheritable > 2);
        const auto closeIt = qScopeGuard([inheritable] { ::close(inheritable); });
        const QString report = home.file("report");
        // sh -c sets $0 to the first argument after the script, here the report path, and $@ to
        // the rest; the script sends its output there and prints its pid, its session id (field 6
        // of /proc/pid/stat), the descriptors it holds, and each argument followed by '|'.
        const QString script = "exec > \"$0\"; echo $$; cut -d' ' -f6 /proc/$$/stat; ls /proc/$$/fd; printf '%s|' \"$@\"";
        ProcProcessControl processes;
        QVERIFY(processes.startProgram("sh", {"-c", script, report, "one two", "三"}));
        // The report ends with '|' only once printf has run, so the whole script is done.
        QTRY_VERIFY(ReadWholeFile(report).value_or(QByteArray()).endsWith('|'));
        const QList<QByteArray> lines = ReadWholeFile(report).value_or(QByteArray()).split('\n');
        const QByteArray pid = lines.value(0).trimmed();
        QCOMPARE(lines.value(1).trimmed(), pid);                                  // a session of its own
        // ls lists the shell's own descriptors, so only 0, 1 and 2 may appear.
        QCOMPARE(lines.mid(2, 3), (QList<QByteArray>{"0", "1", "2"}));             // none of our descriptors
        QCOMPARE(lines.value(5), QByteArray("one two|三|"));                       // the arguments as given
        // Once it ended, it is collected: no zombie stays behind.
        QTRY_VERIFY(!QFile::exists("/proc/" + QString::fromLatin1(pid)));

        // A program that does not exist makes startProgram return false.
        QVERIFY(!processes.startProgram(home.file("no such program"), {}));
    }

    void fetchGivesTheBodyOrEmptyText_data()
    {
        // reply is the raw bytes the server sends; expected is the text fetchText must return,
        // empty meaning failure.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << httpReply(200, "name$http://x/a.mp4") << "name$http://x/a.mp4";
        QTest::newRow("chinese") << httpReply(200, "你的密码为abc") << QString::fromUtf8("你的密码为abc");
        QTest::newRow("server error") << httpReply(500, "oops") << "";
        QTest::newRow("not found") << httpReply(404, "1") << "";
        QTest::newRow("garbled") << QByteArray("\x01\x02 not http\r\n\r\n") << "";
        QTest::newRow("chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                               "3\r\nabc\r\n4;x=y\r\n$def\r\n0\r\n\r\n") << "abc$def";
        // HTTP/1.0 without a length: the body is what came before the server closed.
        QTest::newRow("ended by closing") << QByteArray("HTTP/1.0 200 OK\r\n\r\n1") << "1";
        // A declared length of 10 with only 3 bytes before the close is a failed fetch, not a
        // short text.
        QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc") << "";
        QTest::newRow("chunks cut short") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                        "9\r\nabc") << "";
        // 70 KiB is past the 64 KiB cap checked in fetchStopsAtItsSizeCap.
        QTest::newRow("larger than any reply") << httpReply(200, QByteArray(70 * 1024, 'a')) << "";
    }
    void fetchGivesTheBodyOrEmptyText()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, expected);
        OneReplyServer server(reply);
        // 3000 is the fetcher's timeout in milliseconds, as
        // fetchGivesUpAfterItsTimeoutAndRefusesOtherSchemes shows with 400.
        NetworkUrlFetcher fetcher(3000);
        QCOMPARE(fetcher.fetchText(server.url("/h.asp?id=1")), expected);
    }

    void fetchSendsTheAddressAsWritten_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("next episode") << "/h.asp?id=12&v=0&v1=5" << QByteArray("/h.asp?id=12&v=0&v1=5");
        // %u escapes are not standard URL encoding, yet they must go out untouched, as must %3A.
        QTest::newRow("login with a Chinese name") << "/tj/dl.asp?u_name=%u5F20%u4E09&u_pass=a%3Ab"
                                                   << QByteArray("/tj/dl.asp?u_name=%u5F20%u4E09&u_pass=a%3Ab");
        QTest::newRow("statistics") << "/tj/tj.asp?id=abc&u_name=%u5F20" << QByteArray("/tj/tj.asp?id=abc&u_name=%u5F20");
        QTest::newRow("bars and escapes") << "/ozla.htm?html5|http%3A//h/a.mp4|%u7B2C02"
                                          << QByteArray("/ozla.htm?html5|http%3A//h/a.mp4|%u7B2C02");
        // Without a path, the request target gains a leading slash.
        QTest::newRow("no path") << "?31" << QByteArray("/?31");
        // Text as typed, not yet escaped, goes out as UTF-8 with percent escapes; the space
        // becomes %20.
        QTest::newRow("text as typed") << "/tj/dl.asp?u_name=张 三" << QByteArray("/tj/dl.asp?u_name=%E5%BC%A0%20%E4%B8%89");
    }
    void fetchSendsTheAddressAsWritten()
    {
        // The request line, as the server reads it off the wire.
        QFETCH(QString, target);
        QFETCH(QByteArray, sent);
        QByteArray seen;
        // The handler runs on the server's thread, so the bytes it collects are guarded by this
        // mutex.
        QMutex lock;
        // Returning false lets the fixed reply follow, so the fetch completes with "0".
        OneReplyServer server(httpReply(200, "0"), [&](QTcpSocket *, const QByteArray &request) {
            QMutexLocker locked(&lock);
            seen += request;
            return false;
        });
        NetworkUrlFetcher fetcher(3000);
        QCOMPARE(fetcher.fetchText(server.url(target)), QString("0"));
        QMutexLocker locked(&lock);
        // The request line is everything before the first CRLF.
        QCOMPARE(seen.left(seen.indexOf("\r\n")), "GET " + sent + " HTTP/1.1");
        // The Host header must carry the loopback address and the port actually listened on.
        QVERIFY2(seen.contains("\r\nHost: 127.0.0.1:" + QByteArray::number(server.serverPort()) + "\r\n"), seen.constData());
    }

    void sendGoesOutAsWrittenWithoutWaitingForTheAnswer()
    {
        QByteArray seen;
        QMutex lock;
        // A server that never answers: only a send that does not wait for the reply can return
        // quickly here.
        OneReplyServer silent(QByteArray(), [&](QTcpSocket *, const QByteArray &request) {
            QMutexLocker locked(&lock);
            seen += request;
            return false;
        });
        QElapsedTimer clock;
        clock.start();
        {
            NetworkUrlFetcher fetcher(3000);
            fetcher.send(silent.url("/tj/tj.asp?id=abc&u_name=%u5F20"));
            // send must hand the request off and return within half a second.
            QVERIFY2(clock.elapsed() < 500, qPrintable(QString("send held the caller for %1 ms").arg(clock.elapsed())));
            const auto arrived = [&] {
                QMutexLocker locked(&lock);
                // A blank line ends the request headers, so CRLF CRLF means the whole request
                // arrived.
                return seen.contains("\r\n\r\n");
            };
            QTRY_VERIFY_WITH_TIMEOUT(arrived(), 2000);
            QMutexLocker locked(&lock);
            QCOMPARE(seen.left(seen.indexOf("\r\n")), QByteArray("GET /tj/tj.asp?id=abc&u_name=%u5F20 HTTP/1.1"));
        }
        // A request that is never answered is given up when the fetcher ends, within its time.
        QVERIFY2(clock.elapsed() < NetworkUrlFetcher::SendTimeoutMs + 1500, qPrintable(QString::number(clock.elapsed())));
    }

    // A reply is at most 64 KiB: a longer one, or one that never ends, counts as failed
    // without the client holding more than that.
    void fetchStopsAtItsSizeCap_data()
    {
        // head is sent first; bodyBytes is how many body bytes follow, -1 for a body that never
        // ends; taken says whether the text comes back.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("bodyBytes");
        QTest::addColumn<bool>("taken");
        const QByteArray chunked = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n";
        const auto sized = [](qint64 length) {
            return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(length) + "\r\nConnection: close\r\n\r\n";
        };
        // Exactly 65536 bytes is still accepted.
        QTest::newRow("exactly the cap") << sized(64 * 1024) << qint64(64 * 1024) << true;
        QTest::newRow("one byte over") << sized(64 * 1024 + 1) << qint64(64 * 1024 + 1) << false;
        QTest::newRow("over, without a length") << chunked << qint64(64 * 1024 + 1) << false;
        // The declared length alone is over the cap; only one byte is ever sent, so the failure
        // has to come from the header, within the time check below.
        QTest::newRow("a length of a gigabyte") << sized(qint64(1) << 30) << qint64(1) << false;
        QTest::newRow("never ends") << chunked << qint64(-1) << false;
    }
    void fetchStopsAtItsSizeCap()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, bodyBytes);
        QFETCH(bool, taken);
        // Counts the body bytes queued so far by the pump on the server's thread.
        std::atomic<qint64> sent{0};
        // The handler answers itself and returns true, so the empty fixed reply plays no part.
        OneReplyServer server(QByteArray(), [&](QTcpSocket *socket, const QByteArray &) {
            socket->write(head);
            // Keeps at most 256 KiB queued, writing 16 KiB at a time and topping up on each
            // bytesWritten, so an endless body never fills memory. For 65537 bytes: four writes of
            // 16384 make 65536, then a last write of 1.
            const auto pump = [&, socket] {
                while (socket->bytesToWrite() < 256 * 1024 && (bodyBytes < 0 || sent < bodyBytes)) {
                    const qint64 n = bodyBytes < 0 ? 16 * 1024 : qMin<qint64>(16 * 1024, bodyBytes - sent);
                    socket->write(QByteArray(int(n), 'x'));
                    sent += n;
                }
                // The connection closes once a finite body is wholly queued; an endless one stays
                // open until the client leaves.
                if (bodyBytes >= 0 && sent >= bodyBytes)
                    socket->disconnectFromHost();
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
            pump();
            return true;
        });
        NetworkUrlFetcher fetcher(5000);
        QElapsedTimer clock;
        clock.start();
        const QString text = fetcher.fetchText(server.url("/h.asp?id=1"));
        // The body is all 'x', so one byte is one character and the text length equals bodyBytes
        // when taken.
        QCOMPARE(text.size(), taken ? int(bodyBytes) : 0);
        // The limit is under the fetcher's 5000 ms timeout, so an oversized reply must be cut off
        // at the cap, not ended by the timer.
        QVERIFY2(clock.elapsed() < 4000, "it waited for the end of an endless reply");
    }

    // Nothing else of the client runs while a fetch waits: not a timer, not a queued call
    // (a later copy's command line arrives as one); they run once the fetch is over.
    void nothingRunsInsideAFetch()
    {
        // The server answers only after 300 ms, giving the queued work below time to run if the
        // fetch let it.
        OneReplyServer slow(QByteArray(), [](QTcpSocket *socket, const QByteArray &) {
            QTimer::singleShot(300, socket, [socket] {
                socket->write(httpReply(200, "1"));
                socket->disconnectFromHost();
            });
            return true;
        });
        // True while the fetch runs; any work that sees it true ran inside the fetch.
        bool fetching = true;
        QStringList ranDuringFetch;
        QStringList ran;
        // Both a zero-time timer and a queued call are posted before the fetch starts, so they are
        // already due while it waits.
        QTimer::singleShot(0, this, [&] { ran << "timer"; if (fetching) ranDuringFetch << "timer"; });
        QMetaObject::invokeMethod(this, [&] { ran << "queued"; if (fetching) ranDuringFetch << "queued"; },
                                  Qt::QueuedConnection);
        NetworkUrlFetcher fetcher(3000);
        QCOMPARE(fetcher.fetchText(slow.url("/h.asp?id=1")), QString("1"));
        fetching = false;
        // The retrying compare spins the event loop, letting both run after the fetch.
        QTRY_COMPARE(ran.size(), 2);
        QCOMPARE(ranDuringFetch, QStringList{});
    }

    // A portal that answers after 12 s: the window runs all the while, and the answer (or the
    // failure at the timeout) reaches it afterwards.
    void fetchLaterLetsTheWindowRun_data()
    {
        // answerAfterMs is when the server answers; expected is what the callback receives, empty
        // for a timeout.
        QTest::addColumn<int>("answerAfterMs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("within the timeout") << 800 << "1";
        // 12000 ms is past the fetcher's 2000 ms timeout, so the callback gets empty text.
        QTest::newRow("after 12 s, past the timeout") << 12000 << "";
    }
    void fetchLaterLetsTheWindowRun()
    {
        QFETCH(int, answerAfterMs);
        QFETCH(QString, expected);
        OneReplyServer slow(QByteArray(), [answerAfterMs](QTcpSocket *socket, const QByteArray &) {
            QTimer::singleShot(answerAfterMs, socket, [socket] {
                socket->write(httpReply(200, "1"));
                socket->disconnectFromHost();
            });
            return true;
        });
        NetworkUrlFetcher fetcher(2000);
        int ticks = 0;
        QTimer window;
        connect(&window, &QTimer::timeout, this, [&ticks] { ++ticks; });
        // A 50 ms timer stands for the window's work; its ticks show the event loop kept running.
        window.start(50);
        QStringList answers;
        QElapsedTimer clock;
        clock.start();
        fetcher.fetchTextLater(slow.url("/h.asp?id=1"), this, [&answers](const QString &text) { answers << text; });
        // fetchTextLater returns at once; the answer comes later through the event loop.
        QVERIFY(clock.elapsed() < 100);
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 5000);
        QCOMPARE(answers.first(), expected);
        // At least half the ticks the elapsed time allows must have run: after 2000 ms, 40 are
        // possible and 20 are required.
        QVERIFY2(ticks >= clock.elapsed() / 50 / 2, qPrintable(QString("%1 ticks in %2 ms").arg(ticks).arg(clock.elapsed())));

        // An answer whose receiver is gone is dropped.
        auto receiver = std::make_unique<QObject>();
        // The address is invalid, so its answer needs no network; the receiver is destroyed before
        // the event loop runs, and the callback must then never be called.
        fetcher.fetchTextLater("not a url at all", receiver.get(), [&answers](const QString &text) { answers << text; });
        receiver.reset();
        // Gives any queued answer the chance to arrive.
        QTest::qWait(100);
        QCOMPARE(answers.size(), 1);
    }

    void fetchGivesUpAfterItsTimeoutAndRefusesOtherSchemes()
    {
        OneReplyServer silent{QByteArray()};
        NetworkUrlFetcher fetcher(400);
        QElapsedTimer timer;
        timer.start();
        // The silent server never answers, so the fetch returns empty after the 400 ms timeout,
        // well within 3 s.
        QCOMPARE(fetcher.fetchText(silent.url()), QString());
        QVERIFY(timer.elapsed() < 3000);

        // Only http addresses are fetched; a file address gives empty text.
        QCOMPARE(fetcher.fetchText("file:///etc/passwd"), QString());
        QCOMPARE(fetcher.fetchText("not a url at all"), QString());
        // Port 1 on loopback refuses the connection at once.
        QCOMPARE(fetcher.fetchText("http://127.0.0.1:1/"), QString());   // nothing listens there
    }

    void fileDialogFilter()
    {
        // Each "label|patterns" pair becomes "label (patterns)", with the ';' between patterns
        // turned into spaces and pairs joined by ";;".
        QCOMPARE(QtDialogs::qtFilter("影音文件|*.rm;*.rmvb;*wma|所有文件|*.*"),
                 QString::fromUtf8("影音文件 (*.rm *.rmvb *wma);;所有文件 (*.*)"));
        QCOMPARE(QtDialogs::qtFilter(""), QString());
    }
};

QTEST_MAIN(TestPlatformServices)
#include "test_platform_services.moc"
