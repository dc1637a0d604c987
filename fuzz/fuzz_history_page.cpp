// History pages: whatever a history file holds, its page holds exactly the markup and the
// one script it always has, plus one row of fixed markup per shown entry; no title can add
// a tag, an attribute or a script.
#include "FuzzInput.h"
#include "history/HistoryPage.h"

namespace {
qsizetype Count(const QByteArray &page, const char *what)
{
    return page.count(what);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    static const qsizetype emptyMarks = HistoryPageText("\r\n", false).count('<');
    static const qsizetype oneRow = HistoryPageText("1|t|e|u|0|1|0\r\n", false).count('<');
    static const qsizetype rowMarks = HistoryPageText("1|t|e|u|0|1|0\r\n2|t|e|u|0|1|0\r\n", false).count('<') - oneRow;
    for (const bool local : {false, true}) {
        const QByteArray page = HistoryPageText(content, local);
        FUZZ_CHECK(page.toLower().count("<script") == 1);
        FUZZ_CHECK(Count(page, "</script>") == 1);
        FUZZ_CHECK(page.endsWith("</script></body></html>\r\n\r\n"));
        const qsizetype rows = Count(page, "href=open://");
        FUZZ_CHECK(Count(page, "href=delk://") == rows);
        // The empty page has one row of its own ("暂无观看记录") that a page with entries drops.
        const qsizetype expected = rows == 0 ? emptyMarks : oneRow + (rows - 1) * rowMarks;
        FUZZ_CHECK(page.count('<') == expected);
        FUZZ_CHECK(page.count('"') % 2 == 0);
    }
    return 0;
}
