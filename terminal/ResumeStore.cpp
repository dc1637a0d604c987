#include "terminal/ResumeStore.h"

#include "core/files/WholeFile.h"

#include <libtorrent/bdecode.hpp>
#include <libtorrent/bencode.hpp>
#include <libtorrent/read_resume_data.hpp>
#include <libtorrent/torrent_info.hpp>
#include <libtorrent/write_resume_data.hpp>

#include <QDir>
#include <QFile>

#include <iterator>

namespace {
const char AddressKey[] = "zorbidud-address";
const char PlayKey[] = "zorbidud-play";
// A resume file holds the torrent's description and a few bytes per piece; a media whose
// file would be larger is refused when its description arrives (see canKeep).
constexpr qint64 MaxResumeBytes = 16 * 1024 * 1024;
// What a resume file may hold beyond its description and its pieces' state: the peers met,
// the blocks of pieces in flight, the download folder's path.
constexpr qint64 SwarmBytes = 1024 * 1024;
}

ResumeStore::ResumeStore(const QString &folder)
    : m_folder(folder.isEmpty() ? QString() : QDir(folder).absolutePath())
{
}

QString ResumeStore::fileOf(const QByteArray &infoHash) const
{
    return QDir(m_folder).filePath(QString::fromLatin1(infoHash.toLower()) + QStringLiteral(".resume"));
}

void ResumeStore::save(const QvodAddress &address, bool play, const lt::add_torrent_params &params) const
{
    if (!isEnabled() || !address.valid || !QDir().mkpath(m_folder))
        return;
    // The media someone holds are for that user's eyes only.
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // On a full disk the file kept before stays as it was.
    WriteWholeFile(fileOf(address.infoHash), encode(address, play, params), FileReaders::OwnerOnly);
}

QByteArray ResumeStore::encode(const QvodAddress &address, bool play, const lt::add_torrent_params &params)
{
    lt::entry data = lt::write_resume_data(params);
    data[AddressKey] = address.text.toStdString();
    data[PlayKey] = play ? 1 : 0;
    std::vector<char> bytes;
    lt::bencode(std::back_inserter(bytes), data);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

bool ResumeStore::canKeep(const QvodAddress &address, const std::shared_ptr<const lt::torrent_info> &info)
{
    // The largest state its pieces can be in: every piece there and checked, each with a
    // priority of its own.
    lt::add_torrent_params params;
    params.ti = std::const_pointer_cast<lt::torrent_info>(info); // only read, to be written out
    params.info_hashes = info->info_hashes();
    params.have_pieces.resize(info->num_pieces(), true);
    params.verified_pieces.resize(info->num_pieces(), true);
    params.piece_priorities.assign(std::size_t(info->num_pieces()), lt::top_priority);
    params.file_priorities.assign(std::size_t(info->num_files()), lt::top_priority);
    return encode(address, true, params).size() + SwarmBytes <= MaxResumeBytes;
}

void ResumeStore::forget(const QByteArray &infoHash) const
{
    if (isEnabled())
        QFile::remove(fileOf(infoHash));
}

QList<ResumeStore::Saved> ResumeStore::load() const
{
    QList<Saved> media;
    if (!isEnabled())
        return media;
    const QDir folder(m_folder);
    for (const QString &name : folder.entryList({QStringLiteral("*.resume")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.size() > MaxResumeBytes || !file.open(QIODevice::ReadOnly)) {
            file.remove();
            continue;
        }
        const QByteArray bytes = file.readAll();
        file.close();
        lt::error_code ec;
        const lt::bdecode_node node = lt::bdecode({bytes.constData(), int(bytes.size())}, ec);
        Saved saved;
        if (!ec && node.type() == lt::bdecode_node::dict_t) {
            saved.address = QvodAddress::parse(QString::fromStdString(std::string(node.dict_find_string_value(AddressKey))));
            saved.play = node.dict_find_int_value(PlayKey, 0) != 0;
            saved.params = lt::read_resume_data(node, ec);
        }
        const QByteArray hash = QByteArray(reinterpret_cast<const char *>(saved.params.info_hashes.v1.data()),
                                           int(saved.params.info_hashes.v1.size())).toHex();
        if (ec || !saved.address.valid || hash != saved.address.infoHash
            || name != QString::fromLatin1(hash) + QStringLiteral(".resume")) {
            file.remove();
            continue;
        }
        media << saved;
    }
    return media;
}
