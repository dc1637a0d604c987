/*
 * Makes a single-file, v1-only torrent of a media file with libtorrent and writes its bencoded
 * bytes through QSaveFile. It then answers the media's address, built from the file size, the v1
 * info-hash in lowercase hex and the file name. Any failure sets `error` and answers an empty
 * string.
 */
#include "terminal/TorrentMaker.h"

#include <libtorrent/bencode.hpp>
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/torrent_info.hpp>

#include <QFileInfo>
#include <QSaveFile>
#include <iterator>

QString MakeTorrent(const QString &mediaPath, const QString &torrentPath, int pieceSize, QString *error)
{
    const QFileInfo media(mediaPath);
    // A missing file and an empty one are refused alike, with the same message.
    if (!media.isFile() || media.size() == 0) {
        *error = mediaPath + QStringLiteral(": no such media file");
        return {};
    }
    lt::file_storage files;
    lt::add_files(files, media.absoluteFilePath().toStdString());
    // A v1-only torrent, so that the address carries the plain v1 info-hash of the file.
    lt::create_torrent torrent(files, pieceSize, lt::create_torrent::v1_only);
    lt::error_code ec;
    // Hashing reads the file from the folder that holds it, because add_files was given the file's
    // absolute path and keeps only its name under that parent.
    lt::set_piece_hashes(torrent, media.absolutePath().toStdString(), ec);
    if (ec) {
        *error = mediaPath + QStringLiteral(": ") + QString::fromStdString(ec.message());
        return {};
    }
    std::vector<char> bytes;
    lt::bencode(std::back_inserter(bytes), torrent.generate());
    // The info is parsed back from the very bytes about to be written, so the hash in the address
    // is the hash of the dictionary in the file.
    const lt::torrent_info info(bytes, lt::from_span);
    QSaveFile out(torrentPath);
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier .torrent
    // as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())
        || !out.commit()) {
        *error = torrentPath + QStringLiteral(": cannot be written");
        return {};
    }
    const auto &hash = info.info_hashes().v1;
    // A 20-byte v1 hash gives 40 lowercase hex characters.
    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(hash.data()), int(hash.size())).toHex();
    return QStringLiteral("qvod://%1|%2|%3|").arg(media.size()).arg(QString::fromLatin1(hex), media.fileName());
}
