/*
 * Builds and tears down the swarm's namespaced test network by running the `ip` and `tc` commands
 * as child processes. The constructor makes a bridge, then for each member a namespace and a veth
 * pair whose outer end joins the bridge and whose inner end becomes eth0 with the member's
 * address, and optionally adds netem shaping to it. The first failing step stops construction and
 * leaves its message in m_problem. m_bridgeMade and m_made record how far construction got, so the
 * destructor removes only what exists. connectInside switches the calling thread into a member's
 * namespace just long enough to create and connect one socket.
 */
#include "SwarmNetwork.h"

#include <QCoreApplication>
#include <QProcess>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

// The tag is this process's id, so the bridge and namespace names carry it: with pid 4242 the
// bridge is "zsb4242" and member 0's namespace "zorbswarm4242-0".
SwarmNetwork::SwarmNetwork(int members, int delayMs, double lossPercent)
    : m_tag(QString::number(QCoreApplication::applicationPid())), m_bridge(QStringLiteral("zsb") + m_tag)
{
    if (!ip({"link", "add", m_bridge, "type", "bridge"}, &m_problem))
        return;
    // Set as soon as the bridge exists, before its address is added, so the destructor deletes the
    // bridge even when the next two steps fail.
    m_bridgeMade = true;
    if (!ip({"addr", "add", bridgeAddress() + "/24", "dev", m_bridge}, &m_problem)
        || !ip({"link", "set", m_bridge, "up"}, &m_problem))
        return;
    for (int member = 0; member < members; ++member) {
        const QString name = nameOf(member);
        const QString outside = QStringLiteral("zsv%1x%2").arg(m_tag).arg(member);
        if (!ip({"netns", "add", name}, &m_problem))
            return;
        // Counted right after the namespace exists, so the destructor deletes it even if a veth or
        // address step below fails; the destructor walks members 0 to m_made - 1, which holds
        // because members are made in order.
        ++m_made;
        const QStringList inside{"-n", name};
        if (!ip({"link", "add", outside, "type", "veth", "peer", "name", "eth0", "netns", name}, &m_problem)
            || !ip({"link", "set", outside, "master", m_bridge, "up"}, &m_problem)
            || !ip(inside + QStringList{"addr", "add", QStringLiteral("10.231.0.%1/24").arg(10 + member), "dev", "eth0"}, &m_problem)
            || !ip(inside + QStringList{"link", "set", "eth0", "up"}, &m_problem)
            || !ip(inside + QStringList{"link", "set", "lo", "up"}, &m_problem))
            return;
        // A shaping failure does not make the network unready: the first one is kept in
        // m_shapeProblem and shaping is skipped for every later member, while members shaped
        // before it keep their netem.
        if (m_shapeProblem.isEmpty() && (delayMs > 0 || lossPercent > 0)) {
            QProcess tc;
            tc.setProcessChannelMode(QProcess::MergedChannels);
            // Run through `ip netns exec` so the qdisc lands on the member's own eth0 egress;
            // delay 30 and loss 0.5 give the arguments "30ms" and "0.5%".
            tc.start("ip", {"netns", "exec", name, "tc", "qdisc", "add", "dev", "eth0", "root", "netem", "delay",
                            QStringLiteral("%1ms").arg(delayMs), "loss", QStringLiteral("%1%").arg(lossPercent)});
            if (!tc.waitForFinished(10000) || tc.exitCode() != 0)
                m_shapeProblem = QStringLiteral("tc netem: ") + QString::fromLocal8Bit(tc.readAll()).trimmed();
        }
    }
}

SwarmNetwork::~SwarmNetwork()
{
    // Teardown failures are collected here and dropped; namespaces go first, then the bridge their
    // outer veth ends were attached to.
    QString ignored;
    for (int member = 0; member < m_made; ++member)
        ip({"netns", "delete", nameOf(member)}, &ignored); // its veth pair goes with it
    if (m_bridgeMade)
        ip({"link", "delete", m_bridge}, &ignored);
}

QString SwarmNetwork::nameOf(int member) const
{
    return QStringLiteral("zorbswarm%1-%2").arg(m_tag).arg(member);
}

bool SwarmNetwork::ip(const QStringList &arguments, QString *problem)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("ip", arguments);
    // A 10 s timeout, a crash or a nonzero exit all count as failure; the message is the command
    // line plus the merged output, such as "ip link add zsb4242 type bridge: …".
    if (process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    *problem = "ip " + arguments.join(u' ') + ": " + QString::fromLocal8Bit(process.readAll()).trimmed();
    return false;
}

QStringList SwarmNetwork::prefix(int member) const
{
    return {"ip", "netns", "exec", nameOf(member)};
}

int SwarmNetwork::connectInside(int member, quint16 port) const
{
    // A socket belongs to the namespace of the thread that made it: make it in the member's,
    // connect it there, and come back.
    const int home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    // `ip netns add` bind-mounts each named namespace under /run/netns, so this opens the member's
    // namespace by its name.
    const int there = ::open(("/run/netns/" + nameOf(member)).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    int fd = -1;
    // setns changes only the calling thread's namespace; a socket created after the switch stays
    // in the member's namespace even after the thread switches back.
    if (home >= 0 && there >= 0 && ::setns(there, CLONE_NEWNET) == 0) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        // Loopback here is the member's own lo (brought up in the constructor), so this reaches a
        // server listening inside that namespace, not this one.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(fd);
            fd = -1;
        }
        ::setns(home, CLONE_NEWNET);
    }
    if (home >= 0)
        ::close(home);
    if (there >= 0)
        ::close(there);
    // The caller owns the descriptor; -1 when either namespace could not be opened, the switch
    // failed, or the connect failed.
    return fd;
}
