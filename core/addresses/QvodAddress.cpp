/*
 * Checks a qvod address piece by piece and fills in the fields only when every piece passes. Each
 * failure returns a copy with valid false and a translated reason, still holding the text as
 * given.
 */
#include "core/addresses/QvodAddress.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
const QLatin1String Scheme("qvod://");

bool isDecimal(const QString &text)
{
    // At most 18 digits, so toLongLong can never overflow a qint64.
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool isHex(const QString &text)
{
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// Why `name` cannot be a file of the download folder, or empty when it can.
QString fileNameProblem(const QString &name)
{
    if (name.isEmpty())
        return QCoreApplication::translate("QvodAddress", "文件名为空");
    // Any "..", even inside a name such as "a..b.mp4", is refused.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")))
        return QCoreApplication::translate("QvodAddress", "文件名含有路径字符");
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QCoreApplication::translate("QvodAddress", "文件名含有控制字符");
    return {};
}

QvodAddress refused(QvodAddress address, const QString &reason)
{
    address.valid = false;
    address.error = QCoreApplication::translate("QvodAddress", "无效的qvod地址：%1").arg(reason);
    return address;
}
}

bool QvodAddress::looksLikeQvod(const QString &text)
{
    return text.startsWith(Scheme, Qt::CaseInsensitive);
}

QvodAddress QvodAddress::parse(const QString &text)
{
    QvodAddress address;
    address.text = text;
    if (!looksLikeQvod(text))
        return refused(address, QCoreApplication::translate("QvodAddress", "不是qvod://开头"));
    const QStringList parts = text.mid(Scheme.size()).split(u'|');
    if (parts.size() != 4 || !parts.at(3).isEmpty())
        return refused(address, QCoreApplication::translate("QvodAddress", "应为 大小|哈希|文件名|"));
    // Zero is refused along with anything that is not digits.
    if (!isDecimal(parts.at(0)) || parts.at(0).toLongLong() <= 0)
        return refused(address, QCoreApplication::translate("QvodAddress", "大小不是正整数"));
    if (parts.at(1).size() != 40 || !isHex(parts.at(1)))
        return refused(address, QCoreApplication::translate("QvodAddress", "哈希应为40位十六进制数字"));
    const QString problem = fileNameProblem(parts.at(2));
    if (!problem.isEmpty())
        return refused(address, problem);
    address.size = parts.at(0).toLongLong();
    // Lower case, so the same hash written in either case gives equal bytes.
    address.infoHash = parts.at(1).toLower().toLatin1();
    address.fileName = parts.at(2);
    address.valid = true;
    return address;
}
