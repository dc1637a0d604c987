/*
 * Gives one test its own temporary folder and points the application's home environment variable
 * at it for the object's lifetime; files are read and written by name inside it.
 */
#pragma once
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A fresh application folder for one test, set as ZORBIDUD_HOME while it lives.
class TempHome
{
public:
    TempHome() { qputenv("ZORBIDUD_HOME", m_dir.path().toUtf8()); }
    ~TempHome() { qunsetenv("ZORBIDUD_HOME"); }

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    QByteArray read(const QString &name) const
    {
        QFile f(file(name));
        // A file that cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void write(const QString &name, const QByteArray &content) const
    {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

private:
    QTemporaryDir m_dir;
};
