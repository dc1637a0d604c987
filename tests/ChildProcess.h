#pragma once
#include <QProcess>
#include <QRegularExpressionMatch>

// Programs a test starts as separate processes (the demo portal, the terminal, the client):
// waiting for the line that says one is ready, and ending it so it never outlives the test.

// Reads the child's standard output until `ready` matches it (the match), or until the
// child ended or `timeoutMs` passed (no match). `output`, when given, keeps what was read.
QRegularExpressionMatch WaitForOutput(QProcess &child, const QRegularExpression &ready, int timeoutMs = 15000,
                                      QByteArray *output = nullptr);

// Ends the child: SIGTERM, then SIGKILL when it is still there after `graceMs`.
void EndChild(QProcess &child, int graceMs = 5000);

// The line the demo portal prints once it listens; captured(1) is its address ("http://127.0.0.1:<port>/").
const QRegularExpression &PortalListening();

// The token a demo portal started with --test-control printed (in `output`, what it wrote at
// start), or empty; requests to its "/admin/..." carry it in the header PortalAdminHeader.
QByteArray PortalAdminToken(const QByteArray &output);
inline constexpr char PortalAdminHeader[] = "x-zorbidud-admin-token";
