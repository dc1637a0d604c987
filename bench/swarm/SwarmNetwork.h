#pragma once
#include <QString>
#include <QStringList>

// Network namespaces of the swarm's own, so that each member (the seed, each viewer) has a
// network stack and address of its own with real latency and loss between them: a bridge
// in this namespace at 10.231.0.1/24, and for member i a namespace "zorbswarm<pid>-<i>" at
// 10.231.0.(10 + i) joined to it by a veth pair, its egress delayed and lossy (tc netem).
// Everything made here is removed when the object goes; nothing else is touched.
class SwarmNetwork
{
public:
    SwarmNetwork(int members, int delayMs, double lossPercent);
    ~SwarmNetwork();

    // True when every namespace is up; otherwise problem() says what failed.
    bool isReady() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }
    // Whether the delay and loss are in force (the kernel may lack netem), and why not.
    bool shaped() const { return m_shapeProblem.isEmpty(); }
    QString shapeProblem() const { return m_shapeProblem; }

    // The address the members reach this namespace at (where the tracker listens).
    static QString bridgeAddress() { return QStringLiteral("10.231.0.1"); }
    // The command prefix that runs a program in member i's namespace.
    QStringList prefix(int member) const;
    // A TCP socket connected to 127.0.0.1:port inside member i's namespace (its descriptor), or -1.
    int connectInside(int member, quint16 port) const;

private:
    QString nameOf(int member) const;
    // Runs `ip` with these arguments; false (and the problem noted) when it fails.
    bool ip(const QStringList &arguments, QString *problem);

    QString m_tag;
    QString m_bridge;
    int m_made = 0;
    bool m_bridgeMade = false;
    QString m_problem;
    QString m_shapeProblem;
};
