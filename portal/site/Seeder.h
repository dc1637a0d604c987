#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// Seeds the portal's media to the viewers: runs the client's terminal program in its
// seeding mode over the media folder (every clip with a .torrent beside it), announcing
// to the portal's own tracker. Tests switch it off to show that viewers feed each other.
class Seeder
{
public:
    // `program` is the terminal program; empty or missing means no seeding.
    Seeder(const QString &program, const QString &mediaFolder);
    ~Seeder();

    // Caps what the seeder sends, in KB/s over all viewers (0: no cap); from the next start on.
    void setUploadLimit(int kilobytes) { m_uploadKB = kilobytes; }
    // Starts seeding with this announce URL (the portal's own); false when it cannot.
    bool start(const QString &trackerUrl);
    // Stops seeding and waits until the seeding program has ended.
    void stop();
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // The program the portal runs by default: the terminal installed beside it, or the build's.
    static QString defaultProgram();

private:
    QString m_program;
    QString m_mediaFolder;
    QString m_trackerUrl;
    int m_uploadKB = 0;
    QProcess m_process;
};
