#pragma once
// Shared by the fuzz targets: a property check that stops the run with a message, and a
// reader that cuts the fuzzer's bytes into the pieces a target needs.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Stops the run (the fuzzer keeps the input) when a property does not hold.
#define FUZZ_CHECK(condition)                                                                 \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "property broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (false)

// The fuzzer's bytes as pieces separated by a NUL byte; missing pieces read as empty.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size)
        : m_parts(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0'))
    {
    }
    QByteArray bytes(int i) const { return i < m_parts.size() ? m_parts.at(i) : QByteArray(); }
    QString utf8(int i) const { return QString::fromUtf8(bytes(i)); }
    int count() const { return int(m_parts.size()); }

private:
    QList<QByteArray> m_parts;
};

// The whole input as UTF-16 text, lone surrogates and all.
inline QString Utf16Text(const uint8_t *data, size_t size)
{
    return QString(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
}
